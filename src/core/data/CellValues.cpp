/*
 * Encodes cell values for the column stores and converts loose QVariant inputs into the stored
 * types. Texts become UTF-8 bytes, or raw UTF-16 when no UTF-8 form exists, with a flag that tells
 * decodeText which reading to use. Date-times become one qint64 of milliseconds and back, and the
 * day-count helpers map to and from days counted from 30 December 1899. The to* functions accept
 * only values that convert without change, giving nullopt otherwise, and toBoolean builds on
 * toInt64 for its numeric inputs.
 */
#include "core/data/CellValues.h"

#include "core/data/NumberFormat.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace morvex::detail {

namespace {

constexpr qint64 kMsecsPerDay = 86'400'000;

bool isIntegral(double d, double lo, double hi)
{
    // Finite, whole and within [lo, hi]: NaN, the infinities and any fraction all fail.
    return std::isfinite(d) && std::floor(d) == d && d >= lo && d <= hi;
}

} // namespace

QString typeName(FieldType type)
{
    switch (type) {
    case FieldType::Text: return u"text"_s;
    case FieldType::Int32: return u"32-bit integer"_s;
    case FieldType::Int64: return u"64-bit integer"_s;
    case FieldType::Double: return u"floating-point"_s;
    case FieldType::DateTime: return u"date-time"_s;
    case FieldType::Boolean: return u"boolean"_s;
    case FieldType::Bytes: return u"bytes"_s;
    }
    // Reached only for a value outside the listed enumerators, and gives an empty string.
    return {};
}

bool encodeText(QStringView text, std::string &out)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Scans the leading run of ASCII units; if it covers the whole text, each unit is one byte and
    // the general encoder is skipped.
    while (i < n && p[i] < 0x80)
        ++i;
    if (i == n) {
        out.resize(std::size_t(n));
        char *o = out.data();
        for (qsizetype k = 0; k < n; ++k)
            o[k] = char(p[k]);
        return false;
    }
    // At most three bytes a UTF-16 unit (a surrogate pair, two units, takes four).
    out.resize(std::size_t(n) * 3);
    char *const start = out.data();
    char *o = start;
    for (qsizetype k = 0; k < i; ++k)
        *o++ = char(p[k]);
    // Example: U+00E9 is below 0x800 and becomes 0xC3 0xA9; the pair for U+1F600 is two units and
    // takes four bytes, within the six reserved for them.
    for (; i < n; ++i) {
        char32_t c = p[i];
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xc0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3f));
        } else if (QChar::isSurrogate(c)) {
            // A low surrogate first, a high surrogate at the end, or one not followed by a low
            // surrogate stops encoding: the whole text, including the prefix already written, is
            // replaced by its UTF-16 bytes, two per unit.
            if (!QChar::isHighSurrogate(c) || i + 1 >= n || !QChar::isLowSurrogate(p[i + 1])) {
                // No UTF-8 form: keep the UTF-16 units as they are.
                out.assign(reinterpret_cast<const char *>(p), std::size_t(n) * 2);
                return true;
            }
            c = QChar::surrogateToUcs4(p[i], p[i + 1]);
            // Skips the low unit, which the pair has consumed.
            ++i;
            *o++ = char(0xf0 | (c >> 18));
            *o++ = char(0x80 | ((c >> 12) & 0x3f));
            *o++ = char(0x80 | ((c >> 6) & 0x3f));
            *o++ = char(0x80 | (c & 0x3f));
        } else {
            *o++ = char(0xe0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3f));
            *o++ = char(0x80 | (c & 0x3f));
        }
    }
    // Trims the three-per-unit reserve down to the bytes actually written.
    out.resize(std::size_t(o - start));
    return false;
}

QString decodeText(VariableStore::Cell cell)
{
    if (!cell.flag)
        return QString::fromUtf8(cell.bytes.data(), qsizetype(cell.bytes.size()));
    // Flagged cells hold two bytes per UTF-16 unit, so the text length is half the byte count.
    QString text(qsizetype(cell.bytes.size() / 2), Qt::Uninitialized);
    std::memcpy(text.data(), cell.bytes.data(), cell.bytes.size() / 2 * 2);
    return text;
}

qint64 packDateTime(const QDateTime &value)
{
    // Uses only the date and the wall-clock time; any time zone or offset of the QDateTime is not
    // stored. Example: Julian day J at 00:00:01 packs to J * 86,400,000 + 1000.
    return value.date().toJulianDay() * kMsecsPerDay + value.time().msecsSinceStartOfDay();
}

QDateTime unpackDateTime(qint64 packed)
{
    // C++ division truncates toward zero, so a negative remainder is moved into the previous day:
    // packed -1 gives day -1 and 86,399,999 ms.
    qint64 day = packed / kMsecsPerDay;
    qint64 msecs = packed % kMsecsPerDay;
    if (msecs < 0) {
        msecs += kMsecsPerDay;
        --day;
    }
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

namespace {
const QDate kDayCountEpoch(1899, 12, 30);
} // namespace

double dayCountFromDate(QDate date)
{
    return double(kDayCountEpoch.daysTo(date));
}

QDateTime dateTimeFromDayCount(double days)
{
    const QDate &epoch = kDayCountEpoch;
    // Floor, not truncation, keeps the fraction in [0, 1) for negative counts: -0.25 gives day -1
    // plus 0.75 of a day, 29 December 1899 18:00. Example: 1.5 gives 31 December 1899 12:00.
    const double whole = std::floor(days);
    const auto msecs = qint64(std::llround((days - whole) * double(kMsecsPerDay)));
    // Adding the milliseconds to midnight lets a fraction that rounds up to a full day roll into
    // the next date.
    return QDateTime(epoch.addDays(qint64(whole)), QTime(0, 0)).addMSecs(msecs);
}

std::optional<qint64> toInt64(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong: return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // Unsigned values above the largest qint64 would wrap in the cast, so they are refused.
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // The upper bound is the largest double below 2^63, so the cast cannot overflow;
        // fractional values such as 2.5 are refused rather than truncated.
        if (!isIntegral(d, -9223372036854775808.0, 9223372036854774784.0))
            return std::nullopt;
        return qint64(d);
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        // Surrounding whitespace is ignored; text that is not a whole base-10 integer, such as
        // "1.0", fails.
        const qint64 v = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(v) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<double> toDouble(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        const double v = value.toString().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QByteArrayList:
    case QMetaType::QStringList: return std::nullopt;
    default: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }
    }
}

std::optional<QDateTime> toDateTime(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? std::optional(value.toDateTime()) : std::nullopt;
    case QMetaType::QDate:
        // A valid date becomes midnight at the start of that day.
        return value.toDate().isValid() ? std::optional(value.toDate().startOfDay()) : std::nullopt;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Non-finite day counts and those with a magnitude above 3.0e6 are refused before
        // converting.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e6)
            return std::nullopt;
        return dateTimeFromDayCount(d);
    }
    case QMetaType::QString: {
        // After trimming, only ISO 8601 text, with or without milliseconds, is accepted.
        const QDateTime dt = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
        return dt.isValid() ? std::optional(dt) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<bool> toBoolean(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::QString: {
        const QString t = value.toString().trimmed();
        // The words compare case-insensitively, while the digit forms accept exactly "1" and "0".
        if (t.compare(u"true"_s, Qt::CaseInsensitive) == 0 || t == u"1"_s)
            return true;
        if (t.compare(u"false"_s, Qt::CaseInsensitive) == 0 || t == u"0"_s)
            return false;
        return std::nullopt;
    }
    default: {
        // Other types go through the strict integer conversion, so 1.0 is true, while 0.5 and 2
        // give nullopt.
        const auto n = toInt64(value);
        if (n && (*n == 0 || *n == 1))
            return *n == 1;
        return std::nullopt;
    }
    }
}

} // namespace morvex::detail
