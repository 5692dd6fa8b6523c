/*
 * Encodes float samples as complete WAV files in memory. pcm8 writes the header and 8-bit samples
 * by hand, while msAdpcm leaves the compression to libsndfile, which reaches a MemoryFile through
 * the five mem callbacks. Both take samples interleaved by channel.
 */
#include "gensounds/wavencode.h"

#include "common/littleendian.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <sndfile.h>

namespace wavencode {
namespace {

// A growable file in memory for libsndfile, which seeks back to fill in the header at close.
struct MemoryFile
{
    QByteArray data;
    sf_count_t pos = 0;
};

sf_count_t memLength(void *user)
{
    return static_cast<MemoryFile *>(user)->data.size();
}

sf_count_t memSeek(sf_count_t offset, int whence, void *user)
{
    auto *f = static_cast<MemoryFile *>(user);
    sf_count_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->data.size() : 0;
    // Positions before the start are clamped to 0; positions past the end are allowed, and
    // memWrite fills the gap with zeros.
    f->pos = std::max<sf_count_t>(0, base + offset);
    return f->pos;
}

sf_count_t memRead(void *ptr, sf_count_t count, void *user)
{
    auto *f = static_cast<MemoryFile *>(user);
    const sf_count_t n = std::clamp<sf_count_t>(f->data.size() - f->pos, 0, count);
    std::copy_n(f->data.constData() + f->pos, n, static_cast<char *>(ptr));
    f->pos += n;
    return n;
}

sf_count_t memWrite(const void *ptr, sf_count_t count, void *user)
{
    auto *f = static_cast<MemoryFile *>(user);
    // Grows only when the write passes the end, so rewriting the header leaves the length alone.
    if (f->pos + count > f->data.size())
        f->data.resize(f->pos + count, '\0');
    std::copy_n(static_cast<const char *>(ptr), count, f->data.data() + f->pos);
    f->pos += count;
    return count;
}

sf_count_t memTell(void *user)
{
    return static_cast<MemoryFile *>(user)->pos;
}

} // namespace

QByteArray pcm8(const std::vector<float> &samples, int rate, int channels)
{
    const quint32 dataSize = quint32(samples.size());
    QByteArray out;
    out.append("RIFF");
    // The RIFF size leaves out its own eight-byte chunk header but counts the pad byte: 441
    // samples give 4 + 24 + 8 + 441 + 1 = 478.
    putLittle32(out, 4 + (8 + 16) + (8 + dataSize + (dataSize & 1)));
    out.append("WAVE");
    out.append("fmt ");
    putLittle32(out, 16);
    putLittle16(out, 1); // PCM
    putLittle16(out, quint16(channels));
    putLittle32(out, quint32(rate));
    putLittle32(out, quint32(rate * channels)); // bytes per second
    putLittle16(out, quint16(channels));        // block align: one byte per sample
    putLittle16(out, 8);
    out.append("data");
    putLittle32(out, dataSize);
    for (float v : samples) {
        // 8-bit WAV samples are unsigned with silence at 128. An input of -1 gives 0, while +1
        // gives 256 and needs the clamp to 255.
        const long q = std::lround(double(v) * 128.0) + 128;
        out.append(char(std::clamp(q, 0L, 255L)));
    }
    if (dataSize & 1)
        out.append('\x80'); // chunks are padded to an even length
    return out;
}

QByteArray msAdpcm(const std::vector<float> &samples, int rate, int channels)
{
    MemoryFile file;
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM;
    SNDFILE *sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sf)
        return {};
    const sf_count_t frameCount = sf_count_t(samples.size()) / channels;
    const bool complete = sf_writef_float(sf, samples.data(), frameCount) == frameCount;
    // Closing flushes the last block and completes the header, so the data must not be taken
    // before this call.
    sf_close(sf);
    return complete ? file.data : QByteArray();
}

} // namespace wavencode
