// The link-file descrambler: known answers, the stream property and the round trip with the scrambler.
#include "station/EncryptIt.h"

#include <QTest>

// Qt Test data-driven cases for Decrypt and Encrypt. Each `_data` function builds the table of
// rows that the slot of the same name fetches with QFETCH.
class TestEncrypt : public QObject {
    Q_OBJECT

private slots:
    void knownAnswers_data();
    void knownAnswers();
    void roundTrip_data();
    void roundTrip();
    void outputDependsOnlyOnPrefix_data();
    void outputDependsOnlyOnPrefix();
    void wrongKeyDoesNotDescramble();
};

void TestEncrypt::knownAnswers_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("addend");
    QTest::addColumn<QByteArray>("expected");

    // Short names for the built-in key, multiplier and addend, so the rows that use the defaults
    // stay on one line.
    const int k = DefaultXdlKey, m = DefaultXdlMultiplier, a = DefaultXdlAddend;
    QTest::newRow("empty") << QByteArray() << k << m << a << QByteArray();
    // Empty input must give empty output whatever the key, multiplier and addend.
    QTest::newRow("empty, other key") << QByteArray() << 1 << 2 << 3 << QByteArray();
    // A single byte only meets the key's high byte.
    QTest::newRow("one zero byte") << QByteArray(1, '\0') << k << m << a << QByteArray(1, char(k >> 8));
    // Each byte in the first position is XORed with the key's high byte. 0xFF therefore comes out
    // as the complement of that high byte.
    QTest::newRow("one 0xFF byte") << QByteArray(1, '\xff') << k << m << a
                                   << QByteArray(1, char(0xff ^ (k >> 8)));
    QTest::newRow("one byte, key 0x12xx")
        << QByteArray("A") << 0x12ab << m << a << QByteArray(1, char('A' ^ 0x12));
    // Key 0x00FF has high byte 0, so the first byte passes through unchanged.
    QTest::newRow("one byte, key below 256") << QByteArray("A") << 0x00ff << m << a << QByteArray("A");
    // The state advances on the scrambled byte (0xF0), not on the clear one (0xE2): 0x24 rather than 0x16.
    QTest::newRow("state takes the stored byte")
        << QByteArray::fromHex("f000") << 0x1234 << 0x100 << 5 << QByteArray::fromHex("e224");
    // 0xFFFF + 1 wraps to 0, so the next state is the addend alone.
    QTest::newRow("state wraps at 16 bits")
        << QByteArray::fromHex("0100") << 0xffff << 7 << 0x4200 << QByteArray::fromHex("fe42");
    // Pins eight bytes of output under the built-in constants, so a change to any of those
    // constants or to the state update fails this row.
    QTest::newRow("built-in constants")
        << QByteArray::fromHex("0011223344556677") << k << m << a << QByteArray::fromHex("b8cade455a393400");
}

void TestEncrypt::knownAnswers() {
    QFETCH(QByteArray, input);
    QFETCH(int, key);
    QFETCH(int, multiplier);
    QFETCH(int, addend);
    QFETCH(QByteArray, expected);

    QCOMPARE(Decrypt(input, quint16(key), quint16(multiplier), quint16(addend)), expected);
    // Running the table backwards through Encrypt makes every row a known answer for the scrambler
    // as well.
    QCOMPARE(Encrypt(expected, quint16(key), quint16(multiplier), quint16(addend)), input);
}

// Returns 512 bytes: every value from 0 to 255 in order, twice. The second pass meets a different
// state than the first.
static QByteArray allBytes() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes + bytes;
}

void TestEncrypt::roundTrip_data() {
    QTest::addColumn<QByteArray>("clear");
    QTest::addColumn<int>("key");

    const QString text = QStringLiteral("[oledb]\r\nProvider=SQLOLEDB.1;Password=\"x\"\r\n");
    // A UTF-16 byte-order mark followed by the string's UTF-16 code units as they sit in memory,
    // like the text of a data link file.
    const QByteArray udl = QByteArray::fromHex("fffe") +
                           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QTest::newRow("link file, built-in key") << udl << int(DefaultXdlKey);
    QTest::newRow("every byte value twice") << allBytes() << int(DefaultXdlKey);
    // With key 0 the first byte passes through unchanged, so only later bytes make the scrambled
    // text differ.
    QTest::newRow("key 0") << QByteArray("Provider=SQLite;Data Source=pos.db") << 0;
    QTest::newRow("key 0xFFFF") << QByteArray("Password=\"a;b\"") << 0xffff;
    QTest::newRow("long run of zeros") << QByteArray(4096, '\0') << 777;
}

void TestEncrypt::roundTrip() {
    QFETCH(QByteArray, clear);
    QFETCH(int, key);

    const QByteArray scrambled = Encrypt(clear, quint16(key));
    QCOMPARE(scrambled.size(), clear.size());
    // Guards against an Encrypt that returns its input. Each row is long enough for the state to
    // change some byte.
    QVERIFY(scrambled != clear);
    QCOMPARE(Decrypt(scrambled, quint16(key)), clear);
}

void TestEncrypt::outputDependsOnlyOnPrefix_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("key");

    QTest::newRow("text") << QByteArray("Provider=SQLOLEDB.1;Data Source=srv,1433") << int(DefaultXdlKey);
    QTest::newRow("binary") << allBytes().left(300) << 0x0102;
}

void TestEncrypt::outputDependsOnlyOnPrefix() {
    QFETCH(QByteArray, input);
    QFETCH(int, key);

    // Decrypting the whole input once gives the reference that every prefix and every altered copy
    // is compared against.
    const QByteArray whole = Decrypt(input, quint16(key));
    for (qsizetype i = 0; i < input.size(); ++i) {
        // A prefix descrambles to the prefix of the whole...
        QCOMPARE(Decrypt(input.left(i + 1), quint16(key)), whole.left(i + 1));
        // ...and changing a later byte leaves every earlier output byte as it was.
        QByteArray changed = input;
        // XOR with 0x5A always changes the byte. The state for position i depends only on bytes
        // before i, so output byte i must change too.
        changed[i] = char(changed[i] ^ 0x5a);
        const QByteArray other = Decrypt(changed, quint16(key));
        QCOMPARE(other.left(i), whole.left(i));
        QVERIFY(other[i] != whole[i]);
    }
}

void TestEncrypt::wrongKeyDoesNotDescramble() {
    const QByteArray clear("[oledb]\r\nProvider=SQLite;Data Source=pos.db\r\n");
    const QByteArray scrambled = Encrypt(clear);
    QCOMPARE(Decrypt(scrambled), clear);
    // Adding 256 changes the key's high byte, so the very first output byte already differs;
    // quint16 wraps the sum if needed.
    QVERIFY(Decrypt(scrambled, quint16(DefaultXdlKey + 256)) != clear);
}

// Qt Test entry point with no application object, since nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestEncrypt)
#include "tst_encrypt.moc"
