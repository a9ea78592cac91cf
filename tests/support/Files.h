#pragma once
// Whole-file reads and writes for the tests that look at or damage files by hand.
#include <QByteArray>
#include <QString>

namespace testsupport {

// The file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// Replaces the file's content; fails the running test when it cannot.
void writeBytes(const QString& path, const QByteArray& bytes);

} // namespace testsupport
