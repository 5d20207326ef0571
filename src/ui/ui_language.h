#pragma once

#include <QObject>
#include <QTranslator>

#include "shell/language.h"

class StationSession;

// Applies the session's language to the interface. Windows are designed in English; Chinese
// comes from the compiled translation tables. Installing or removing the translator makes Qt
// send QEvent::LanguageChange to every widget, and each window then sets its texts again,
// reading the language from the session. The tables are removed when this object goes.
class UiLanguage : public QObject
{
    Q_OBJECT
public:
    explicit UiLanguage(StationSession& session, QObject* parent = nullptr);

    // True once Chinese has been applied in this run: the English table then replaces a few
    // designed texts.
    bool everChinese() const { return m_everChinese; }

    // Applies the language and sets it in the session. Applying the one already applied
    // changes no text.
    // Returns false when the Chinese tables could not be loaded (English stays). Qt's own
    // Chinese texts are switched with the program's when they are installed.
    bool apply(Language lang);
    // Qt's own translations were found (after Chinese was applied once).
    bool qtTextsTranslated() const { return m_qtLoaded; }

private:
    StationSession& m_session;
    QTranslator m_translator;
    QTranslator m_qtTranslator;
    bool m_loaded = false;
    bool m_qtLoadTried = false;
    bool m_qtLoaded = false;
    bool m_everChinese = false;
};
