// PlayWAV and the sound player with no sound device: how a missing resource is reported and what
// the handler's answer does to SoundBuffer, that a known sound fills SoundBuffer with its resource,
// that playing without a device is silent and quick, and the player's decoding and conversion.
#include "app/allgemein.h"
#include "app/playwav.h"
#include "base/procedure.h"
#include "base/resources.h"
#include "common/littleendian.h"
#include "nosoundserver.h"
#include "platform/soundmodule/soundplayer.h"
#include "reportrecorder.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

using Report = ReportRecorder::Report;

// Reads a sound straight from the program's resources, without PlayWAV, so that tests have
// something independent to compare with. An id without a file gives an empty array, not a failure,
// so a caller that compares with the result must first make sure it isn't empty.
QByteArray resource(int id)
{
    QFile file(QStringLiteral(":/wav/%1.wav").arg(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 16-bit PCM WAV of the given frames, interleaved.
QByteArray pcm16Wav(const std::vector<qint16> &samples, int rate, int channels)
{
    QByteArray out;
    const auto put16 = [&](quint16 v) { putLittle16(out, v); };
    const auto put32 = [&](quint32 v) { putLittle32(out, v); };
    // Counts single samples, not frames, so two bytes each gives the size of the data for any
    // number of channels.
    const quint32 data = quint32(samples.size() * 2);
    out.append("RIFF");
    // The RIFF size leaves out its own eight bytes of tag and length: 4 for WAVE, 24 for the
    // format chunk and 8 for the data header make 36. Four samples give 8 bytes of data, a size
    // field of 44 and a file of 52 bytes.
    put32(36 + data);
    out.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(quint16(channels));
    put32(quint32(rate));
    put32(quint32(rate * channels * 2));
    put16(quint16(channels * 2));
    put16(16);
    out.append("data");
    put32(data);
    for (qint16 s : samples)
        put16(quint16(s));
    return out;
}

} // namespace

// The tests share Allgemein::SoundBuffer and the one player behind soundPlayer(), both of which
// outlive a single test. init() therefore resets the buffer and the recorder before each data row,
// and cleanup() stops the player after it.
class TestPlayWav : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void unknownIdReported_data();
    void unknownIdReported();
    void knownIdFillsSoundBuffer_data();
    void knownIdFillsSoundBuffer();
    void everyCallReplacesSoundBuffer();
    void noDeviceIsSilentAndQuick();

    void decodesEveryResource_data();
    void decodesEveryResource();
    void rejectsUndecodableBytes_data();
    void rejectsUndecodableBytes();
    void convertsRateAndChannels();
    void encodesSampleFormats();

private:
    ReportRecorder m_recorder;
};

void TestPlayWav::initTestCase()
{
    // Comes before any _data slot runs; rejectsUndecodableBytes_data() already reads a resource to
    // build its rows.
    malvoraInitResources();
}

void TestPlayWav::init()
{
    m_recorder.clear();
    // A report that a test didn't plan for is answered with Cancel, so it ends the call instead of
    // retrying for ever.
    m_recorder.answerWith(Answer::Cancel);
    Allgemein::SoundBuffer.clear();
}

void TestPlayWav::cleanup()
{
    soundPlayer().stop();
}

// The answers are button indexes: 0 retries, 1 ignores, 2 leaves and 3 ends the program. Each
// retry meets the same missing resource and reports again, so {0, 0, 2} gives three reports. Only
// the rows that reach an ignore play the old buffer.
void TestPlayWav::unknownIdReported_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<qint16>>("answers");
    QTest::addColumn<int>("reports");
    QTest::addColumn<bool>("playsOldBuffer");
    QTest::addColumn<int>("ends");
    QTest::newRow("100, just below the sounds, leave")
        << 100 << QList<qint16>{2} << 1 << false << 0;
    QTest::newRow("108, just above the sounds, leave")
        << 108 << QList<qint16>{2} << 1 << false << 0;
    QTest::newRow("0, leave") << 0 << QList<qint16>{2} << 1 << false << 0;
    QTest::newRow("108, ignore: plays what SoundBuffer held")
        << 108 << QList<qint16>{1} << 1 << true << 0;
    QTest::newRow("108, retry twice, then leave")
        << 108 << QList<qint16>{0, 0, 2} << 3 << false << 0;
    QTest::newRow("108, retry, then ignore") << 108 << QList<qint16>{0, 1} << 2 << true << 0;
    QTest::newRow("108, end the program") << 108 << QList<qint16>{3} << 1 << false << 1;
    QTest::newRow("108, an unknown answer acts as leave")
        << 108 << QList<qint16>{7} << 1 << false << 0;
}

void TestPlayWav::unknownIdReported()
{
    QFETCH(int, id);
    QFETCH(QList<qint16>, answers);
    QFETCH(int, reports);
    QFETCH(bool, playsOldBuffer);
    QFETCH(int, ends);

    // A valid sound played first leaves the player's outcome at "no device"; what SoundBuffer
    // held before is not a sound, so the outcome shows whether the play statement ran.
    QCOMPARE(soundPlayer().play(resource(101)), SoundPlayer::Outcome::Pending);
    // play() only returned Pending; the outcome settles later, so this waits with the event loop
    // running. It must be settled before PlayWAV is called, or a late "no device" could be taken
    // for that call's result.
    QTRY_COMPARE(soundPlayer().lastOutcome(), SoundPlayer::Outcome::NoDevice);
    const QByteArray before = "left over from the last sound";
    Allgemein::SoundBuffer = before;
    // Handed out in turn by button index; Cancel once they run out.
    QList<Answer> given;
    for (qint16 index : answers)
        given << answerFromIndex(index);
    m_recorder.answerWith(given << Answer::Cancel);

    Allgemein::PlayWAV(id);

    QCOMPARE(m_recorder.reports().size(), reports);
    for (const Report &r : m_recorder.reports()) {
        QCOMPARE(r.module, QStringLiteral("Allgemein"));
        QCOMPARE(r.procedure, QStringLiteral("PlayWAV"));
        QCOMPARE(r.number, 326);
        QCOMPARE(r.description, Failure::resourceNotFound().description);
        QCOMPARE(r.line, 10);
    }
    // A failed load leaves SoundBuffer alone whatever the answer, which is why ignoring the error
    // goes on to play the old bytes.
    QCOMPARE(Allgemein::SoundBuffer, before);
    QCOMPARE(m_recorder.ends(), ends);
    // No waiting is needed here: bytes that can't be decoded are turned down within play() itself.
    // Where the play statement was skipped, the outcome is still the one from sound 101.
    QCOMPARE(soundPlayer().lastOutcome(),
             playsOldBuffer ? SoundPlayer::Outcome::Undecodable : SoundPlayer::Outcome::NoDevice);
}

void TestPlayWav::knownIdFillsSoundBuffer_data()
{
    QTest::addColumn<int>("id");
    for (int id = 101; id <= 107; ++id)
        QTest::addRow("%d", id) << id;
}

void TestPlayWav::knownIdFillsSoundBuffer()
{
    QFETCH(int, id);
    const QByteArray expected = resource(id);
    // Without this, a missing resource would give an empty expectation that an empty SoundBuffer
    // could match.
    QVERIFY(expected.startsWith("RIFF"));
    Allgemein::PlayWAV(id);
    QVERIFY(m_recorder.reports().isEmpty());
    QCOMPARE(Allgemein::SoundBuffer, expected);
    QTRY_COMPARE(soundPlayer().lastOutcome(), SoundPlayer::Outcome::NoDevice);
}

void TestPlayWav::everyCallReplacesSoundBuffer()
{
    Allgemein::PlayWAV(101);
    // No event loop runs between the two calls, so the second comes without waiting for the first
    // sound's outcome.
    Allgemein::PlayWAV(107);
    QCOMPARE(Allgemein::SoundBuffer, resource(107));
    // The clear button's pair: 101 then 107 at once, the second wins.
    Allgemein::PlayWAV(102);
    QCOMPARE(Allgemein::SoundBuffer, resource(102));
    QVERIFY(m_recorder.reports().isEmpty());
}

void TestPlayWav::noDeviceIsSilentAndQuick()
{
    // main() pointed the sound server at nothing, so there is no output device.
    QVERIFY(QMediaDevices::defaultAudioOutput().isNull());
    QElapsedTimer timer;
    timer.start();
    for (int id = 101; id <= 107; ++id)
        Allgemein::PlayWAV(id);
    // The limit covers all seven calls together, so PlayWAV may not wait for a device or for a
    // sound to finish.
    QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(m_recorder.reports().isEmpty());
    QTRY_COMPARE(soundPlayer().lastOutcome(), SoundPlayer::Outcome::NoDevice);
    QVERIFY(!soundPlayer().isPlaying());
    // Lets the event loop run a little longer, so that a playback starting late would show up in
    // the second check.
    QTest::qWait(50);
    QVERIFY(!soundPlayer().isPlaying());
}

void TestPlayWav::decodesEveryResource_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("101") << 101 << 11025 << 1;
    QTest::newRow("102, compressed stereo") << 102 << 22050 << 2;
    QTest::newRow("103") << 103 << 11025 << 1;
    QTest::newRow("104") << 104 << 11025 << 1;
    QTest::newRow("105") << 105 << 22050 << 1;
    QTest::newRow("106") << 106 << 11025 << 1;
    QTest::newRow("107") << 107 << 22050 << 1;
}

void TestPlayWav::decodesEveryResource()
{
    QFETCH(int, id);
    QFETCH(int, rate);
    QFETCH(int, channels);
    const DecodedSound sound = decodeSound(resource(id));
    QVERIFY(sound.isValid());
    QCOMPARE(sound.rate, rate);
    QCOMPARE(sound.channels, channels);
    // A frame holds one sample per channel, so the length doesn't depend on the channel count. At
    // 11025 Hz the limits allow about 331 to 2205 frames.
    const double seconds = double(sound.frames()) / rate;
    QVERIFY(seconds >= 0.03 && seconds <= 0.2);
    int peak = 0;
    for (qint16 s : sound.samples)
        peak = std::max(peak, std::abs(int(s)));
    // Soft but not silent: between -24 and -6 dBFS.
    QVERIFY2(peak > 2000 && peak < 16500, qPrintable(QString::number(peak)));
}

void TestPlayWav::rejectsUndecodableBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = resource(101);
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("text") << QByteArray("this is not a sound at all, just some words");
    // 36 bytes are the 12 of the RIFF header plus a format chunk with a 16-byte body, which ends
    // just before the data chunk's header.
    QTest::newRow("header only, no data chunk") << good.left(36);
    QByteArray badFormat = good;
    // The format tag is at offset 20, after the 12-byte RIFF header and the format chunk's 8-byte
    // header; the channel count follows at 22. Calling data() detaches the copy, so `good` stays
    // intact for the next row.
    qToLittleEndian<quint16>(0x1234, badFormat.data() + 20);
    QTest::newRow("unknown format tag") << badFormat;
    QByteArray noChannels = good;
    qToLittleEndian<quint16>(0, noChannels.data() + 22);
    QTest::newRow("zero channels") << noChannels;
}

void TestPlayWav::rejectsUndecodableBytes()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!decodeSound(bytes).isValid());
    // The refusal is the return value itself, not a Pending that settles later.
    QCOMPARE(soundPlayer().play(bytes), SoundPlayer::Outcome::Undecodable);
    QVERIFY(!soundPlayer().isPlaying());
}

void TestPlayWav::convertsRateAndChannels()
{
    // 8 frames of a mono ramp at 8000 Hz.
    const DecodedSound mono{8000, 1, {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000}};
    const DecodedSound same = convertSound(mono, 8000, 1);
    QCOMPARE(same.samples, mono.samples);

    const DecodedSound up = convertSound(mono, 16000, 2);
    QCOMPARE(up.rate, 16000);
    QCOMPARE(up.channels, 2);
    QCOMPARE(up.frames(), 16);
    // A mono source has to reach both output channels with the same value.
    for (qsizetype f = 0; f < up.frames(); ++f)
        QCOMPARE(up.samples[size_t(2 * f)], up.samples[size_t(2 * f + 1)]);
    QCOMPARE(up.samples[2], qint16(500)); // halfway between the first two frames
    QCOMPARE(up.samples[4], qint16(1000));

    const DecodedSound stereo{8000, 2, {1000, -1000, 3000, 1000}};
    const DecodedSound down = convertSound(stereo, 8000, 1);
    // Stereo is mixed to mono by averaging each frame: (1000 - 1000) / 2 is 0 and (3000 + 1000) /
    // 2 is 2000.
    QCOMPARE(down.samples, (std::vector<qint16>{0, 2000}));

    const DecodedSound half = convertSound(mono, 4000, 1);
    // Halving the rate takes the source frames at positions 0, 2, 4 and 6 as they are; averaging
    // neighbours would give 500 first.
    QCOMPARE(half.samples, (std::vector<qint16>{0, 2000, 4000, 6000}));

    QVERIFY(!convertSound(DecodedSound{}, 8000, 1).isValid());
    QVERIFY(!convertSound(mono, 0, 1).isValid());
}

void TestPlayWav::encodesSampleFormats()
{
    // Silence, half of full scale and both 16-bit extremes, so that an offset, scaling or overflow
    // error shows in some sample.
    const DecodedSound s{8000, 1, {0, 16384, -32768, 32767}};
    const QByteArray i16 = encodeSamples(s, QAudioFormat::Int16);
    QCOMPARE(i16.size(), 8);
    QCOMPARE(qFromLittleEndian<qint16>(i16.constData() + 2), qint16(16384));
    const QByteArray u8 = encodeSamples(s, QAudioFormat::UInt8);
    // Unsigned 8-bit is centred on 128: 16384 / 256 + 128 is 192, or 0xc0. The explicit length is
    // needed because the third byte is zero and would otherwise end the string.
    QCOMPARE(u8, QByteArray("\x80\xc0\x00\xff", 4));
    const QByteArray f = encodeSamples(s, QAudioFormat::Float);
    QCOMPARE(f.size(), 16);
    float v[4];
    // Copied out because the byte array's storage isn't typed as floats. Full scale is 32768, so
    // 16384 becomes exactly 0.5 and -32768 exactly -1.
    std::memcpy(v, f.constData(), sizeof v);
    QCOMPARE(v[1], 0.5f);
    QCOMPARE(v[2], -1.0f);
    const QByteArray i32 = encodeSamples(s, QAudioFormat::Int32);
    // Widening moves the sample into the upper 16 bits; the second sample starts at byte 4.
    QCOMPARE(qFromLittleEndian<qint32>(i32.constData() + 4), qint32(16384) * 65536);

    // A 16-bit file round-trips through the decoder unchanged.
    const DecodedSound back = decodeSound(pcm16Wav(s.samples, 8000, 1));
    QCOMPARE(back.samples, s.samples);
}

// Written out instead of QTEST_MAIN because the sound server has to be dealt with around the run;
// QGuiApplication provides the event loop that the waiting checks rely on.
int main(int argc, char *argv[])
{
    return runWithoutSoundServer<QGuiApplication, TestPlayWav>(argc, argv);
}

#include "tst_playwav.moc"
