#pragma once

#include <array>

#include <QString>

struct RecordHeader;

// The profile values a run's heating follows, in the order the advice lists them.
enum class ProfileValue { T1, S1, T2, S2, T3, S3, TB };
constexpr int ProfileValueCount = 7;
constexpr std::array<ProfileValue, ProfileValueCount> kProfileValues = {
    ProfileValue::T1, ProfileValue::S1, ProfileValue::T2, ProfileValue::S2,
    ProfileValue::T3, ProfileValue::S3, ProfileValue::TB,
};

// One set of those values: temperatures in the record's unit, times in seconds.
struct AdviceProfile
{
    std::array<double, ProfileValueCount> values{};

    double& operator[](ProfileValue v) { return values[size_t(v)]; }
    double operator[](ProfileValue v) const { return values[size_t(v)]; }
    bool operator==(const AdviceProfile& o) const { return values == o.values; }
    bool operator!=(const AdviceProfile& o) const { return !(*this == o); }

    static AdviceProfile of(const RecordHeader& header);
    void writeTo(RecordHeader& header) const;

    static QString name(ProfileValue v); // "T1", "S1", ...
    static bool isTime(ProfileValue v)
    {
        return v == ProfileValue::S1 || v == ProfileValue::S2 || v == ProfileValue::S3;
    }
    // "T1" -> T1; false for any other text.
    static bool fromName(const QString& text, ProfileValue* out);
};
