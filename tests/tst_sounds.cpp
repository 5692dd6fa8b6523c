// The seven sound effects compiled into the program: the exact WAV format of each, that they
// decode, that they are soft and start and end in silence, and that the generator writing them is
// deterministic.
#include "base/resources.h"
#include "common/littleendian.h"
#include "gensounds/sounds.h"
#include "gensounds/wavencode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <optional>
#include <sndfile.h>

namespace {

// What a RIFF WAVE file says about itself, read chunk by chunk.
struct WavInfo
{
    quint16 formatTag = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
    // Empty for a fmt chunk of exactly 16 bytes. For the ADPCM sound it starts with the cbSize
    // field.
    QByteArray fmtExtra; // what follows the 16 bytes every fmt chunk has
    quint32 dataLength = 0;
    // Empty when there is no fact chunk of at least 4 bytes, which header() accepts for PCM but
    // not for ADPCM.
    std::optional<quint32> factFrames;
};

constexpr auto u16 = little16;
constexpr auto u32 = little32;

// Parses the chunk structure; on a structural fault fills `fault` and returns nothing.
std::optional<WavInfo> parseWav(const QByteArray &b, QString *fault)
{
    // The length test comes first, so that the size field at offset 4 is known to exist before it
    // is read.
    if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE") {
        *fault = QStringLiteral("no RIFF WAVE header");
        return std::nullopt;
    }
    // The RIFF size leaves out the 8 bytes of "RIFF" and of the size field itself: a file of 48
    // bytes must say 40.
    if (u32(b, 4) != quint32(b.size() - 8)) {
        *fault = QStringLiteral("RIFF size %1 for a file of %2 bytes").arg(u32(b, 4)).arg(b.size());
        return std::nullopt;
    }
    WavInfo info;
    bool haveFmt = false, haveData = false;
    qsizetype pos = 12;
    // Each round moves on by at least the 8 bytes of a chunk header, so the loop ends even with
    // chunks of size 0. Chunks with other names are skipped.
    while (pos < b.size()) {
        if (pos + 8 > b.size()) {
            *fault = QStringLiteral("chunk header cut off at %1").arg(pos);
            return std::nullopt;
        }
        const QByteArray id = b.mid(pos, 4);
        const quint32 size = u32(b, pos + 4);
        const qsizetype body = pos + 8;
        // Chunks start at even offsets, so an odd size is followed by a pad byte that the size
        // does not count: a body at 44 with size 3 puts the next chunk at 48.
        const qsizetype next = body + qsizetype(size) + qsizetype(size & 1);
        // Checked before the body is read, so the field reads below stay inside the file.
        if (next > b.size()) {
            *fault = QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
            return std::nullopt;
        }
        if (id == "fmt ") {
            // The six fixed fields take 16 bytes, and size - 16 below is unsigned and would wrap
            // for a shorter chunk.
            if (size < 16) {
                *fault = QStringLiteral("fmt chunk too short");
                return std::nullopt;
            }
            info.formatTag = u16(b, body);
            info.channels = u16(b, body + 2);
            info.rate = u32(b, body + 4);
            info.byteRate = u32(b, body + 8);
            info.blockAlign = u16(b, body + 12);
            info.bits = u16(b, body + 14);
            info.fmtExtra = b.mid(body + 16, size - 16);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) {
                *fault = QStringLiteral("data chunk before the fmt chunk");
                return std::nullopt;
            }
            info.dataLength = size;
            haveData = true;
        } else if (id == "fact" && size >= 4) {
            info.factFrames = u32(b, body);
        }
        pos = next;
    }
    // Also catches a file that ends right after the 12-byte header, where the loop does not run at
    // all.
    if (!haveFmt || !haveData) {
        *fault = QStringLiteral("fmt or data chunk missing");
        return std::nullopt;
    }
    return info;
}

// A resource that cannot be opened gives an empty array, the same as an empty one.
// unknownIdsHaveNoSound() relies on that, and header() tests for it.
QByteArray resource(int id)
{
    QFile file(QStringLiteral(":/wav/%1.wav").arg(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Decodes a sound file through libsndfile from a file on disk, as floats in -1..1.
struct Decoded
{
    // libsndfile wants the format field to be zero before it opens a file for reading, hence the
    // braces.
    SF_INFO info{};
    // Interleaved: channel c of frame f is at f * channels + c.
    std::vector<float> samples;
};

std::optional<Decoded> decodeFile(const QByteArray &bytes)
{
    // The folder and the file in it are removed when this function returns, after the samples have
    // been copied out.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sound.wav"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return std::nullopt;
    // Closing writes out what QFile still buffers; libsndfile opens the file by its path and would
    // otherwise miss it.
    file.close();
    Decoded d;
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &d.info);
    if (!sf)
        return std::nullopt;
    d.samples.resize(size_t(d.info.frames * d.info.channels));
    // sf_readf_float counts frames, not single samples, so a stereo sound fills two floats per
    // frame. The buffer is sized to match.
    const sf_count_t read = sf_readf_float(sf, d.samples.data(), d.info.frames);
    // Closed before the count is checked, so the handle is released on the failing path too.
    sf_close(sf);
    if (read != d.info.frames)
        return std::nullopt;
    return d;
}

// Zero crossings per second of channel 0 between two times: a measure of pitch, or of where the
// energy of a noise lies.
double crossingRate(const Decoded &d, double from, double to)
{
    const int ch = d.info.channels;
    const auto first = sf_count_t(from * d.info.samplerate);
    const auto last = std::min<sf_count_t>(sf_count_t(to * d.info.samplerate), d.info.frames);
    int crossings = 0;
    for (sf_count_t f = first + 1; f < last; ++f) {
        // Zero counts as positive, so a wave that touches zero from above and turns back adds no
        // crossing. Starting at first + 1 keeps f - 1 inside the window.
        if ((d.samples[size_t((f - 1) * ch)] < 0) != (d.samples[size_t(f * ch)] < 0))
            ++crossings;
    }
    return crossings / (to - from);
}

} // namespace

// Checks the sounds from three sides: header() reads the raw bytes with parseWav(), decodes(),
// levels() and pitchDirection() work on what libsndfile makes of them, and the remaining tests
// compare resources with the generator or call it directly.
class TestSounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void header_data();
    void header();
    void decodes_data();
    void decodes();
    void levels_data();
    void levels();
    void pitchDirection_data();
    void pitchDirection();
    void soundsDiffer();
    void generatorDeterministic();
    void writesResourceList();
    void oddLengthPcmIsPadded();
    void unknownIdsHaveNoSound();
};

// QTest runs this once before the test functions, so the resources are set up before resource()
// looks for them.
void TestSounds::initTestCase()
{
    malvoraInitResources();
}

// decodes_data() and levels_data() call this too, so a changed row or column reaches three tests.
void TestSounds::header_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::newRow("101 click, PCM mono 11025 Hz 8-bit") << 101 << 1 << 1 << 11025 << 8;
    QTest::newRow("102 pencil, MS ADPCM stereo 22050 Hz 4-bit") << 102 << 2 << 2 << 22050 << 4;
    QTest::newRow("103 chime down, PCM mono 11025 Hz 8-bit") << 103 << 1 << 1 << 11025 << 8;
    QTest::newRow("104 chime up, PCM mono 11025 Hz 8-bit") << 104 << 1 << 1 << 11025 << 8;
    QTest::newRow("105 plop, PCM mono 22050 Hz 8-bit") << 105 << 1 << 1 << 22050 << 8;
    QTest::newRow("106 opening, PCM mono 11025 Hz 8-bit") << 106 << 1 << 1 << 11025 << 8;
    QTest::newRow("107 sweep, PCM mono 22050 Hz 8-bit") << 107 << 1 << 1 << 22050 << 8;
}

void TestSounds::header()
{
    QFETCH(int, id);
    QFETCH(int, tag);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);

    const QByteArray bytes = resource(id);
    QVERIFY2(!bytes.isEmpty(), "resource missing");
    QString fault;
    const std::optional<WavInfo> info = parseWav(bytes, &fault);
    QVERIFY2(info, qPrintable(fault));
    QCOMPARE(info->formatTag, tag);
    QCOMPARE(info->channels, channels);
    QCOMPARE(info->rate, quint32(rate));
    QCOMPARE(info->bits, bits);
    QVERIFY(info->dataLength > 0);
    // Only whole blocks are allowed, since the frame count below is derived from the number of
    // blocks.
    QCOMPARE(info->dataLength % info->blockAlign, 0u);

    double frames = 0;
    if (tag == 1) {
        // For mono 8-bit sound this is 1 * 8 / 8 = 1 byte, which makes the byte rate equal to the
        // sample rate.
        QCOMPARE(info->blockAlign, channels * bits / 8);
        QCOMPARE(info->byteRate, quint32(rate) * info->blockAlign);
        frames = double(info->dataLength) / info->blockAlign;
    } else {
        // Microsoft ADPCM: cbSize, frames per block, and the seven standard predictor pairs.
        QVERIFY(info->fmtExtra.size() >= 4 + 7 * 4);
        // cbSize does not count its own two bytes: 2 for frames per block, 2 for the number of
        // pairs and 7 * 4 for the pairs make 32.
        QCOMPARE(u16(info->fmtExtra, 0), quint16(32));
        const quint16 perBlock = u16(info->fmtExtra, 2);
        // A block opens with 7 header bytes per channel, which already hold two frames; the rest
        // is 4 bits per sample. In stereo a block of 512 bytes would give (512 - 14) * 8 / 8 + 2 =
        // 500 frames.
        QCOMPARE(int(perBlock), (info->blockAlign - 7 * channels) * 8 / (bits * channels) + 2);
        QCOMPARE(u16(info->fmtExtra, 4), quint16(7));
        const qint16 coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                           {240, 0}, {460, -208}, {392, -232}};
        for (int i = 0; i < 7; ++i) {
            // The coefficients are signed, so the unsigned 16-bit value is cast back before the
            // comparison.
            QCOMPARE(qint16(u16(info->fmtExtra, 6 + 4 * i)), coefficients[i][0]);
            QCOMPARE(qint16(u16(info->fmtExtra, 8 + 4 * i)), coefficients[i][1]);
        }
        // The exact rate is seldom a whole number, so rounding either way is accepted.
        QVERIFY(qAbs(double(info->byteRate) - double(rate) * info->blockAlign / perBlock) < 1.0);
        frames = double(info->dataLength / info->blockAlign) * perBlock;
        QVERIFY2(info->factFrames, "compressed WAV without fact chunk");
        // The last block is stored in full even if the sound ends inside it. The fact chunk holds
        // the true length, which may fall short of the blocks' capacity by less than one block.
        QVERIFY(*info->factFrames <= frames);
        QVERIFY(*info->factFrames > frames - perBlock);
    }
    const double seconds = frames / rate;
    QVERIFY2(seconds >= 0.03 && seconds <= 0.2, qPrintable(QString::number(seconds)));
}

void TestSounds::decodes_data()
{
    header_data();
}

void TestSounds::decodes()
{
    QFETCH(int, id);
    QFETCH(int, tag);
    QFETCH(int, channels);
    QFETCH(int, rate);

    const std::optional<Decoded> d = decodeFile(resource(id));
    QVERIFY2(d, "libsndfile cannot read the sound");
    // The format value combines container and sample encoding, so each is masked out and compared
    // by itself.
    QCOMPARE(d->info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
    QCOMPARE(d->info.format & SF_FORMAT_SUBMASK, tag == 1 ? SF_FORMAT_PCM_U8 : SF_FORMAT_MS_ADPCM);
    QCOMPARE(d->info.channels, channels);
    QCOMPARE(d->info.samplerate, rate);
    const double seconds = double(d->info.frames) / rate;
    QVERIFY2(seconds >= 0.03 && seconds <= 0.2, qPrintable(QString::number(seconds)));
}

void TestSounds::levels_data()
{
    header_data();
}

void TestSounds::levels()
{
    QFETCH(int, id);

    const std::optional<Decoded> d = decodeFile(resource(id));
    QVERIFY(d);
    const int ch = d->info.channels;
    double peak = 0, sum = 0;
    for (float v : d->samples) {
        peak = std::max(peak, double(std::fabs(v)));
        sum += v;
    }
    // Full scale is 0 dB, so the limits of -6 and -24 dB mean peaks of about 0.50 and 0.063. Pure
    // silence gives minus infinity and fails the lower limit, which also keeps an empty sound from
    // reaching the division by its sample count.
    const double peakDb = 20 * std::log10(peak);
    qInfo("sound %d: peak %.1f dBFS", id, peakDb);
    QVERIFY2(peakDb <= -6.0, "too loud");
    QVERIFY2(peakDb >= -24.0, "too faint to hear");
    // An offset would mean the 8-bit samples were written signed, or a thump at start and end.
    QVERIFY(std::fabs(sum / double(d->samples.size())) < 0.01);

    // Starts and ends in silence, with no jump: the first half millisecond is still rising and
    // the last 2 ms hold only the end of the fade.
    const auto edgePeak = [&](sf_count_t from, sf_count_t count) {
        double p = 0;
        for (sf_count_t f = from; f < from + count; ++f) {
            for (int c = 0; c < ch; ++c)
                p = std::max(p, double(std::fabs(d->samples[size_t(f * ch + c)])));
        }
        return p;
    };
    // Half a millisecond is 5 frames at 11025 Hz and 11 at 22050 Hz, by integer division.
    QVERIFY2(edgePeak(0, d->info.samplerate / 2000) < peak * 0.5, "abrupt start");
    const sf_count_t tail = d->info.samplerate / 500;
    QVERIFY2(edgePeak(d->info.frames - tail, tail) < 0.02, "abrupt end");
    for (int c = 0; c < ch; ++c) {
        // One 8-bit step is 1/128, so the first and last frame may be off the middle by one step
        // but not by two.
        QVERIFY(std::fabs(d->samples[size_t(c)]) <= 1.5f / 128);
        QVERIFY(std::fabs(d->samples[size_t((d->info.frames - 1) * ch + c)]) <= 1.5f / 128);
    }
}

// The two windows are in seconds and lie apart, one early and one late in the sound.
void TestSounds::pitchDirection_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("earlyFrom");
    QTest::addColumn<double>("earlyTo");
    QTest::addColumn<double>("lateFrom");
    QTest::addColumn<double>("lateTo");
    QTest::addColumn<bool>("rising");
    QTest::newRow("103 chime goes down (previous lesson)")
        << 103 << 0.01 << 0.06 << 0.10 << 0.15 << false;
    QTest::newRow("104 chime goes up (next lesson)") << 104 << 0.01 << 0.06 << 0.10 << 0.15 << true;
    QTest::newRow("105 plop rises like a bubble") << 105 << 0.003 << 0.015 << 0.04 << 0.07 << true;
    QTest::newRow("106 opening glides up") << 106 << 0.01 << 0.04 << 0.13 << 0.18 << true;
    QTest::newRow("107 sweep moves upwards") << 107 << 0.02 << 0.07 << 0.12 << 0.17 << true;
}

void TestSounds::pitchDirection()
{
    QFETCH(int, id);
    QFETCH(double, earlyFrom);
    QFETCH(double, earlyTo);
    QFETCH(double, lateFrom);
    QFETCH(double, lateTo);
    QFETCH(bool, rising);

    const std::optional<Decoded> d = decodeFile(resource(id));
    QVERIFY(d);
    // The rates must differ by more than 15 per cent: an early rate of 1000 needs a late one above
    // 1150 to count as rising.
    const double early = crossingRate(*d, earlyFrom, earlyTo);
    const double late = crossingRate(*d, lateFrom, lateTo);
    // At least a few per cent apart, so a flat sound does not pass either way.
    if (rising)
        QVERIFY2(late > early * 1.15, qPrintable(QStringLiteral("%1 -> %2").arg(early).arg(late)));
    else
        QVERIFY2(early > late * 1.15, qPrintable(QStringLiteral("%1 -> %2").arg(early).arg(late)));
}

// Compares the 21 pairs of whole files. Two missing resources would both be empty and so fail as
// equal.
void TestSounds::soundsDiffer()
{
    // Seven different actions: no sound may be a copy of another.
    for (int a = 101; a <= 107; ++a) {
        for (int b = a + 1; b <= 107; ++b)
            QVERIFY2(resource(a) != resource(b),
                     qPrintable(QStringLiteral("%1 = %2").arg(a).arg(b)));
    }
}

void TestSounds::generatorDeterministic()
{
    // The program's resources are exactly what the generator makes, on every run.
    for (const gensounds::SoundFormat &f : gensounds::soundFormats()) {
        const QByteArray once = gensounds::makeSound(f.id);
        QVERIFY(!once.isEmpty());
        // Two runs in the same process must agree byte for byte, and the next line ties that
        // result to the compiled-in resource.
        QCOMPARE(gensounds::makeSound(f.id), once);
        QCOMPARE(resource(f.id), once);
    }
}

void TestSounds::writesResourceList()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY2(gensounds::writeSounds(dir.path(), &error), qPrintable(error));
    QFile qrc(dir.filePath(QStringLiteral("sounds.qrc")));
    QVERIFY(qrc.open(QIODevice::ReadOnly));
    const QByteArray list = qrc.readAll();
    QVERIFY(list.contains("<qresource prefix=\"/\">"));
    // Seven entries in total, together with the search for each of the seven names below, rule out
    // duplicates and strangers in the list.
    QCOMPARE(list.count("<file>"), 7);
    for (int id = 101; id <= 107; ++id) {
        const QString name = QStringLiteral("wav/%1.wav").arg(id);
        QVERIFY2(list.contains("<file>" + name.toUtf8() + "</file>"), qPrintable(name));
        QFile wav(dir.filePath(name));
        QVERIFY(wav.open(QIODevice::ReadOnly));
        QCOMPARE(wav.readAll(), resource(id));
    }

    // A folder that cannot be created is an error, not a silent success.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    // An ordinary file now occupies the path, so no folder can be made there, whatever rights the
    // user running the test has.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!gensounds::writeSounds(blocker.fileName(), &error));
    QVERIFY(!error.isEmpty());
}

void TestSounds::oddLengthPcmIsPadded()
{
    // Three samples: the data chunk needs a pad byte, which the RIFF size must count.
    const QByteArray wav = wavencode::pcm8({0.0f, 0.5f, -0.5f}, 8000, 1);
    QString fault;
    const std::optional<WavInfo> info = parseWav(wav, &fault);
    QVERIFY2(info, qPrintable(fault));
    QCOMPARE(info->dataLength, 3u);
    // The headers take 12 + 8 + 16 + 8 = 44 bytes, then come three samples and the pad byte.
    QCOMPARE(wav.size(), 44 + 3 + 1);
    // Unsigned 8-bit sound has its middle at 128: 0 gives 128, 0.5 gives 128 + 64 = 192 and -0.5
    // gives 128 - 64 = 64.
    QCOMPARE(quint8(wav.at(44)), quint8(128));
    QCOMPARE(quint8(wav.at(45)), quint8(192));
    QCOMPARE(quint8(wav.at(46)), quint8(64));
    const std::optional<Decoded> d = decodeFile(wav);
    QVERIFY(d);
    // The pad byte must not be decoded as a fourth sample.
    QCOMPARE(d->info.frames, sf_count_t(3));
}

// 100 and 108 are the direct neighbours of the valid ids 101 to 107, so a range that is off by one
// at either end is noticed.
void TestSounds::unknownIdsHaveNoSound()
{
    QVERIFY(gensounds::makeSound(100).isEmpty());
    QVERIFY(gensounds::makeSound(108).isEmpty());
    QVERIFY(gensounds::synthesize(0).empty());
    QVERIFY(resource(100).isEmpty());
    QVERIFY(resource(108).isEmpty());
}

QTEST_GUILESS_MAIN(TestSounds)
#include "tst_sounds.moc"
