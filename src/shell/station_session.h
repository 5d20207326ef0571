#pragma once

#include <QObject>

#include "shell/language.h"

// What lives from the start of the program to its end and is not a window's: the interface
// language in force and whether shutdown writes the profile table. One object, owned by the
// main window; the parts that need a value are handed the session and hear its changes.
class StationSession : public QObject
{
    Q_OBJECT
public:
    explicit StationSession(QObject* parent = nullptr);

    // The language the interface is in. The interface starts as designed, in English.
    Language language() const { return m_language; }
    bool isEnglish() const { return m_language == Language::English; }
    bool isChinese() const { return m_language == Language::Chinese; }
    // Said before the windows retranslate, so their texts read the new language.
    void setLanguage(Language lang);

    // The table is written at shutdown only while this is true; a parameter import clears it
    // for the rest of the run.
    bool saveTableOnExit() const { return m_saveTableOnExit; }
    void setSaveTableOnExit(bool on);

signals:
    void languageChanged(Language lang);

private:
    Language m_language = Language::English;
    bool m_saveTableOnExit = true;
};
