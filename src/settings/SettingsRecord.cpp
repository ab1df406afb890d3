// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsRecord.h"

#include "platform/BRLog.h"

#include <cmath>
#include <limits>

namespace brelin {
namespace {

// Truncates toward zero, then clamps to the int range: 2.9 gives 2, -2.9 gives -2, and 3e10 or
// +infinity give INT_MAX. NaN fails every comparison, so it is caught first and gives 0.
int saturate(double d)
{
    if (std::isnan(d))
        return 0;
    d = std::trunc(d);
    // The bounds are tested in double before the cast, because converting a double outside the int
    // range to int is undefined behaviour; both limits are exactly representable in double.
    if (d <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (d >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(d);
}

} // namespace

const QStringList& settingsKeys()
{
    // Built once, on the first call, and shared by every later caller; it holds the same
    // twenty-three keys that initialRecord gives values.
    static const QStringList keys{
        key::HasSuffix,          key::Recompress,    key::Quality,          key::MaxSize,
        key::AllowHigherQuality, key::Baseline,      key::KeepImageData,    key::RemoveEXIF,
        key::RemoveICC,          key::RemoveITPC,    key::RemoveComment,    key::RemoveOthers,
        key::RemoveGainMap,      key::ScalingFactor, key::ScalingFixedType, key::ScalingType,
        key::ScalingFixedValue,  key::KeepIcon,      key::Suffix,           key::Path,
        key::CustomPath,         key::KeepFolders,   key::TargetLook};
    return keys;
}

QVariantMap initialRecord()
{
    return {{key::HasSuffix, 1},
            {key::Recompress, 1},
            {key::Quality, 80},
            {key::MaxSize, 0},
            {key::AllowHigherQuality, 0},
            {key::Baseline, 0},
            {key::KeepImageData, 0},
            {key::RemoveEXIF, 0},
            {key::RemoveICC, 0},
            {key::RemoveITPC, 0},
            {key::RemoveComment, 0},
            {key::RemoveOthers, 0},
            {key::RemoveGainMap, 0},
            {key::ScalingFactor, 0.5},
            {key::ScalingFixedType, int(FixedLongerSideIfLonger)},
            {key::ScalingType, int(ScaleToLength)},
            {key::ScalingFixedValue, 1920},
            {key::KeepIcon, int(IconFromSource)},
            {key::Suffix, QStringLiteral("-small")},
            {key::Path, QString()},
            {key::CustomPath, 0},
            {key::KeepFolders, 0},
            {key::TargetLook, 0}};
}

QVariantMap firstStartRecord()
{
    QVariantMap record = initialRecord();
    // insert replaces the 0 that initialRecord stored, so the key still appears once.
    record.insert(key::TargetLook, int(LookVeryHigh));
    return record;
}

int recordInt(const QVariantMap& record, const QString& key)
{
    const QVariant v = record.value(key);
    // A missing key gives an invalid QVariant, which falls to the default branch; there toLongLong
    // fails and the result is 0. Reals and text are truncated: 80.7 and " 80.7 " both give 80, and
    // "abc" gives 0. Unsigned values above the int range, such as 4294967295, saturate to INT_MAX.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // QVariant would round; the record truncates toward zero.
        return saturate(v.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? saturate(d) : 0;
    }
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return saturate(static_cast<double>(v.toULongLong()));
    default: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok ? saturate(static_cast<double>(n)) : 0;
    }
    }
}

double recordDouble(const QVariantMap& record, const QString& key)
{
    const QVariant v = record.value(key);
    // Text is trimmed and parsed, so " 0.5 " reads 0.5; unparsable text or a missing key reads
    // 0.0. A stored NaN or infinity is returned as it is.
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

QString recordString(const QVariantMap& record, const QString& key)
{
    const QVariant v = record.value(key);
    // The invalid QVariant of a missing key cannot convert, so it reads as an empty string.
    return v.canConvert<QString>() ? v.toString() : QString();
}

bool recordFlag(const QVariantMap& record, const QString& key)
{
    // The comparison happens after truncation, so 1.9 and "1" are on, while 2 and -1 are off.
    return recordInt(record, key) == 1;
}

int recordLook(const QVariantMap& record, bool log)
{
    const int look = recordInt(record, key::TargetLook);
    if (look >= kLowestLook && look <= kHighestLook)
        return look;
    // 0 is off; anything else that is not a look (a number out of range, a text) too, said.
    bool number = false;
    const bool zero = record.value(key::TargetLook).toString().trimmed().toDouble(&number) == 0;
    if (log && record.contains(key::TargetLook) && !(number && zero))
        brLog(QStringLiteral("TargetLook %1 is not a look from %2 to %3: each photo is encoded at "
                             "its quality")
                  .arg(record.value(key::TargetLook).toString())
                  .arg(kLowestLook)
                  .arg(kHighestLook));
    return 0;
}

} // namespace brelin
