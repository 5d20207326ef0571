/*
 * Turns a Recording into CSV text: a fixed heading, then for each sample four float columns
 * written by number() and eight byte-sized state columns written as decimal integers.
 */
#include "records/record_csv.h"

#include <charconv>
#include <cmath>

#include "records/recording.h"

namespace {

QString number(float v)
{
    // A NaN or infinity gives an empty field, so every line keeps the same number of columns.
    if (!std::isfinite(v))
        return QString();
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

} // namespace

QString RecordCsv::text(const Recording& r)
{
    QString out = QStringLiteral("time,tc,tb,dT,fan,pump,bottomHeater,topHeater,fanInside,fanOutside,topHeaterUp,"
                                 "topHeaterDown\n");
    for (const RecordSample& s : r.samples) {
        out += number(s.time) + QLatin1Char(',') + number(s.tc) + QLatin1Char(',') + number(s.tb) + QLatin1Char(',')
               + number(s.dT);
        for (uint8_t b :
             {s.fan, s.pump, s.bottomHeater, s.topHeater, s.fanInside, s.fanOutside, s.topHeaterUp, s.topHeaterDown})
            out += QLatin1Char(',') + QString::number(b);
        out += QLatin1Char('\n');
    }
    return out;
}
