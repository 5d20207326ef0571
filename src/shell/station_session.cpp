#include "shell/station_session.h"

StationSession::StationSession(QObject* parent) : QObject(parent) {}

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
