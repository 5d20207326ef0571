/*
 * Copies the seven profile values between a record header and an AdviceProfile, and maps each
 * value to and from its short text name. of widens the header's fields to double and writeTo
 * narrows them back to float, so a header written from a profile taken from it keeps its values.
 * fromName looks through kProfileValues and compares each name(v) exactly, so a name only matches
 * in the same case.
 */
#include "advice_profile.h"

#include "records/record_header.h"

AdviceProfile AdviceProfile::of(const RecordHeader& h)
{
    AdviceProfile p;
    p[ProfileValue::T1] = h.T1;
    p[ProfileValue::S1] = h.S1;
    p[ProfileValue::T2] = h.T2;
    p[ProfileValue::S2] = h.S2;
    p[ProfileValue::T3] = h.T3;
    p[ProfileValue::S3] = h.S3;
    p[ProfileValue::TB] = h.TB;
    return p;
}

void AdviceProfile::writeTo(RecordHeader& h) const
{
    const AdviceProfile& p = *this;
    h.T1 = float(p[ProfileValue::T1]);
    h.S1 = float(p[ProfileValue::S1]);
    h.T2 = float(p[ProfileValue::T2]);
    h.S2 = float(p[ProfileValue::S2]);
    h.T3 = float(p[ProfileValue::T3]);
    h.S3 = float(p[ProfileValue::S3]);
    h.TB = float(p[ProfileValue::TB]);
}

QString AdviceProfile::name(ProfileValue v)
{
    switch (v) {
    case ProfileValue::T1:
        return QStringLiteral("T1");
    case ProfileValue::S1:
        return QStringLiteral("S1");
    case ProfileValue::T2:
        return QStringLiteral("T2");
    case ProfileValue::S2:
        return QStringLiteral("S2");
    case ProfileValue::T3:
        return QStringLiteral("T3");
    case ProfileValue::S3:
        return QStringLiteral("S3");
    case ProfileValue::TB:
        return QStringLiteral("TB");
    }
    // Reached only for a value outside the seven listed members; no entry of kProfileValues gets
    // here.
    return QString();
}

bool AdviceProfile::fromName(const QString& text, ProfileValue* out)
{
    for (ProfileValue v : kProfileValues) {
        if (name(v) == text) {
            *out = v;
            return true;
        }
    }
    // No name matched: *out is left as the caller set it.
    return false;
}
