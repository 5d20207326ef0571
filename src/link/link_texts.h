#pragma once

#include <QString>

#include "shell/language.h"

// The texts the station link gives the operator: the status-bar panels, the refusal of a
// command and the station-missing box. They are the station's own texts, in the language
// each names; the main window shows them as they are.
namespace LinkTexts {

QString portOpened();
QString portClosed();
QString sayingHello();
QString helloSuccess();
// Replaces helloSuccess in the first status-bar panel once the station is gone.
QString notAnswering();
// "Unable to open port com" + n (language 0) or "不能打开串口" + n.
QString portOpenError(int commPort, int language);
// The refusal of SendCommand while the station is locked; there is no English text.
QString sendCommandRefused();
QString stationMissing(Language language);

} // namespace LinkTexts
