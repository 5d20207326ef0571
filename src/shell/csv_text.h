#pragma once

#include <QString>

// One field of a CSV line (RFC 4180): as it is, or quoted with its quotes doubled when it holds
// a comma, a quote or a line break. Every CSV the program and tamsel-export write goes through it.
inline QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
