// Money: exact parse, rounding of database values, arithmetic limits and the currency format; and the
// text of a floating-point quantity.
#include "platform/Convert.h"
#include "platform/Currency.h"
#include "platform/Errors.h"

#include <QTest>
#include <limits>

using platform::Currency;

class TestCurrency : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("raw");

        // Raw is the amount times 10000, four decimals: "12.50" gives 125000. Comma and point both
        // act as the decimal separator.
        QTest::newRow("point") << "12.50" << true << qint64(125000);
        QTest::newRow("comma") << "12,50" << true << qint64(125000);
        QTest::newRow("whole") << "7" << true << qint64(70000);
        QTest::newRow("blanks and sign") << "  -3.25 " << true << qint64(-32500);
        QTest::newRow("plus sign") << "+0,0001" << true << qint64(1);
        QTest::newRow("leading separator") << ".5" << true << qint64(5000);
        // Digits past the fourth round half away from zero as one exact decimal, so 10000.5
        // becomes 10001 while 10000.49999 stays 10000.
        QTest::newRow("fifth decimal rounds up") << "1.00005" << true << qint64(10001);
        QTest::newRow("fifth decimal rounds down") << "1.000049999" << true << qint64(10000);
        QTest::newRow("negative rounds away from zero") << "-1.00005" << true << qint64(-10001);
        // The raw limit is the largest qint64, so the biggest amount is 922337203685477.5807. One
        // more unit is rejected, not wrapped.
        QTest::newRow("largest") << "922337203685477.5807" << true << std::numeric_limits<qint64>::max();
        QTest::newRow("too large") << "922337203685477.5808" << false << qint64(0);
        // Rounding the fifth decimal lifts the raw value one past the qint64 maximum, so the text
        // fails even though its first four decimals fit.
        QTest::newRow("rounding overflows") << "922337203685477.58075" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("blank") << "   " << false << qint64(0);
        QTest::newRow("sign only") << "-" << false << qint64(0);
        QTest::newRow("separator only") << "," << false << qint64(0);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("two separators") << "1.2.3" << false << qint64(0);
        // No thousands separator is accepted: the point and the comma are both decimal separators,
        // so this text has two of them.
        QTest::newRow("thousands and decimals") << "1.234,5" << false << qint64(0);
        QTest::newRow("inner blank") << "1 234" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        QTest::newRow("trailing text") << "12.50€" << false << qint64(0);
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, raw);
        // There are two forms of parse. One returns an optional that is empty on failure. The
        // other returns a bool and writes an out parameter.
        const auto c = Currency::parse(text);
        QCOMPARE(c.has_value(), valid);
        if (valid)
            QCOMPARE(c->raw(), raw);
        // The out value is seeded with a raw of 42 so the check can show that a failed parse
        // leaves it unchanged.
        Currency out = Currency::fromRaw(42);
        QCOMPARE(Currency::parse(text, out), valid);
        QCOMPARE(out.raw(), valid ? raw : qint64(42)); // untouched on failure
    }

    void fromVariant_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("raw");

        // A null variant yields zero instead of an error, whether it is untyped or typed as a
        // double.
        QTest::newRow("NULL") << QVariant() << qint64(0);
        QTest::newRow("typed NULL") << QVariant(QMetaType(QMetaType::Double)) << qint64(0);
        QTest::newRow("integer") << QVariant(qlonglong(12)) << qint64(120000);
        QTest::newRow("REAL 12.5") << QVariant(12.5) << qint64(125000);
        // Binary doubles just below the half: the decimal they stand for decides.
        QTest::newRow("REAL 1.00005") << QVariant(1.00005) << qint64(10001);
        // The double sum is 0.30000000000000004, and it must still give exactly 3000 rather than a
        // value nudged by the binary tail.
        QTest::newRow("REAL 0.1+0.2") << QVariant(0.1 + 0.2) << qint64(3000);
        QTest::newRow("REAL -2.34565") << QVariant(-2.34565) << qint64(-23457);
        // A REAL of 1e-9 is 0.00001 of a raw unit, so it rounds to zero.
        QTest::newRow("REAL tiny") << QVariant(1e-9) << qint64(0);
        // Text in a variant is read as a decimal, with the same result as parse, not through a
        // double.
        QTest::newRow("decimal text") << QVariant(QStringLiteral("19.9900")) << qint64(199900);
        // A Currency stored in a variant passes through with its raw value as it is.
        QTest::newRow("currency") << QVariant::fromValue(Currency::fromRaw(7)) << qint64(7);
    }
    void fromVariant() {
        QFETCH(QVariant, value);
        QFETCH(qint64, raw);
        QCOMPARE(Currency::fromVariant(value).raw(), raw);
    }

    void badValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << QVariant(QStringLiteral("abc"));
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity());
        // 1e20 is above the 922337203685477.5807 limit. The integer row overflows once it is
        // scaled by 10000.
        QTest::newRow("huge REAL") << QVariant(1e20);
        QTest::newRow("huge integer") << QVariant(std::numeric_limits<qlonglong>::max());
    }
    void badValues() {
        QFETCH(QVariant, value);
        // Bad or out-of-range variants throw EConvertError. They do not fall back to zero the way
        // null does.
        QVERIFY_THROWS_EXCEPTION(platform::EConvertError, Currency::fromVariant(value));
    }

    void format_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("text");

        // format rounds to the locale's currency decimals, half away from zero. Raw 50 is 0.005,
        // so it shows as 0,01.
        QTest::newRow("pt_PT") << "pt_PT" << qint64(125000) << "12,50 €";
        QTest::newRow("pt_PT zero") << "pt_PT" << qint64(0) << "0,00 €";
        QTest::newRow("pt_PT half cent up") << "pt_PT" << qint64(50) << "0,01 €";
        QTest::newRow("pt_PT below half cent") << "pt_PT" << qint64(49) << "0,00 €";
        // -12.505 rounds away from zero to -12,51. The next row rounds to zero and loses its minus
        // sign.
        QTest::newRow("pt_PT negative") << "pt_PT" << qint64(-125050) << "-12,51 €";
        QTest::newRow("pt_PT negative to zero") << "pt_PT" << qint64(-49) << "0,00 €";
        QTest::newRow("pt_PT thousands") << "pt_PT" << qint64(123450000) << "12 345,00 €";
        // 12.345 as a double is 12.3449999…; the exact value must still round up.
        QTest::newRow("pt_PT exact half") << "pt_PT" << qint64(123450) << "12,35 €";
        QTest::newRow("en_US") << "en_US" << qint64(125000) << "$12.50";
        // Japanese yen has no decimals in the locale, so 12.50 rounds half up to 13.
        QTest::newRow("ja_JP no decimals") << "ja_JP" << qint64(125000) << "￥13";

        // Groups by the locale's own rule at every size. pt_PT and es_ES group a number only from five
        // digits on, and then every group; Qt leaves the highest group of a million unseparated.
        // Qt's separators: pt_PT U+00A0, fr_FR U+202F (both written as plain blanks, as in the rows
        // above), de_CH U+2019 (kept).
        const struct {
            // The locale name is passed to QLocale and is also used to name the row.
            const char* locale;
            qint64 raw;
            // This is UTF-16 text, so separators such as U+2019 and symbols such as ₹ and ￥ can be
            // written as they appear.
            const char16_t* text;
        } grouped[] = {
            {"pt_PT", 12345000, u"1234,50 €"},
            {"pt_PT", 123456700, u"12 345,67 €"},
            {"pt_PT", 1234567800, u"123 456,78 €"},
            {"pt_PT", 12345670100, u"1 234 567,01 €"},
            {"pt_PT", 12345678901200, u"1 234 567 890,12 €"},
            {"pt_PT", -12345670100, u"-1 234 567,01 €"},
            {"pt_PT", 9999999950, u"1 000 000,00 €"},
            {"es_ES", 12345000, u"1234,50 €"},
            {"es_ES", 12345670100, u"1.234.567,01 €"},
            {"en_US", 12345000, u"$1,234.50"},
            {"en_US", 12345670100, u"$1,234,567.01"},
            {"en_US", -12345670100, u"-$1,234,567.01"},
            {"de_DE", 12345000, u"1.234,50 €"},
            {"de_DE", 12345670100, u"1.234.567,01 €"},
            {"fr_FR", 12345670100, u"1 234 567,01 €"},
            {"de_CH", 12345670100, u"1\u2019234\u2019567.01 CHF"},
            {"en_IN", 12345670100, u"₹12,34,567.01"},
            {"ja_JP", 12345670000, u"￥1,234,567"},
        };
        // Each row is named after its locale and raw value, for example "pt_PT 12345000". The
        // 9999999950 row checks that rounding 999999.995 up carries into a new digit and regroups.
        for (const auto& row : grouped)
            QTest::addRow("%s %lld", row.locale, row.raw)
                << QString::fromLatin1(row.locale) << row.raw << QString::fromUtf16(row.text);
    }
    void format() {
        QFETCH(QString, locale);
        QFETCH(qint64, raw);
        QFETCH(QString, text);
        // The locale is built from its name on each row, and format takes it directly.
        QCOMPARE(Currency::fromRaw(raw).format(QLocale(locale)), text);
    }

    // The grid's number cells and the station's quantities: at most 15 significant digits.
    void floatText_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.1 + 0.2") << "pt_PT" << 0.1 + 0.2 << "0,3";
        QTest::newRow("0.1 + 0.7") << "pt_PT" << 0.1 + 0.7 << "0,8";
        QTest::newRow("12.5") << "pt_PT" << 12.5 << "12,5";
        QTest::newRow("4 / 3") << "pt_PT" << 4.0 / 3.0 << "1,33333333333333";
        QTest::newRow("whole") << "pt_PT" << 23.0 << "23";
        QTest::newRow("negative") << "pt_PT" << -1.5 << "-1,5";
        QTest::newRow("no group separator") << "pt_PT" << 1234567.25 << "1234567,25";
        // Fifteen significant digits leave no room for decimals here, so .67 rounds the last
        // integer digit up to 346.
        QTest::newRow("15 digits rounded") << "pt_PT" << 123456789012345.67 << "123456789012346";
        QTest::newRow("rounding carries") << "pt_PT" << 9.9999999999999999 << "10";
        QTest::newRow("smallest fixed") << "pt_PT" << 0.00001 << "0,00001";
        // 0.000001 is one step below the smallest fixed value, so it switches to "1E-6" with a
        // capital E.
        QTest::newRow("tiny") << "pt_PT" << 0.000001 << "1E-6";
        QTest::newRow("huge") << "pt_PT" << 1.5e20 << "1,5E20";
        QTest::newRow("10^15") << "pt_PT" << 1e15 << "1E15";
        QTest::newRow("zero") << "pt_PT" << 0.0 << "0";
        // Negative zero prints without a sign, the same as zero.
        QTest::newRow("negative zero") << "pt_PT" << -0.0 << "0";
        // NaN and infinity come out as fixed uppercase words whatever the locale.
        QTest::newRow("NaN") << "pt_PT" << std::numeric_limits<double>::quiet_NaN() << "NAN";
        QTest::newRow("infinity") << "pt_PT" << -std::numeric_limits<double>::infinity() << "-INF";
        QTest::newRow("en_US 0.1 + 0.2") << "en_US" << 0.1 + 0.2 << "0.3";
        QTest::newRow("en_US no group separator") << "en_US" << 1234567.25 << "1234567.25";
    }
    void floatText() {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(platform::FloatToStr(value, QLocale(locale)), text);
    }

    void toStringAndDouble() {
        // toString always uses a point and drops trailing zeros, so 12.5000 prints as "12.5" and
        // zero prints as "0".
        QCOMPARE(Currency::fromRaw(125000).toString(), QStringLiteral("12.5"));
        QCOMPARE(Currency::fromRaw(-1).toString(), QStringLiteral("-0.0001"));
        QCOMPARE(Currency().toString(), QStringLiteral("0"));
        // The most negative raw value prints in full, so toString must not negate the raw value
        // before splitting its digits.
        QCOMPARE(Currency::fromRaw(std::numeric_limits<qint64>::min()).toString(),
                 QStringLiteral("-922337203685477.5808"));
        // toVariant stores a double, not the Currency type.
        QCOMPARE(Currency::fromRaw(125000).toVariant(), QVariant(12.5));
        // Every amount a venue stores survives the trip through a double and back.
        const Currency big = *Currency::parse(u"99999999999.9999");
        QCOMPARE(Currency::fromDouble(big.toDouble()), big);
    }

    void arithmetic() {
        const Currency a = *Currency::parse(u"10.05");
        const Currency b = *Currency::parse(u"0,95");
        // 10.05 + 0.95 is exactly 11.0000, raw 110000.
        QCOMPARE((a + b).raw(), qint64(110000));
        QCOMPARE((b - a).raw(), qint64(-91000));
        // Multiplying by an integer scales the raw value: 100500 × 3 is 301500.
        QCOMPARE((a * 3).raw(), qint64(301500));
        QVERIFY(b < a && a > b && a != b && a == Currency::fromRaw(100500));
        // qMax only needs operator<, which the comparison check above also exercises.
        QCOMPARE(qMax(a, b), a);
        const Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
        // Addition, multiplication and negation beyond the qint64 range throw EConvertError
        // instead of wrapping.
        QVERIFY_THROWS_EXCEPTION(platform::EConvertError, max + Currency::fromRaw(1));
        QVERIFY_THROWS_EXCEPTION(platform::EConvertError, max * 2);
        QVERIFY_THROWS_EXCEPTION(platform::EConvertError,
                                 -Currency::fromRaw(std::numeric_limits<qint64>::min()));
        // fromInt scales by 10000, so any whole number above 922337203685477 overflows and throws.
        QVERIFY_THROWS_EXCEPTION(platform::EConvertError,
                                 Currency::fromInt(std::numeric_limits<qint64>::max()));
    }
};

// The tests need no application object. QLocale and the locale data work without one.
QTEST_APPLESS_MAIN(TestCurrency)
#include "tst_currency.moc"
