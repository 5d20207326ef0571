#include "board_physics.h"

#include <random>

// Draws each value uniformly from a fixed range, using a Mersenne Twister seeded with seed and
// always in the same order, so one seed always gives the same board.
BoardPhysics BoardPhysics::random(uint32_t seed)
{
    std::mt19937 rng(seed);
    const auto between = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    BoardPhysics b;
    b.partMass = between(10, 40);
    // Full power heats the bare part at 2 to 5 °C a second.
    b.heaterPower = b.partMass * between(2.0, 5.0);
    b.heaterLimit = between(0.8, 1.0);
    b.boardMass = between(80, 300);
    b.bottomPower = between(20, 100);
    b.deadTime = between(0.5, 5);
    b.coupling = between(0.05, 0.3);
    b.partLoss = between(0.02, 0.08);
    b.boardLoss = between(0.3, 1.2);
    b.fanFactor = between(2, 6);
    b.sensorOffset = between(-3, 3);
    b.noise = between(0.2, 0.8);
    return b;
}
