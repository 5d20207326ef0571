#pragma once

#include <QString>

class Recording;

// A recording's samples as CSV, the text "Export as CSV..." writes and
// `tamsel-export record --csv` prints: a heading line "time,tc,tb,dT,fan,pump,...", one line
// per sample, numbers as the shortest text that reads back as the same float (a value that
// is no number, from a damaged file, stays empty), lines ended by "\n".
namespace RecordCsv {
QString text(const Recording& record);
}
