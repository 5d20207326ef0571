#pragma once

#include "shell/language.h"
#include "shell/unit_texts.h"

// What the station link asks of the program it serves: the interface state in force. The
// link keeps none of it; the session answers (StationSession), tests hand a session of their
// own.
class StationContext
{
public:
    virtual ~StationContext() = default;

    // The texts of the next decoded frame are in this language, with these unit texts.
    virtual Language language() const = 0;
    virtual UnitTexts unitTexts() const = 0;
    // Seconds between two samples, and between two polls of the station.
    virtual float samplingInterval() const = 0;
    // False while a login password is stored and nobody has logged in: commands are refused.
    virtual bool stationUnlocked() const = 0;
    // The recording switch (actnRecord). The link switches it on when a recording starts
    // and off when the station or the port is gone.
    virtual bool recording() const = 0;
    virtual void setRecording(bool on) = 0;
    // The port was opened with settings read again from the settings file: the sampling
    // interval and the login rule on profile change follow that file.
    virtual void portSettingsRead(float samplingInterval, bool changePcbMode) = 0;
};
