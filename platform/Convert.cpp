/*
 * Turns number text into an int with a hand-written scanner that takes a sign, a "$" or "0x" hex
 * prefix and checks the range digit by digit; StrToInt wraps it and throws EConvertError.
 * FloatToStr has printf choose 15 significant digits and their decimal exponent, then has QLocale
 * write those digits with the locale's separator, in fixed form for exponents -5 to 14 and as a
 * mantissa with "E" and the exponent otherwise.
 */
#include "platform/Convert.h"

#include "platform/Errors.h"

#include <cmath>
#include <cstdio>

namespace platform {

std::optional<int> parseInteger(const QString& raw) {
    const QString s = raw.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // The sign comes before the prefix, so "-$10" gives -16, while "$-10" fails because '-' is no
    // digit.
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Nothing left after the sign and prefix gives nullopt: "", "-", "$" and "0x" all end here,
    // while a lone "0" is not a prefix and parses as 0.
    if (i >= s.size())
        return std::nullopt;
    // Hex may fill all 32 bits ("$FFFFFFFF" is -1); decimal must fit the signed range.
    const quint64 limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 magnitude = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        // Testing the limit after every digit keeps magnitude under 16 times 2^32, so the
        // multiplication never overflows; "2147483648" fails, "-2147483648" passes.
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    // Hex goes through qint32 so the full 32 bits wrap: "$FFFFFFFF" gives -1 and "-$FFFFFFFF"
    // gives 1.
    const qint64 value = base == 16 ? qint64(qint32(quint32(magnitude))) : qint64(magnitude);
    return int(qint32(quint32(quint64(negative ? -value : value))));
}

int StrToInt(const QString& text) {
    if (const auto value = parseInteger(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

QString FloatToStr(double value, const QLocale& locale) {
    // NaN and infinity are answered here because their printf text has no digits to take apart.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Also catches -0.0, which comes out as "0" with no sign.
    if (value == 0)
        return QStringLiteral("0");
    // The 15 significant digits as printf rounds them, and the decimal exponent of the first one.
    char buffer[32];
    // One digit, the point and 14 decimals make 15 significant digits: 0.1 + 0.2 gives
    // "3.00000000000000e-01".
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const QByteArray text(buffer);
    const qsizetype e = text.indexOf('e');
    // The digits skip the point ("300000000000000", exponent -1), and the loop below trims them to
    // "3".
    QByteArray digits = text.left(1) + text.mid(2, e - 2);
    const int exponent = text.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);

    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // For 0.3 the decimals are max(0, 1 - 1 + 1) = 1, giving "0,3" in a comma locale; 4/3 keeps 15
    // digits at exponent 0, so 14 decimals.
    if (exponent < 15 && exponent >= -5) {
        // Rounding at the same digit as printf did gives the same digits, in the locale's own form.
        const int decimals = qMax(0, int(digits.size()) - 1 - exponent);
        return plain.toString(value, 'f', decimals);
    }
    // For 1.5e20 the digits are "15" and the mantissa 1.5 is written with 1 decimal plus "E20";
    // 1e-6 gives "1E-6". The sign is put back here because the digits came from the absolute
    // value.
    const double mantissa = QByteArray(digits.left(1) + '.' + digits.mid(1)).toDouble();
    return plain.toString(value < 0 ? -mantissa : mantissa, 'f', int(digits.size()) - 1) + u'E' +
           QString::number(exponent);
}

} // namespace platform
