#include "ui/ui_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLibraryInfo>

#include "shell/station_session.h"

namespace {

// Qt's own texts (file dialogs, standard buttons, a window's system menu) come from Qt's
// translations, which Debian ships apart from Qt (qt6-translations-l10n). A program folder
// may bring its own copy in translations/ beside the program (a Windows installation).
bool loadQtTranslations(QTranslator& translator)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString& folder : folders) {
        // qt_zh_CN gathers the modules' catalogues; qtbase alone holds the dialogs' texts.
        for (const QString& name : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
            if (translator.load(chinese, name, QStringLiteral("_"), folder))
                return true;
        }
    }
    return false;
}

} // namespace

UiLanguage::UiLanguage(StationSession& session, QObject* parent) : QObject(parent), m_session(session) {}

bool UiLanguage::apply(Language lang)
{
    if (lang == m_session.language())
        return true;
    if (lang == Language::Chinese) {
        if (!m_loaded)
            m_loaded = m_translator.load(QStringLiteral(":/i18n/tamsel_zh_CN.qm"));
        if (!m_loaded)
            return false;
        // Without Qt's translations only Qt's own texts stay English; the switch goes on.
        if (!m_qtLoadTried) {
            m_qtLoadTried = true;
            m_qtLoaded = loadQtTranslations(m_qtTranslator);
        }
        // Set before installing: the LanguageChange handlers read it.
        m_session.setLanguage(Language::Chinese);
        m_everChinese = true;
        // Installed last, the program's table is asked first: its texts win over Qt's.
        if (m_qtLoaded)
            QCoreApplication::installTranslator(&m_qtTranslator);
        QCoreApplication::installTranslator(&m_translator);
    } else {
        m_session.setLanguage(Language::English);
        QCoreApplication::removeTranslator(&m_translator);
        QCoreApplication::removeTranslator(&m_qtTranslator);
    }
    // Qt posts the LanguageChange events; every window retranslates now, before the rest
    // of the switch runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return true;
}
