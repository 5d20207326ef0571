/*
 * Returns the fixed texts of the station link. Only portOpenError and stationMissing depend on a
 * language.
 */
#include "link/link_texts.h"

namespace LinkTexts {

QString portOpened()
{
    return QStringLiteral("com opened");
}

QString portClosed()
{
    return QStringLiteral("com closed");
}

QString sayingHello()
{
    return QStringLiteral("saying hello to MCU");
}

QString helloSuccess()
{
    return QStringLiteral("hello success!");
}

QString notAnswering()
{
    return QStringLiteral("MCU not answering");
}

QString portOpenError(int commPort, int language)
{
    // The port index is shown one higher, so CommPort 0 reads com1. Widening first keeps the
    // largest int from overflowing. Language 0 picks English; any other value picks the second
    // text.
    const QString n = QString::number(qint64(commPort) + 1);
    return language == 0 ? QStringLiteral("Unable to open port com") + n : QStringLiteral("不能打开串口") + n;
}

QString sendCommandRefused()
{
    return QStringLiteral("你没有登录，不能对MCU操作！提示: 选择菜单\"通讯\"-->\"登录\"进行登录.");
}

QString stationMissing(Language language)
{
    return language == Language::English
               ? QStringLiteral("MCU don't exist!Please check the line of the MCU and power of the MCU.")
               : QStringLiteral("MCU不存在!请检查串口线和MCU的电源开关。");
}

} // namespace LinkTexts
