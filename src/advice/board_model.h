#pragma once

#include <QList>

#include "advice/advice_profile.h"
#include "records/record_sample.h"

// How the part's temperature Tc follows the station's set value, and how the board's Tb
// follows the part, in few enough numbers that one recorded run pins them down.
//
// The station runs its set value through a fixed schedule (up to T1 at the station's ramp
// rate, T1 to T2 over S1, up to T3 over S2, T3 held for S3, then cooling) and closes its loop
// on the sensor. A closed loop around a heater and a thermal mass behaves, seen from the set
// value, like a first-order lag; the heater's response and the sensor's view add a dead time;
// a heater at full power cannot heat faster than its power over the mass allows, which is a
// limit on the heating rate, and as the part's losses grow with its temperature that limit
// falls towards the hottest the heater can hold. After the hold the heater is off and the part cools towards the
// room through the fan: a second, independent lag. A higher-order or thermal-network model
// would fit a single run no better within the sensor's whole-degree readings, and its extra
// numbers would not be pinned down by one run.
//
// The board sits under the part: it tends towards a share of the part's rise above the room
// (its coupling to the part against its losses) plus an offset (its sensor's), through a lag
// of its own (its larger mass), and the bottom heater adds a rate while Tb is below TB.
//
// Temperatures are in the record's unit, rates in that unit per second, times in seconds.
struct BoardModel
{
    double deadTime = 2; // s between a set value and the part's answer to it
    double lag = 5;      // s, the closed loop's time constant
    double maxRate = 3;  // the fastest the part heats, near the room's temperature
    // The hottest the heater can hold the part: its full power against the part's losses.
    // The fastest heating falls in proportion on the way there (maxRate at the room, none
    // at the ceiling).
    double ceiling = 1000;
    double coolingLag = 60; // s, cooling towards the room after the hold
    double boardLag = 15;   // s
    double boardShare = 0.8;
    double boardOffset = 0;
    double bottomRate = 0; // added while the bottom heater is on (Tb below TB)

    bool celsius = true;

    double roomTemperature() const { return celsius ? 25.0 : 77.0; }
    // The station's ramp up to T1 (tan 60°, 1.73 °C a second).
    double stationRamp() const { return celsius ? 1.7320508 : 1.7320508 * 9.0 / 5.0; }
    // Where the station ends its cooling: T0 when it is above the room, else 50 °C.
    double coolingEnd(double T0) const;

    // When the process starts: the part's and board's temperatures.
    struct Start
    {
        double tc = 25;
        double tb = 25;
    };

    // The set value at `t` seconds after the process started from a part at `startTc`, and
    // how long the heating lasts.
    static double setValue(const AdviceProfile& p, double startTc, double ramp, double t);
    static double heatingTime(const AdviceProfile& p, double startTc, double ramp);

    // The run this model expects for the profile: samples every `interval` seconds from the
    // start of the process until the part has cooled to `coolingEnd(T0)` (at most an hour),
    // with the heater bits set while heating, and never fewer than `atLeast` samples.
    QList<RecordSample> predict(const AdviceProfile& p, const Start& start, double interval, double T0,
                                int atLeast = 0) const;
};
