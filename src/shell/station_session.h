#pragma once

#include <QObject>

#include "shell/language.h"
#include "shell/program_paths.h"
#include "shell/program_settings.h"
#include "shell/station_context.h"

// What lives from the start of the program to its end and is not a window's: the program's
// folders, the interface language in force, the run-time settings (sampling interval, login
// on profile change, unit texts), the station's protection, the recording switch and whether
// shutdown writes the profile table. One object, owned by the main window; the parts that
// need a value are handed the session and hear its changes. The station link reads it as its
// StationContext.
class StationSession : public QObject, public StationContext
{
    Q_OBJECT
public:
    // The program folder is decided once, at start-up, and stays for the whole session.
    explicit StationSession(const ProgramPaths& paths, QObject* parent = nullptr);

    // Where the program's files are: settings, data, records, journals, the shipped files.
    const ProgramPaths& paths() const { return m_paths; }

    // The language the interface is in. The interface starts as designed, in English.
    Language language() const override { return m_language; }
    bool isEnglish() const { return m_language == Language::English; }
    bool isChinese() const { return m_language == Language::Chinese; }
    // Said before the windows retranslate, so their texts read the new language.
    void setLanguage(Language lang);

    // The table is written at shutdown only while this is true; a parameter import clears it
    // for the rest of the run.
    bool saveTableOnExit() const { return m_saveTableOnExit; }
    void setSaveTableOnExit(bool on);

    // The settings read at start and kept until shutdown writes them back.
    ProgramSettings& settings() { return m_settings; }
    const ProgramSettings& settings() const { return m_settings; }
    UnitTexts unitTexts() const override { return m_settings.unitTexts(); }
    float samplingInterval() const override { return m_settings.samplingInterval; }
    void setSamplingInterval(float seconds) { m_settings.samplingInterval = seconds; }
    // ChangePCBMode: a change of board at Begin asks for a login.
    bool changePcbMode() const { return m_settings.changePcbMode; }
    void setChangePcbMode(bool on) { m_settings.changePcbMode = on; }
    void portSettingsRead(float samplingInterval, bool changePcbMode) override;

    // StationUnlocked of the protection passwords; true until a password says otherwise.
    bool stationUnlocked() const override { return m_stationUnlocked; }
    void setStationUnlocked(bool on) { m_stationUnlocked = on; }

    // ParameterListLocked: the profile table refuses edits while a parameter password is set
    // and has not been given this run.
    bool parameterListLocked() const { return m_parameterListLocked; }
    void setParameterListLocked(bool locked) { m_parameterListLocked = locked; }

    // The recording switch; actnRecord shows it and changes it through setRecording.
    bool recording() const override { return m_recording; }
    void setRecording(bool on) override;

signals:
    void languageChanged(Language lang);
    void recordingChanged(bool on);

private:
    ProgramPaths m_paths;
    Language m_language = Language::English;
    bool m_saveTableOnExit = true;
    ProgramSettings m_settings;
    bool m_stationUnlocked = true;
    bool m_parameterListLocked = false;
    bool m_recording = false;
};
