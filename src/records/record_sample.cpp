/*
 * Packs a sample into its 24-byte little-endian file record and compares samples field by field.
 */
#include "records/record_sample.h"

#include "records/le_bytes.h"

void RecordSample::write(uint8_t* out) const
{
    // Four floats take bytes 0 to 15 and the eight one-byte settings take bytes 16 to 23, the
    // offsets read uses.
    LeBytes::writeF32(out + 0, time);
    LeBytes::writeF32(out + 4, tc);
    LeBytes::writeF32(out + 8, tb);
    LeBytes::writeF32(out + 12, dT);
    out[16] = fan;
    out[17] = pump;
    out[18] = bottomHeater;
    out[19] = topHeater;
    out[20] = fanInside;
    out[21] = fanOutside;
    out[22] = topHeaterUp;
    out[23] = topHeaterDown;
}

// stale is left out, so samples differing only there count as equal.
bool RecordSample::operator==(const RecordSample& o) const
{
    return time == o.time && tc == o.tc && tb == o.tb && dT == o.dT && fan == o.fan && pump == o.pump
           && bottomHeater == o.bottomHeater && topHeater == o.topHeater && fanInside == o.fanInside
           && fanOutside == o.fanOutside && topHeaterUp == o.topHeaterUp && topHeaterDown == o.topHeaterDown;
}
