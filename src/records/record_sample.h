#pragma once

#include <cstdint>

#include "records/le_bytes.h"

// One sampled point of a recording; its 24 bytes are also its record in the file.
struct RecordSample
{
    static constexpr int FileSize = 24;

    float time = 0; // index times the sampling interval, not a measured time
    float tc = 0;
    float tb = 0;
    float dT = 0; // tc minus the previous sample's tc
    uint8_t fan = 0;
    uint8_t pump = 0;
    uint8_t bottomHeater = 0;
    uint8_t topHeater = 0;
    uint8_t fanInside = 0;
    uint8_t fanOutside = 0;
    uint8_t topHeaterUp = 0;
    uint8_t topHeaterDown = 0;
    // Known only to the link while recording: no new status frame had arrived since the
    // sample before, so this one repeats it and measured nothing. Not part of the file
    // record nor of ==; a saved record keeps it beside the file (records/stale_samples.h).
    bool stale = false;

    void write(uint8_t* out) const;
    // Inline: a file of 65535 samples is decoded in one loop over it.
    static RecordSample read(const uint8_t* in)
    {
        RecordSample s;
        s.time = LeBytes::readF32(in + 0);
        s.tc = LeBytes::readF32(in + 4);
        s.tb = LeBytes::readF32(in + 8);
        s.dT = LeBytes::readF32(in + 12);
        s.fan = in[16];
        s.pump = in[17];
        s.bottomHeater = in[18];
        s.topHeater = in[19];
        s.fanInside = in[20];
        s.fanOutside = in[21];
        s.topHeaterUp = in[22];
        s.topHeaterDown = in[23];
        return s;
    }

    bool operator==(const RecordSample& o) const;
    bool operator!=(const RecordSample& o) const { return !(*this == o); }
};
