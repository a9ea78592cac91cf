#pragma once
// Tones of a given pitch and length, played on the sound card the way Windows' Beep did: the caller waits
// while the tone sounds. A machine without a sound device stays silent and does not wait.
#include <QList>
#include <QString>
#include <memory>

namespace platform {

class TonePlayer {
public:
    virtual ~TonePlayer() = default;
    // Plays one tone; returns when it has sounded (or at once when it cannot sound).
    virtual void play(int frequencyHz, int durationMs) = 0;
};

// Plays through an ALSA PCM: "default", a card name, or any PCM definition such as "file:'/tmp/t.raw',raw".
class AlsaTonePlayer : public TonePlayer {
public:
    static constexpr int SampleRate = 44100;

    explicit AlsaTonePlayer(QString device = QStringLiteral("default"));
    const QString& device() const { return m_device; }
    void play(int frequencyHz, int durationMs) override;

private:
    QString m_device;
};

// Test double: remembers each tone in order and returns at once.
class RecordingTonePlayer : public TonePlayer {
public:
    struct Tone {
        int frequencyHz = 0;
        int durationMs = 0;
        bool operator==(const Tone&) const = default;
    };
    void play(int frequencyHz, int durationMs) override { m_tones.append({frequencyHz, durationMs}); }
    const QList<Tone>& tones() const { return m_tones; }
    QList<int> frequencies() const;
    void clear() { m_tones.clear(); }

private:
    QList<Tone> m_tones;
};

// The process-wide player; nullptr puts the ALSA "default" player back.
void setTonePlayer(std::unique_ptr<TonePlayer> player);
TonePlayer& tonePlayer();

void Beep(int frequencyHz, int durationMs);

} // namespace platform
