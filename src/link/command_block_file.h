#pragma once

#include <QString>

#include "link/station_status.h"

// The command block the link polls the station with, and the spare block kept beside it.
struct CommandBlocks
{
    StationStatus block;
    StationStatus spare;
};

// data/stru.ssf: the two blocks, 50 bytes each, as they are.
namespace CommandBlockFile {

constexpr int Size = 2 * StationStatus::FrameSize;

// Missing file: both blocks from zeros. Then the start-up rules (byte 0, write-request bit,
// the baud rate of the port). False with *error naming the file when the file is shorter than
// Size bytes or cannot be read; the start-up rules are applied all the same.
bool load(const QString& path, int portBaudRate, CommandBlocks& blocks, QString* error = nullptr);
// Both blocks through a save file. False with the platform's text in *error.
bool store(const QString& path, const CommandBlocks& blocks, QString* error = nullptr);

} // namespace CommandBlockFile
