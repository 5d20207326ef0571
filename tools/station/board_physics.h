#pragma once

#include <cstdint>

// A board and part under the heaters, for runs whose curves come from heat flows rather than
// from the station's own set value: the top heater's power (and the share of it the
// controller may use) against the part's thermal mass, a dead time between the heater's
// command and the heat arriving, the board's coupling to the part and its own mass and
// bottom heater, the losses to the room (more with the fan on), and a sensor that reads off
// by an offset and with noise. Units: joules per kelvin, watts, seconds, °C.
struct BoardPhysics
{
    double partMass = 20;     // J/K
    double boardMass = 150;   // J/K
    double heaterPower = 60;  // W, the top heater at full power
    double heaterLimit = 1.0; // share of that power the controller may use
    double bottomPower = 60;  // W, the bottom heater (on while Tb is below TB)
    double deadTime = 2;      // s
    double coupling = 0.2;    // W/K between part and board
    double partLoss = 0.05;   // W/K from the part to the room
    double boardLoss = 0.6;   // W/K from the board to the room
    double fanFactor = 4;     // losses are this many times larger with the fan blowing
    double sensorOffset = 0;  // °C added to the part's reading
    double noise = 0.4;       // °C, amplitude of the reading noise

    // A plausible board drawn at random: the same seed gives the same board.
    static BoardPhysics random(uint32_t seed);
};
