/*
 * Holds the session's run-time state. The language and recording setters emit their signal only
 * when the value really changes, while the table flag and the settings read with the port are
 * stored without any notice.
 */
#include "shell/station_session.h"

StationSession::StationSession(const ProgramPaths& paths, QObject* parent) : QObject(parent), m_paths(paths) {}

void StationSession::setLanguage(Language lang)
{
    if (lang == m_language)
        return;
    m_language = lang;
    emit languageChanged(lang);
}

void StationSession::setSaveTableOnExit(bool on)
{
    m_saveTableOnExit = on;
}

void StationSession::portSettingsRead(float samplingInterval, bool changePcbMode)
{
    m_settings.samplingInterval = samplingInterval;
    m_settings.changePcbMode = changePcbMode;
}

void StationSession::setRecording(bool on)
{
    if (on == m_recording)
        return;
    m_recording = on;
    emit recordingChanged(on);
}
