/*
 * Writes a one-picture GIF in memory. encodeGif copies the pixels into a flat index array,
 * checking each against the colour table, then writes the header, the padded colour table, an
 * optional transparency block and the image descriptor. gifLzwCompress turns the indices into
 * codes of growing width, BitPacker joins those into bytes, and encodeGif cuts the result into
 * length-prefixed blocks. The colour count decides the table size, and through it the code size
 * the compressor starts from.
 */
#include "gifwriter.h"

#include <QHash>

#include <algorithm>

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableLimit = 1 << kMaxCodeBits;

// Packs variable-width codes least significant bit first, as GIF wants them.
class BitPacker
{
public:
    // The code must fit in width bits, or it would spill into the next one. At most 7 bits are
    // left over from earlier calls, so with 12-bit codes the buffer holds no more than 19 of its
    // 32 bits.
    void put(int code, int width)
    {
        m_buffer |= quint32(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_out.append(char(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish()
    {
        // The last partial byte is filled up with zero bits.
        if (m_bits > 0)
            m_out.append(char(m_buffer & 0xFF));
        m_buffer = 0;
        m_bits = 0;
        return m_out;
    }

private:
    QByteArray m_out;
    quint32 m_buffer = 0;
    int m_bits = 0;
};

void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

int bitsForColours(int count)
{
    // Smallest table that holds the colours, at least two entries: 2 colours give 1 bit, 5 give 3,
    // 256 give 8.
    int bits = 1;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

} // namespace

QByteArray gifLzwCompress(const QByteArray &indices, int minCodeSize)
{
    // Indices must lie below clearCode, or they would be read as control codes. With minCodeSize 2
    // the indices are 0 to 3, clear is 4, end is 5 and the first string gets code 6. The indices 1
    // 1 1 come out as 4, 1, 6, 5, each 3 bits wide.
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    BitPacker packer;
    // A string in the table is known by its prefix code and its last index.
    QHash<quint32, int> table;
    int nextCode = endCode + 1;
    int width = minCodeSize + 1;
    const auto reset = [&] {
        table.clear();
        nextCode = endCode + 1;
        width = minCodeSize + 1;
    };

    packer.put(clearCode, width);
    if (indices.isEmpty()) {
        packer.put(endCode, width);
        return packer.finish();
    }
    int current = quint8(indices.at(0));
    for (qsizetype i = 1; i < indices.size(); ++i) {
        const int next = quint8(indices.at(i));
        // Codes stay below 4096, so prefix and index take 20 bits and no two pairs share a key.
        const quint32 key = (quint32(current) << 8) | quint32(next);
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            current = found.value();
            continue;
        }
        packer.put(current, width);
        table.insert(key, nextCode++);
        if (nextCode > (1 << width) && width < kMaxCodeBits)
            ++width;
        // The decoder has just filled its table too; start both afresh before it would overflow.
        if (nextCode >= kTableLimit) {
            // The clear code still goes out at the old width, so it has to be written before the
            // reset.
            packer.put(clearCode, width);
            reset();
        }
        current = next;
    }
    // A string is written when it cannot be extended, so the last match is still pending after the
    // loop.
    packer.put(current, width);
    packer.put(endCode, width);
    return packer.finish();
}

QByteArray encodeGif(const QImage &image)
{
    if (image.format() != QImage::Format_Indexed8 || image.isNull())
        return {};
    if (image.width() > 0xFFFF || image.height() > 0xFFFF)
        return {};
    const QList<QRgb> colours = image.colorTable();
    if (colours.isEmpty() || colours.size() > 256)
        return {};

    QByteArray indices;
    indices.reserve(qsizetype(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // This also keeps each index below the compressor's clear code.
            if (line[x] >= colours.size())
                return {};
            indices.append(char(line[x]));
        }
    }

    const int tableBits = bitsForColours(int(colours.size()));
    const auto transparent =
        std::find_if(colours.begin(), colours.end(), [](QRgb c) { return qAlpha(c) == 0; });

    QByteArray out("GIF89a");
    putWord(out, image.width());
    putWord(out, image.height());
    // Global colour table present, 8 bits of colour resolution, table of 2^tableBits entries.
    out.append(char(0x80 | 0x70 | (tableBits - 1)));
    out.append(char(0)); // background colour index
    out.append(char(0)); // no pixel aspect ratio
    for (int i = 0; i < (1 << tableBits); ++i) {
        // The file's table size is a power of two, so 5 colours are followed by 3 black entries.
        const QRgb c = i < colours.size() ? colours.at(i) : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }

    if (transparent != colours.end()) {
        out.append("\x21\xF9\x04", 3); // graphic control extension, 4 bytes follow
        out.append(char(0x01));        // no disposal given, transparent index present
        putWord(out, 0);               // no delay
        out.append(char(transparent - colours.begin()));
        out.append(char(0));
    }

    out.append(char(0x2C)); // image descriptor
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, image.width());
    putWord(out, image.height());
    out.append(char(0)); // no local table, not interlaced

    // GIF starts at code size 2 even for a two-colour table.
    const int minCodeSize = std::max(2, tableBits);
    out.append(char(minCodeSize));
    const QByteArray data = gifLzwCompress(indices, minCodeSize);
    // Each block starts with its length in one byte: 600 bytes become blocks of 255, 255 and 90. A
    // length of zero ends the data.
    for (qsizetype pos = 0; pos < data.size(); pos += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - pos);
        out.append(char(n));
        out.append(data.constData() + pos, n);
    }
    out.append(char(0));    // block terminator
    out.append(char(0x3B)); // trailer
    return out;
}
