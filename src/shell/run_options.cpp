/*
 * Compares, reads and writes RunOptions from one table of key names and member pointers. Adding an
 * option to the table is enough for it to be compared, read and written.
 */
#include "shell/run_options.h"

#include <array>
#include <utility>

#include <QString>

#include "shell/ini_file.h"

namespace {

const QString kSection = QString::fromLatin1(RunOptions::Section);

// The keys in the order they are written, with the member each one holds.
using Member = bool RunOptions::*;
// The 6 must match the number of entries; their order is the write order.
const std::array<std::pair<const char*, Member>, 6> kKeys = {{
    {"RecordEveryRun", &RunOptions::recordEveryRun},
    {"SaveEveryRun", &RunOptions::saveEveryRun},
    {"AlarmAtEnd", &RunOptions::alarmAtEnd},
    {"AlarmLinkLost", &RunOptions::alarmLinkLost},
    {"AlarmFigureOutside", &RunOptions::alarmFigureOutside},
    {"AlarmSound", &RunOptions::sound},
}};

} // namespace

bool RunOptions::operator==(const RunOptions& o) const
{
    for (const auto& [key, member] : kKeys) {
        if (this->*member != o.*member)
            return false;
    }
    return true;
}

RunOptions RunOptions::read(const IniFile& ini)
{
    RunOptions options;
    for (const auto& [key, member] : kKeys)
        options.*member = ini.readBool(kSection, QString::fromLatin1(key), options.*member);
    return options;
}

bool RunOptions::write(IniFile& ini) const
{
    for (const auto& [key, member] : kKeys) {
        // Stops at the first failure; later keys then keep what the file already had.
        if (!ini.writeBool(kSection, QString::fromLatin1(key), this->*member))
            return false;
    }
    return true;
}
