#pragma once

class IniFile;

// What the program does by itself around a process: record and save every run, and which
// alarms it raises.
//
// Kept in data/CommConfig.ini, section [RunOptions], one boolean (1 or 0) per key:
//   RecordEveryRun     Begin with no recording target makes one, and a process started at
//                      the station starts a recording
//   SaveEveryRun       a recorded run saves itself under an automatic name when it ends
//   AlarmAtEnd         alarm when a process ends
//   AlarmLinkLost      alarm when the link is lost during a run
//   AlarmFigureOutside alarm when a judged process figure leaves its window during a run
//   AlarmSound         the alarms sound as well as show their notice
// An absent key, or a value that is no integer, reads as its default: everything on.
struct RunOptions
{
    static constexpr const char* Section = "RunOptions";

    bool recordEveryRun = true;
    bool saveEveryRun = true;
    bool alarmAtEnd = true;
    bool alarmLinkLost = true;
    bool alarmFigureOutside = true;
    bool sound = true;

    bool operator==(const RunOptions& o) const;
    bool operator!=(const RunOptions& o) const { return !(*this == o); }

    static RunOptions read(const IniFile& ini);
    // Writes every key in the order above. Stops at the first failed write and returns false;
    // ini.errorString() names the file and the reason.
    [[nodiscard]] bool write(IniFile& ini) const;
};
