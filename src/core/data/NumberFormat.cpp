/*
 * Parses number patterns such as "#,##0.00" into a minimum count of integer digits, a grouping
 * flag and a fixed count of decimals, and formats doubles with them using a locale's signs and
 * separators. Rounding is decimal rather than binary: scaledDigits takes the value's
 * 15-significant-digit text and rounds it as digits. roundedParts splits that result into integer
 * and fraction, and both format and roundTo build on the split. plainNumberText writes a value
 * without a pattern, in the general 15-digit form.
 */
#include "core/data/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kMaxDecimals = 18;

// |value| rounded to `decimals` places, as the decimal digits of |value| * 10^decimals
// without leading zeros ("0" for zero). The rounding works on the 15-significant-digit
// form of the value, halves away from zero.
std::string scaledDigits(double magnitude, int decimals)
{
    if (magnitude == 0.0)
        return "0";
    char buf[64];
    // Scientific form with 14 decimals gives exactly 15 significant digits, the mantissa read
    // below.
    const auto res = std::to_chars(
        buf, buf + sizeof buf, magnitude, std::chars_format::scientific, kSignificantDigits - 1);
    // buf holds "d.dddddddddddddde[+-]xx"
    std::string mantissa;
    mantissa.reserve(kSignificantDigits);
    const char *p = buf;
    for (; p != res.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            mantissa.push_back(*p);
    }
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is skipped after the 'e'.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent);

    // Number of mantissa digits that land before the point of the scaled value.
    const int keep = exponent + 1 + decimals;
    // Example: 1234.5678 with 2 decimals reads mantissa 123456780000000 and exponent 3, so keep is
    // 6, and digits 123456 followed by 7 round up to 123457. When keep reaches 15, all digits are
    // kept and zeros are appended; below 0, the value rounds to zero.
    if (keep >= kSignificantDigits)
        return mantissa + std::string(std::size_t(keep - kSignificantDigits), '0');
    if (keep < 0)
        return "0";
    std::string digits = mantissa.substr(0, std::size_t(keep));
    // The digit right after the kept ones decides; a 9 carries leftward, and a carry past the
    // first digit adds a leading 1. Example: 9.995 reads 9.99500000000000, so with 2 decimals 999
    // becomes 1000; with keep 0, 0.6 becomes 1.
    if (mantissa[std::size_t(keep)] >= '5') {
        int i = keep - 1;
        for (; i >= 0 && digits[std::size_t(i)] == '9'; --i)
            digits[std::size_t(i)] = '0';
        if (i >= 0)
            ++digits[std::size_t(i)];
        else
            digits.insert(digits.begin(), '1');
    }
    const auto firstNonZero = digits.find_first_not_of('0');
    return firstNonZero == std::string::npos ? std::string("0") : digits.substr(firstNonZero);
}

struct RoundedParts
{
    bool negative = false;
    std::string integer; // at least "0"
    std::string fraction; // exactly `decimals` digits
};

RoundedParts roundedParts(double value, int decimals)
{
    RoundedParts parts;
    std::string digits = scaledDigits(std::fabs(value), decimals);
    // A value that rounds to zero is not negative, so -0.001 with 2 decimals formats without a
    // sign.
    parts.negative = std::signbit(value) && digits != "0";
    // Left-pads to at least decimals + 1 digits so the split leaves one integer digit: digits 5
    // with 2 decimals become 005, giving integer 0 and fraction 05.
    if (digits.size() < std::size_t(decimals) + 1)
        digits.insert(0, std::size_t(decimals) + 1 - digits.size(), '0');
    parts.integer = digits.substr(0, digits.size() - std::size_t(decimals));
    parts.fraction = digits.substr(digits.size() - std::size_t(decimals));
    return parts;
}

QString describe(QChar c)
{
    return u"'"_s + c + u"'"_s;
}

} // namespace

std::optional<NumberFormat> NumberFormat::tryParse(QStringView pattern, QString *error)
{
    // Each failure fills `error`, when given, with the pattern and the reason, and returns
    // nullopt.
    auto fail = [&](const QString &why) -> std::optional<NumberFormat> {
        if (error)
            *error = u"Unsupported number pattern \""_s + pattern + u"\": "_s + why;
        return std::nullopt;
    };
    if (pattern.isEmpty())
        return fail(u"it is empty"_s);

    NumberFormat f;
    f.m_pattern = pattern.toString();
    qsizetype i = 0;
    bool sawPlaceholder = false;
    QChar previous;
    // In the integer part, '#' may not follow a '0', and ',' must follow a placeholder and never
    // another ','. Positions in messages count from 1.
    for (; i < pattern.size() && pattern[i] != u'.'; ++i) {
        const QChar c = pattern[i];
        if (c == u'#') {
            if (f.m_minIntegerDigits > 0)
                return fail(u"'#' after '0' at position "_s + QString::number(i + 1));
            sawPlaceholder = true;
        } else if (c == u'0') {
            ++f.m_minIntegerDigits;
            sawPlaceholder = true;
        } else if (c == u',') {
            if (!sawPlaceholder || previous == u',')
                return fail(u"misplaced ',' at position "_s + QString::number(i + 1));
            // Only a flag: formatting always groups three digits.
            f.m_grouping = true;
        } else {
            return fail(describe(c) + u" at position "_s + QString::number(i + 1));
        }
        previous = c;
    }
    if (!sawPlaceholder)
        return fail(u"no digit placeholder before the decimal point"_s);
    if (previous == u',')
        return fail(u"',' before the decimal point"_s);
    // Past the point only '0' is allowed, from 1 to 18 of them; a pattern without a point has no
    // decimals.
    if (i < pattern.size()) {
        for (++i; i < pattern.size(); ++i) {
            if (pattern[i] != u'0')
                return fail(describe(pattern[i]) + u" at position "_s + QString::number(i + 1)
                    + u" (only fixed '0' decimals are supported)"_s);
            ++f.m_decimals;
        }
        if (f.m_decimals == 0)
            return fail(u"no decimals after the decimal point"_s);
        if (f.m_decimals > kMaxDecimals)
            return fail(u"more than 18 decimals"_s);
    }
    return f;
}

NumberFormat NumberFormat::parse(QStringView pattern)
{
    QString error;
    auto f = tryParse(pattern, &error);
    // parse is the throwing form of tryParse and carries the same message.
    if (!f)
        throw NumberFormatError(error.toStdString());
    return *f;
}

QString NumberFormat::format(double value, const QLocale &locale) const
{
    if (std::isnan(value))
        return u"NAN"_s;
    if (std::isinf(value))
        return value < 0 ? locale.negativeSign() + u"INF"_s : u"INF"_s;

    const RoundedParts parts = roundedParts(value, m_decimals);
    // An integer part of 0 is dropped, so a pattern with no '0' before the point, such as "#.00",
    // writes 0.5 as .50; the minimum digits pad it back otherwise.
    std::string integer = parts.integer == "0" ? std::string() : parts.integer;
    if (integer.size() < std::size_t(m_minIntegerDigits))
        integer.insert(0, std::size_t(m_minIntegerDigits) - integer.size(), '0');

    QString out;
    out.reserve(qsizetype(integer.size() + integer.size() / 3 + parts.fraction.size() + 4));
    if (parts.negative)
        out += locale.negativeSign();
    const QString group = locale.groupSeparator();
    for (std::size_t k = 0; k < integer.size(); ++k) {
        // A separator goes before each digit that has a multiple of three digits after it: 1234567
        // becomes 1,234,567.
        if (m_grouping && k > 0 && (integer.size() - k) % 3 == 0)
            out += group;
        out += QChar(u'0' + (integer[k] - '0'));
    }
    // Writes a lone zero when there is neither an integer digit nor a decimal.
    if (integer.empty() && m_decimals == 0)
        out += u'0';
    if (m_decimals > 0) {
        out += locale.decimalPoint();
        for (char d : parts.fraction)
            out += QChar(u'0' + (d - '0'));
    }
    return out;
}

QString floatDisplayPattern()
{
    return u"#,###,##0.00"_s;
}

double roundTo(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    if (decimals < 0 || decimals > kMaxDecimals)
        throw NumberFormatError("roundTo: decimals must be between 0 and 18");
    // Rounds through the same decimal digits as format, then parses the text back to the nearest
    // double, so roundTo(2.675, 2) gives 2.68 even though 2.675 is stored just below it.
    const RoundedParts parts = roundedParts(value, decimals);
    std::string text = parts.negative ? "-" : "";
    text += parts.integer;
    if (decimals > 0)
        text += '.' + parts.fraction;
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    // Returns +0.0 for any zero result.
    return result == 0.0 ? 0.0 : result;
}

QString plainNumberText(double value, const QLocale &locale)
{
    if (std::isnan(value))
        return u"NAN"_s;
    if (std::isinf(value))
        return value < 0 ? locale.negativeSign() + u"INF"_s : u"INF"_s;
    char buf[64];
    const auto res = std::to_chars(
        buf, buf + sizeof buf, value == 0.0 ? 0.0 : value, std::chars_format::general, kSignificantDigits);
    QString out;
    // Maps the C-locale characters to the locale's decimal point and minus sign and writes the
    // exponent mark as 'E'; digits and '+' pass through unchanged.
    for (const char *p = buf; p != res.ptr; ++p) {
        if (*p == '.')
            out += locale.decimalPoint();
        else if (*p == '-')
            out += locale.negativeSign();
        else if (*p == 'e')
            out += u'E';
        else
            out += QChar::fromLatin1(*p);
    }
    return out;
}

} // namespace morvex
