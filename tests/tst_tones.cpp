// Tones: what reaches the sound device, and which player Beep uses.
#include "platform/Tones.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

using platform::AlsaTonePlayer;
using platform::RecordingTonePlayer;

namespace {

// Parses the file as little-endian signed 16-bit samples. An odd trailing byte is dropped by the
// halving. A file that cannot be opened gives an empty list, which the sample-count check then
// rejects.
QList<qint16> readSamples(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray raw = f.readAll();
    QList<qint16> samples(raw.size() / 2);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = qint16(quint8(raw[2 * i]) | (quint8(raw[2 * i + 1]) << 8));
    return samples;
}

// Sign changes between non-zero samples: two per period.
int zeroCrossings(const QList<qint16>& samples) {
    int crossings = 0;
    int lastSign = 0;
    for (qint16 s : samples) {
        const int sign = (s > 0) - (s < 0);
        // Zero samples are skipped, so a wave that passes +, 0, - counts one crossing, not two.
        // The first non-zero sample only sets lastSign.
        if (sign == 0)
            continue;
        if (lastSign != 0 && sign != lastSign)
            ++crossings;
        lastSign = sign;
    }
    return crossings;
}

// Everything written to stderr while f runs.
template <class F> QByteArray captureStderr(F&& f) {
    // Flushing first keeps text buffered before the call out of the capture. The saved descriptor
    // lets fd 2 be put back afterwards.
    std::fflush(stderr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "pipe failed";
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[1]);
    f();
    // A second flush pushes whatever f left in the stdio buffer into the pipe before stderr is
    // restored.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QByteArray out;
    char buf[512];
    ssize_t n;
    // Both write ends are closed by now: the pipe's own by the earlier close, and fd 2's copy by
    // the restoring dup2. So read reaches end-of-file instead of waiting.
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0)
        out.append(buf, n);
    ::close(pipeFds[0]);
    return out;
}

} // namespace

class TstTones : public QObject {
    Q_OBJECT

private slots:
    void toneOnAlsaFileDevice_data();
    void toneOnAlsaFileDevice();
    void missingDeviceIsQuiet_data();
    void missingDeviceIsQuiet();
    void beepUsesCurrentPlayer();
};

void TstTones::toneOnAlsaFileDevice_data() {
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("ms");
    QTest::newRow("1000 Hz") << 1000 << 200;
    QTest::newRow("1500 Hz") << 1500 << 200;
    QTest::newRow("2000 Hz") << 2000 << 200;
    QTest::newRow("long low") << 440 << 1000;
}

void TstTones::toneOnAlsaFileDevice() {
    QFETCH(int, hz);
    QFETCH(int, ms);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("tone.raw"));

    // The device name sends the player's output into the file as raw samples, which readSamples
    // then parses.
    AlsaTonePlayer player(QStringLiteral("file:'%1',raw").arg(out));
    player.play(hz, ms);

    const QList<qint16> samples = readSamples(out);
    // The count must lie within 10% of SampleRate * ms / 1000, so a 200 ms tone should give about
    // a fifth of SampleRate samples.
    const double expectedCount = double(AlsaTonePlayer::SampleRate) * ms / 1000;
    QVERIFY2(samples.size() > 0.9 * expectedCount && samples.size() < 1.1 * expectedCount,
             qPrintable(QStringLiteral("%1 samples").arg(samples.size())));

    const double seconds = double(samples.size()) / AlsaTonePlayer::SampleRate;
    // There are two crossings per period, so 400 crossings over 0.2 s measure 1000 Hz. The 2%
    // bound then accepts 980 to 1020 Hz.
    const double measured = zeroCrossings(samples) / 2.0 / seconds;
    QVERIFY2(qAbs(measured - hz) < hz * 0.02, qPrintable(QStringLiteral("measured %1 Hz").arg(measured)));

    // Loud enough to hear, short of clipping.
    const qint16 peak = *std::max_element(samples.cbegin(), samples.cend());
    // 32767 itself counts as clipped, so the peak must stay strictly below it.
    QVERIFY(peak > 8000 && peak < 32767);
}

void TstTones::missingDeviceIsQuiet_data() {
    QTest::addColumn<QString>("device");
    QTest::newRow("unknown name") << QStringLiteral("qv_no_such_pcm");
    QTest::newRow("card that is not there") << QStringLiteral("hw:7,0");
    QTest::newRow("garbage") << QStringLiteral("file:'");
}

void TstTones::missingDeviceIsQuiet() {
    QFETCH(QString, device);
    AlsaTonePlayer player(device);
    // A device that cannot be opened, whatever name the player was given, must leave stderr empty.
    const QByteArray printed = captureStderr([&] { player.play(1000, 200); });
    QCOMPARE(printed, QByteArray());
}

void TstTones::beepUsesCurrentPlayer() {
    auto recorder = std::make_unique<RecordingTonePlayer>();
    RecordingTonePlayer* tones = recorder.get();
    // setTonePlayer takes the unique_ptr. The raw pointer kept before the move is how the test
    // reads the recorded tones afterwards.
    platform::setTonePlayer(std::move(recorder));

    platform::Beep(1000, 200);
    platform::Beep(2000, 200);
    QCOMPARE(tones->tones(), (QList<RecordingTonePlayer::Tone>{{1000, 200}, {2000, 200}}));
    QCOMPARE(&platform::tonePlayer(), tones);

    // Passing nullptr puts back the player that Beep falls back to: an AlsaTonePlayer on
    // "default".
    platform::setTonePlayer(nullptr);
    auto* alsa = dynamic_cast<AlsaTonePlayer*>(&platform::tonePlayer());
    QVERIFY(alsa);
    QCOMPARE(alsa->device(), QStringLiteral("default"));
}

QTEST_GUILESS_MAIN(TstTones)
#include "tst_tones.moc"
