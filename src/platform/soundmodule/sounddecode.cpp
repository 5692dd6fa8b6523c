/*
 * Turns a sound file in memory into interleaved 16-bit samples and fits them to an output format.
 * decodeSound() lets libsndfile read the bytes through the view callbacks, which share one read
 * position; convertSound() changes the rate and channel count; encodeSamples() writes the bytes a
 * stream takes. Failure travels from step to step as an invalid sound or an empty array.
 */
#include "platform/soundmodule/sounddecode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sndfile.h>

namespace {

// A read-only view of a byte array as a file for libsndfile.
struct MemoryView
{
    // Held by reference, so the array must outlive the view.
    const QByteArray &data;
    sf_count_t pos = 0;
};

sf_count_t viewLength(void *user)
{
    return static_cast<MemoryView *>(user)->data.size();
}

sf_count_t viewSeek(sf_count_t offset, int whence, void *user)
{
    auto *v = static_cast<MemoryView *>(user);
    const sf_count_t base = whence == SEEK_CUR ? v->pos : whence == SEEK_END ? v->data.size() : 0;
    const sf_count_t pos = base + offset;
    // The end itself is a valid position: in 100 bytes, SEEK_END with offset 0 gives 100, while
    // offset 1 is refused and moves nothing.
    if (pos < 0 || pos > v->data.size())
        return -1;
    v->pos = pos;
    return pos;
}

sf_count_t viewRead(void *ptr, sf_count_t count, void *user)
{
    auto *v = static_cast<MemoryView *>(user);
    // With 100 bytes left, a request for 512 gives 100; at the end it gives 0, which libsndfile
    // takes as end of file.
    const sf_count_t n = std::clamp<sf_count_t>(v->data.size() - v->pos, 0, count);
    std::memcpy(ptr, v->data.constData() + v->pos, size_t(n));
    v->pos += n;
    return n;
}

sf_count_t viewWrite(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t viewTell(void *user)
{
    return static_cast<MemoryView *>(user)->pos;
}

// Sounds longer than this are not effects; refusing them keeps a corrupt header from making the
// player allocate without bound.
constexpr sf_count_t kMaxFrames = sf_count_t(60) * 192000;

} // namespace

DecodedSound decodeSound(const QByteArray &bytes)
{
    MemoryView view{bytes};
    SF_VIRTUAL_IO io{viewLength, viewSeek, viewRead, viewWrite, viewTell};
    SF_INFO info{};
    SNDFILE *sf = sf_open_virtual(&io, SFM_READ, &info, &view);
    if (!sf)
        return {};
    DecodedSound sound;
    // The limit counts frames, whatever the rate: 11,520,000 frames last 60 s at 192 kHz but about
    // 261 s at 44.1 kHz.
    if (info.channels > 0 && info.samplerate > 0 && info.frames > 0 && info.frames <= kMaxFrames) {
        sound.samples.resize(size_t(info.frames) * size_t(info.channels));
        const sf_count_t read = sf_readf_short(sf, sound.samples.data(), info.frames);
        // The header may promise more frames than can be read; the surplus would play as silence.
        // The count is in frames, so 1000 stereo frames keep 2000 samples.
        sound.samples.resize(size_t(std::max<sf_count_t>(read, 0)) * size_t(info.channels));
        sound.rate = info.samplerate;
        sound.channels = info.channels;
    }
    sf_close(sf);
    return sound.isValid() ? sound : DecodedSound{};
}

DecodedSound convertSound(const DecodedSound &sound, int rate, int channels)
{
    if (!sound.isValid() || rate <= 0 || channels <= 0)
        return {};
    if (sound.rate == rate && sound.channels == channels)
        return sound;
    const qsizetype inFrames = sound.frames();
    // 100 frames taken from 22050 to 44100 Hz become 200. A sound so short that it rounds to 0
    // still gets one frame.
    const qsizetype outFrames =
        std::max<qsizetype>(1, qsizetype(std::llround(double(inFrames) * rate / sound.rate)));
    DecodedSound out{rate, channels, std::vector<qint16>(size_t(outFrames) * size_t(channels))};
    const double step = double(sound.rate) / rate;
    const auto in = [&](qsizetype frame, int ch) {
        return double(sound.samples[size_t(frame * sound.channels + ch)]);
    };
    for (qsizetype f = 0; f < outFrames; ++f) {
        const double pos = f * step;
        // With step 0.5, output frame 3 falls at 1.5, halfway between input frames 1 and 2. Past
        // the last input frame both indexes stay on it, so its value is held.
        const qsizetype i0 = std::min<qsizetype>(qsizetype(pos), inFrames - 1);
        const qsizetype i1 = std::min<qsizetype>(i0 + 1, inFrames - 1);
        const double frac = pos - double(i0);
        for (int ch = 0; ch < channels; ++ch) {
            double value = 0;
            if (channels == sound.channels) {
                value = in(i0, ch) * (1 - frac) + in(i1, ch) * frac;
            } else if (channels < sound.channels && channels == 1) {
                for (int c = 0; c < sound.channels; ++c)
                    value += in(i0, c) * (1 - frac) + in(i1, c) * frac;
                value /= sound.channels;
            } else {
                // More output channels than input: spread the input channels over them in turn.
                const int c = ch % sound.channels;
                value = in(i0, c) * (1 - frac) + in(i1, c) * frac;
            }
            out.samples[size_t(f * channels + ch)] =
                qint16(std::clamp(std::lround(value), -32768L, 32767L));
        }
    }
    return out;
}

QByteArray encodeSamples(const DecodedSound &sound, QAudioFormat::SampleFormat format)
{
    QByteArray out;
    switch (format) {
    case QAudioFormat::Int16:
        out.resize(qsizetype(sound.samples.size() * sizeof(qint16)));
        std::memcpy(out.data(), sound.samples.data(), size_t(out.size()));
        break;
    case QAudioFormat::UInt8:
        out.reserve(qsizetype(sound.samples.size()));
        // Unsigned 8-bit samples rest at 128: -32768 becomes 0, 0 becomes 128 and 32767 becomes
        // 255.
        for (qint16 s : sound.samples)
            out.append(char((s >> 8) + 128));
        break;
    case QAudioFormat::Int32:
        out.resize(qsizetype(sound.samples.size() * sizeof(qint32)));
        for (size_t i = 0; i < sound.samples.size(); ++i) {
            // The sample fills the upper 16 bits; -32768 gives exactly the smallest qint32, so
            // nothing overflows.
            const qint32 v = qint32(sound.samples[i]) * 65536;
            std::memcpy(out.data() + i * sizeof v, &v, sizeof v);
        }
        break;
    case QAudioFormat::Float:
        out.resize(qsizetype(sound.samples.size() * sizeof(float)));
        for (size_t i = 0; i < sound.samples.size(); ++i) {
            const float v = float(sound.samples[i]) / 32768.0f;
            std::memcpy(out.data() + i * sizeof v, &v, sizeof v);
        }
        break;
    // The result stays empty, which SoundStreamer::play() settles as Undecodable.
    case QAudioFormat::Unknown:
    case QAudioFormat::NSampleFormats:
        break;
    }
    return out;
}
