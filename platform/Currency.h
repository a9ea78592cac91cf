#pragma once
// Money with four decimals, kept as a whole count of ten-thousandths so that sums and comparisons are
// exact. Doubles only appear at the edges: reading a REAL from SQLite and binding a parameter.
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;

    // From a count of ten-thousandths.
    static constexpr Currency fromRaw(std::int64_t units) {
        Currency c;
        c.m_units = units;
        return c;
    }
    // Throws EConvertError when the amount does not fit.
    static Currency fromInt(std::int64_t whole);
    // Rounds half away from zero to four decimals, by the value's shortest decimal text (so 12.345 stays
    // 12.345 and 0.00005 becomes 0.0001). Throws EConvertError for NaN, infinity or an amount that does
    // not fit.
    static Currency fromDouble(double value);
    // A database value: NULL (or an invalid QVariant) is 0; integers, REALs, decimal texts and a
    // Currency held in the variant are taken as above. Throws EConvertError for a text that is no number
    // ("'abc' is not a valid floating point value") or a value that does not fit.
    static Currency fromVariant(const QVariant& value);
    // Exact parse of decimal text: blanks trimmed, optional sign, digits with at most one '.' or ','
    // as the decimal separator; decimals past the fourth round half away from zero. No thousands
    // separators, no exponent. Empty text, "abc", "1.2.3" or an amount that does not fit give nullopt.
    static std::optional<Currency> parse(QStringView text);
    static bool parse(QStringView text, Currency& out) {
        const auto c = parse(text);
        if (c)
            out = *c;
        return c.has_value();
    }

    constexpr std::int64_t raw() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    double toDouble() const { return double(m_units) / double(Scale); }
    // For binding: a double (every stored amount up to a hundred billion round-trips exactly).
    QVariant toVariant() const { return QVariant(toDouble()); }
    // Invariant text, '.' as separator, no trailing zeros: "12.5", "-0.0001", "0".
    QString toString() const;
    // The locale's currency format with the locale's currency decimals (pt_PT: "12,50 €"), rounded half
    // away from zero to those decimals; a negative amount carries the locale's minus sign, and blanks are
    // plain spaces.
    QString format(const QLocale& locale = QLocale::system()) const;
    // The decimals the locale shows for money (CurrencyDecimals): 2 for the euro, 0 for the yen.
    static int currencyDecimals(const QLocale& locale = QLocale::system());
    // The same with a given number of decimals (0 to 4; others are brought into that range).
    QString format(const QLocale& locale, int digits) const;

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) = default;

    // Arithmetic throws EConvertError on overflow rather than wrapping.
    friend Currency operator+(Currency a, Currency b);
    friend Currency operator-(Currency a, Currency b);
    friend Currency operator*(Currency a, std::int64_t n);
    Currency operator-() const;
    Currency& operator+=(Currency b) { return *this = *this + b; }
    Currency& operator-=(Currency b) { return *this = *this - b; }

private:
    std::int64_t m_units = 0;
};

// The whole part of the first number in text grouped again by the locale's own rule, with its own group
// separator: the size of the lowest group, of the groups above it, and the fewest digits a number needs
// before it is grouped at all (pt_PT writes "1234" but "12 345" and "1 234 567"). Qt applies that last
// rule to the highest group alone and writes "1234 567"; every number text it makes goes through here.
QString regroupDigits(const QString& text, const QLocale& locale);

} // namespace platform

Q_DECLARE_METATYPE(platform::Currency)
