#include "platform/Tones.h"

#include <alsa/asoundlib.h>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

namespace platform {

namespace {

// ALSA prints to stderr on every failed open; a station without a sound card must stay quiet.
void silentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(silentAlsaErrors); });
}

std::vector<int16_t> sineWave(int frequencyHz, int durationMs) {
    const auto count = static_cast<size_t>(int64_t(AlsaTonePlayer::SampleRate) * durationMs / 1000);
    std::vector<int16_t> samples(count);
    const double amplitude = 0.4 * 32767;
    const double step = 2 * std::numbers::pi * frequencyHz / AlsaTonePlayer::SampleRate;
    // A few milliseconds of fade at both ends keep the speaker from clicking.
    const size_t fade = std::min<size_t>(AlsaTonePlayer::SampleRate / 200, count / 2);
    for (size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        if (i < fade)
            gain = double(i) / fade;
        else if (count - i <= fade)
            gain = double(count - i - 1) / fade;
        samples[i] = static_cast<int16_t>(std::lround(amplitude * gain * std::sin(step * double(i))));
    }
    return samples;
}

std::unique_ptr<TonePlayer>& currentPlayer() {
    static std::unique_ptr<TonePlayer> player;
    return player;
}

} // namespace

AlsaTonePlayer::AlsaTonePlayer(QString device) : m_device(std::move(device)) {}

void AlsaTonePlayer::play(int frequencyHz, int durationMs) {
    if (frequencyHz <= 0 || durationMs <= 0)
        return;
    silenceAlsa();

    snd_pcm_t* pcm = nullptr;
    // Opened non-blocking so a busy device cannot hang the station, then switched to blocking writes so
    // that the call lasts as long as the tone.
    if (snd_pcm_open(&pcm, m_device.toUtf8().constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return;
    const std::unique_ptr<snd_pcm_t, int (*)(snd_pcm_t*)> closer(pcm, snd_pcm_close);
    if (snd_pcm_nonblock(pcm, 0) < 0)
        return;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate, 1,
                           50000) < 0)
        return;

    const std::vector<int16_t> samples = sineWave(frequencyHz, durationMs);
    size_t done = 0;
    int stalls = 0;
    while (done < samples.size()) {
        snd_pcm_sframes_t n = snd_pcm_writei(pcm, samples.data() + done, samples.size() - done);
        if (n < 0)
            n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
        if (n < 0 || (n == 0 && ++stalls > 100))
            return;
        done += static_cast<size_t>(n);
    }
    snd_pcm_drain(pcm);
}

QList<int> RecordingTonePlayer::frequencies() const {
    QList<int> result;
    for (const Tone& t : m_tones)
        result.append(t.frequencyHz);
    return result;
}

void setTonePlayer(std::unique_ptr<TonePlayer> player) {
    currentPlayer() = std::move(player);
}

TonePlayer& tonePlayer() {
    auto& player = currentPlayer();
    if (!player)
        player = std::make_unique<AlsaTonePlayer>();
    return *player;
}

void Beep(int frequencyHz, int durationMs) {
    tonePlayer().play(frequencyHz, durationMs);
}

} // namespace platform
