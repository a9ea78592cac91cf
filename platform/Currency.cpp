#include "platform/Currency.h"

#include "platform/Errors.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace platform {

namespace {

[[noreturn]] void overflow() {
    throw EConvertError(QStringLiteral("Currency value out of range"));
}

std::int64_t checkedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        overflow();
    return r;
}

std::int64_t checkedMul(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        overflow();
    return r;
}

// Digits the locale shows for money, read off its own currency format (CLDR: 2 for the euro, 0 for yen).
int currencyDigits(const QLocale& locale) {
    const QString sample = locale.toCurrencyString(0.0, QStringLiteral("\u00a4"));
    const QString point = locale.decimalPoint();
    const int at = sample.lastIndexOf(point);
    if (at < 0)
        return 0;
    const QString zero = locale.zeroDigit();
    int digits = 0;
    for (qsizetype i = at + point.size(); sample.mid(i, zero.size()) == zero; i += zero.size())
        ++digits;
    return qMin(digits, 4);
}

struct Grouping {
    int primary = 0;   // digits in the lowest group; 0: the locale does not group
    int secondary = 0; // digits in each group above it
    int minimum = 1;   // digits the highest group needs before there is any group
    QString separator;
};

// The digit groups of a number text, highest first: the runs of digits between other characters.
QList<int> digitRuns(const QString& text) {
    QList<int> runs;
    int run = 0;
    for (const QChar ch : text) {
        if (ch.isDigit()) {
            ++run;
        } else if (run > 0) {
            runs << run;
            run = 0;
        }
    }
    if (run > 0)
        runs << run;
    return runs;
}

// Read off the locale's own texts of whole numbers; the lower groups are right in Qt, only the highest
// one may not be.
Grouping probeGrouping(const QLocale& locale) {
    Grouping g;
    g.separator = locale.groupSeparator();
    if (g.separator.isEmpty() || locale.numberOptions().testFlag(QLocale::OmitGroupSeparator))
        return g;
    const QList<int> runs = digitRuns(locale.toString(qlonglong(1234567890123456LL)));
    if (runs.size() < 2)
        return g;
    g.primary = runs.last();
    g.secondary = runs.size() >= 3 ? runs[runs.size() - 2] : g.primary;
    qlonglong power = 1;
    for (int i = 0; i < g.primary; ++i)
        power *= 10;
    for (int extra = 1; extra <= 4; ++extra, power *= 10)
        if (digitRuns(locale.toString(power)).size() > 1) {
            g.minimum = extra;
            break;
        }
    return g;
}

const Grouping& groupingOf(const QLocale& locale) {
    // The grid asks once per money cell, nearly always for the same locale.
    thread_local QLocale last;
    thread_local Grouping grouping;
    thread_local bool known = false;
    if (!known || !(last == locale)) {
        grouping = probeGrouping(locale);
        last = locale;
        known = true;
    }
    return grouping;
}

} // namespace

QString regroupDigits(const QString& text, const QLocale& locale) {
    const Grouping& g = groupingOf(locale);
    if (g.primary <= 0)
        return text;
    qsizetype start = 0;
    while (start < text.size() && !text[start].isDigit())
        ++start;
    if (start == text.size())
        return text;
    // The whole part: digits, and separators that stand between digits.
    QString digits;
    qsizetype end = start;
    while (end < text.size()) {
        if (text[end].isDigit()) {
            digits += text[end++];
        } else if (QStringView(text).mid(end).startsWith(g.separator) &&
                   end + g.separator.size() < text.size() && text[end + g.separator.size()].isDigit()) {
            end += g.separator.size();
        } else {
            break;
        }
    }
    QString grouped;
    if (digits.size() < g.primary + g.minimum) {
        grouped = digits;
    } else {
        qsizetype high = digits.size() - g.primary;
        QStringList groups{digits.right(g.primary)};
        while (high > 0) {
            const qsizetype size = qMin<qsizetype>(high, g.secondary);
            groups.prepend(digits.mid(high - size, size));
            high -= size;
        }
        grouped = groups.join(g.separator);
    }
    return text.left(start) + grouped + text.mid(end);
}

int Currency::currencyDecimals(const QLocale& locale) {
    return currencyDigits(locale);
}

Currency Currency::fromInt(std::int64_t whole) {
    return fromRaw(checkedMul(whole, Scale));
}

std::optional<Currency> Currency::parse(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    std::int64_t units = 0; // magnitude, accumulated as a negative-safe positive value
    int decimals = -1;      // -1 while in the whole part
    bool anyDigit = false;
    bool roundUp = false;
    for (const QChar ch : text) {
        if (ch == u'.' || ch == u',') {
            if (decimals >= 0)
                return std::nullopt;
            decimals = 0;
            continue;
        }
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        anyDigit = true;
        const int digit = ch.unicode() - u'0';
        if (decimals < 0) {
            if (__builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, digit, &units))
                return std::nullopt;
        } else if (decimals < 4) {
            if (__builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, digit, &units))
                return std::nullopt;
            ++decimals;
        } else if (decimals == 4) {
            roundUp = digit >= 5; // half away from zero: only the fifth decimal decides
            decimals = 5;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    for (int d = qMax(decimals, 0); d < 4; ++d)
        if (__builtin_mul_overflow(units, 10, &units))
            return std::nullopt;
    if (roundUp && __builtin_add_overflow(units, 1, &units))
        return std::nullopt;
    return fromRaw(negative ? -units : units);
}

Currency Currency::fromDouble(double value) {
    if (!std::isfinite(value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(value));
    // The shortest text that reads back as the same double is the decimal the value was meant to be.
    const auto c = parse(QString::number(value, 'f', QLocale::FloatingPointShortest));
    if (!c)
        overflow();
    return *c;
}

Currency Currency::fromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return Currency();
    if (value.typeId() == qMetaTypeId<Currency>())
        return value.value<Currency>();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return fromInt(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        if (u > qulonglong(std::numeric_limits<std::int64_t>::max()))
            overflow();
        return fromInt(std::int64_t(u));
    }
    case QMetaType::Bool:
        return fromInt(value.toBool() ? 1 : 0);
    default:
        break;
    }
    const QString text = value.toString();
    if (const auto c = parse(text))
        return *c;
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

QString Currency::toString() const {
    const bool negative = m_units < 0;
    // Work on the magnitude as unsigned so that the smallest int64 has one too.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(m_units) : std::uint64_t(m_units);
    QString text = QString::number(magnitude / Scale);
    std::uint64_t fraction = magnitude % Scale;
    if (fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}

QString Currency::format(const QLocale& locale) const {
    return format(locale, currencyDigits(locale));
}

QString Currency::format(const QLocale& locale, int digits) const {
    digits = qBound(0, digits, 4);
    std::int64_t step = 1;
    for (int i = digits; i < 4; ++i)
        step *= 10;
    // Round to the shown decimals exactly here, so the double handed to QLocale is already that value.
    const bool negative = m_units < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(m_units) : std::uint64_t(m_units);
    std::uint64_t rounded = magnitude / step;
    if (2 * (magnitude % step) >= std::uint64_t(step))
        ++rounded;
    const double value = double(rounded) / double(Scale / step);
    // Qt's negative currency pattern is CLDR's accounting one, "(12,50 €)"; the station shows a sign.
    // Plain blanks in place of CLDR's no-break ones, as Windows writes them ("12,50 €").
    QString text = regroupDigits(locale.toCurrencyString(value, QString(), digits), locale);
    text.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    return negative && rounded != 0 ? locale.negativeSign() + text : text;
}

Currency operator+(Currency a, Currency b) {
    return Currency::fromRaw(checkedAdd(a.m_units, b.m_units));
}

Currency operator-(Currency a, Currency b) {
    std::int64_t r;
    if (__builtin_sub_overflow(a.m_units, b.m_units, &r))
        overflow();
    return Currency::fromRaw(r);
}

Currency operator*(Currency a, std::int64_t n) {
    return Currency::fromRaw(checkedMul(a.m_units, n));
}

Currency Currency::operator-() const {
    if (m_units == std::numeric_limits<std::int64_t>::min())
        overflow();
    return fromRaw(-m_units);
}

} // namespace platform
