/*
 * Reads and writes whole files through QFile; a write checks both the open and the byte count with
 * QTest macros, so any failure ends the running test.
 */
#include "tests/support/Files.h"

#include <QFile>
#include <QTest>

namespace testsupport {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace testsupport
