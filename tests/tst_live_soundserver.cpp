// Sound that really comes out: a private PulseAudio server with a null sink, recorded from its
// monitor with parec, while PlayWAV and the sound player play into it. Skipped where the server
// cannot start.
#include "app/allgemein.h"
#include "app/playwav.h"
#include "base/procedure.h"
#include "base/resources.h"
#include "gensounds/wavencode.h"
#include "platform/soundmodule/soundplayer.h"
#include "reportrecorder.h"

#include <QAudioDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <numbers>
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

constexpr int kRate = 22050; // the recording: mono, 16-bit

// A child process that dies with the test, even if the test itself crashes.
void bindToParent(QProcess &process)
{
#ifdef Q_OS_LINUX
    // The modifier runs in the child between fork and exec, and the death signal it asks for
    // survives the exec. It must be set before start() to have an effect.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
#else
    Q_UNUSED(process);
#endif
}

// Does nothing for a process that never started or has already ended, so an explicit stop followed
// by a destructor's is harmless. Otherwise it asks politely, and kills after 3 s.
void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate(); // SIGTERM to the process id we started
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// A PulseAudio server of our own, with a null sink, in a private runtime folder.
class SoundServer
{
public:
    ~SoundServer() { stop(); }

    // Returns true only once a client can see the sink; on false, `why` holds the reason, which
    // initTestCase shows as the skip message.
    bool start(QString *why)
    {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (exe.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()) {
            *why = QStringLiteral("pulseaudio, parec or pactl is not installed");
            return false;
        }
        if (!m_runtime.isValid()) {
            *why = QStringLiteral("no temporary folder for the server");
            return false;
        }
        // A runtime folder is expected to be open to its owner alone.
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The player connects through the same folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        // An inherited PULSE_SERVER would take precedence over the socket in the runtime folder
        // and lead the clients to another server.
        qunsetenv("PULSE_SERVER");

        m_server.setProgram(exe);
        // With -n the default start script is not read, so only the modules named here are loaded.
        // Staying undaemonized keeps the server a direct child, which stopProcess and the death
        // signal can reach; an idle time of -1 keeps it alive between sounds.
        m_server.setArguments(
            {QStringLiteral("--daemonize=no"), QStringLiteral("-n"),
             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1"),
             // A sink that rewinds, as the sound servers of desktops do.
             QStringLiteral("--load=module-null-sink sink_name=nullsink"),
             QStringLiteral("--load=module-always-sink"),
             QStringLiteral("--log-target=file:") + logPath()});
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        bindToParent(m_server);
        m_server.start();
        if (!m_server.waitForStarted(5000)) {
            *why = QStringLiteral("pulseaudio does not start: ") + m_server.errorString();
            return false;
        }
        QElapsedTimer timer;
        timer.start();
        // A started process is not yet a server that answers, so pactl is asked again and again
        // for up to about 10 s. The loop ends early if the server has died.
        while (timer.elapsed() < 10000) {
            if (m_server.state() == QProcess::NotRunning)
                break;
            QProcess info;
            info.start(QStringLiteral("pactl"),
                       {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
            // While the socket is not there yet pactl exits with an error, and the next round
            // tries again.
            if (info.waitForFinished(3000) && info.exitCode() == 0 &&
                info.readAllStandardOutput().contains("nullsink"))
                return true;
            QTest::qWait(100);
        }
        *why = QStringLiteral("the sound server did not come up; its log: ") + logTail();
        // The log is read before this, and a start that failed leaves no server running.
        stop();
        return false;
    }

    void stop() { stopProcess(m_server); }
    QString runtimePath() const { return m_runtime.path(); }

private:
    QString logPath() const { return m_runtime.filePath(QStringLiteral("pa.log")); }
    QString logTail() const
    {
        QFile log(logPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(600))
                                             : QStringLiteral("(none)");
    }

    // Declared before m_server and so destroyed after it: the folder with the socket and the log
    // outlasts the process that uses them.
    QTemporaryDir m_runtime;
    QProcess m_server;
};

// Records the null sink's monitor while it runs.
class Recorder
{
public:
    explicit Recorder(const QString &file) : m_file(file) {}
    // A failed QVERIFY returns from the test at once; this still ends parec then.
    ~Recorder() { stopProcess(m_parec); }

    bool start()
    {
        m_parec.setProgram(QStringLiteral("parec"));
        // Raw output has no header, so the file's size alone tells how far the recording is: two
        // bytes for each mono sample. The short latency keeps that size close to what is being
        // played.
        m_parec.setArguments({QStringLiteral("-d"), QStringLiteral("nullsink.monitor"),
                              QStringLiteral("--format=s16le"),
                              QStringLiteral("--rate=%1").arg(kRate),
                              QStringLiteral("--channels=1"), QStringLiteral("--raw"),
                              QStringLiteral("--latency-msec=10")});
        // parec writes to the file itself, so the recording goes on even while a call under test
        // blocks this process.
        m_parec.setStandardOutputFile(m_file);
        bindToParent(m_parec);
        m_parec.start();
        if (!m_parec.waitForStarted(3000))
            return false;
        // Recording has begun once the monitor's silence reaches the file.
        QElapsedTimer timer;
        timer.start();
        // kRate / 5 * 2 is 8820 bytes, or 0.2 s of sound. This also gives the recording the silent
        // lead-in that soundComesOut checks.
        while (timer.elapsed() < 30000 && QFileInfo(m_file).size() < kRate / 5 * 2)
            QTest::qWait(20);
        return QFileInfo(m_file).size() >= kRate / 5 * 2;
    }

    // Where the recording is now, in samples.
    qint64 position() const { return QFileInfo(m_file).size() / 2; }

    // Records on until the file holds `seconds` more of sound than now: what is played by then
    // has reached it. False when the recording stops growing for 30 s.
    bool recordOn(double seconds)
    {
        // The wait is measured in recorded sound, not in clock time, so a slow machine only takes
        // longer. For 0.5 s the file must grow by 2 * 11025 = 22050 bytes. The qWait below keeps
        // events running, which the player may need.
        const qint64 until = QFileInfo(m_file).size() + 2 * qint64(seconds * kRate);
        QElapsedTimer timer;
        timer.start();
        while (QFileInfo(m_file).size() < until && timer.elapsed() < 30000)
            QTest::qWait(20);
        return QFileInfo(m_file).size() >= until;
    }

    std::vector<double> stop()
    {
        // parec has to end first, so that the file no longer grows while it is read.
        stopProcess(m_parec);
        QFile file(m_file);
        std::vector<double> samples;
        if (!file.open(QIODevice::ReadOnly))
            return samples;
        const QByteArray raw = file.readAll();
        // Halving the size drops an odd last byte, which would be half a sample. Dividing by 32768
        // below maps the samples to -1 up to just under 1, the scale asRecorded uses too.
        samples.resize(size_t(raw.size() / 2));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = qFromLittleEndian<qint16>(raw.constData() + 2 * i) / 32768.0;
        return samples;
    }

private:
    QString m_file;
    QProcess m_parec;
};

// `to` is exclusive and is cut to the length of the recording, so the default means up to the end.
// An empty stretch gives 0.
double peakOf(const std::vector<double> &s, size_t from = 0, size_t to = SIZE_MAX)
{
    double p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

// `to` is exclusive, so callers holding the index of a last sample pass it plus 1. An empty
// stretch gives 0 rather than a division by zero.
double rmsOf(const std::vector<double> &s, size_t from, size_t to)
{
    double sum = 0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i)
        sum += s[i] * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// First and last sample reaching `threshold`; {0, 0} when none does.
std::pair<size_t, size_t> spanAbove(const std::vector<double> &s, double threshold)
{
    // SIZE_MAX stands for nothing found yet. Both results are inclusive: 0, 0.2, 0, 0.5, 0 with a
    // threshold of 0.1 gives {1, 3}.
    size_t first = SIZE_MAX, last = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::fabs(s[i]) >= threshold) {
            first = std::min(first, i);
            last = i;
        }
    }
    return first == SIZE_MAX ? std::pair<size_t, size_t>{0, 0} : std::pair{first, last};
}

// Amplitude of one frequency in a Hann-windowed stretch of the recording.
double toneAmplitude(const std::vector<double> &s, size_t from, size_t length, double freq)
{
    double re = 0, im = 0, weight = 0;
    for (size_t i = 0; i < length && from + i < s.size(); ++i) {
        // The window fades the stretch in and out, so the other tone hardly leaks into the result.
        // A 20 ms stretch is 441 samples, which resolves steps of 50 Hz, and 440 and 1500 Hz lie
        // far more than that apart.
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(length));
        const double phase = 2 * std::numbers::pi * freq * double(i) / kRate;
        re += w * s[from + i] * std::cos(phase);
        im += w * s[from + i] * std::sin(phase);
        weight += w;
    }
    // Combining the cosine and sine sums makes the result independent of the tone's phase. A sine
    // of amplitude A adds up to A * weight / 2, so the factor 2 / weight gives A back.
    return weight > 0 ? 2 * std::hypot(re, im) / weight : 0;
}

// Brings a WAV to the recorder's rate, channel count and scale, so that its peak and length can be
// compared directly with a recording.
std::vector<double> asRecorded(const QByteArray &wav)
{
    const DecodedSound sound = convertSound(decodeSound(wav), kRate, 1);
    std::vector<double> out(sound.samples.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = sound.samples[i] / 32768.0;
    return out;
}

// Gives an empty array when there is no such sound.
QByteArray resource(int id)
{
    QFile file(QStringLiteral(":/wav/%1.wav").arg(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A steady sine with 5 ms fades, as an 8-bit mono WAV like the program's own sounds.
QByteArray toneWav(double freq, double seconds, double amplitude)
{
    const int frames = int(seconds * kRate);
    // 22050 / 200 is 110 samples.
    const int fade = kRate / 200;
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // Rises from 0 to 1 over the first 110 samples and falls likewise at the end: sample 55
        // gets 0.5. An abrupt edge would spread over many frequencies and could be taken for the
        // other tone.
        const double edge = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
        samples[size_t(i)] =
            float(amplitude * edge * std::sin(2 * std::numbers::pi * freq * i / kRate));
    }
    return wavencode::pcm8(samples, kRate, 1);
}

} // namespace

// All tests share one server and one player, and follow the same path: start a Recorder, play, let
// the recording run on past the sound, stop it and measure the samples. They judge by what the
// monitor delivered, not only by what the player says of itself.
class TestLiveSoundServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void soundComesOut_data();
    void soundComesOut();
    void newSoundCutsOffTheOldOne();
    void clickThenSweepAtOnce();
    void everySoundOfARowIsHeard_data();
    void everySoundOfARowIsHeard();

private:
    SoundServer m_server;
    QTemporaryDir m_work;
    ReportRecorder m_recorder;
};

void TestLiveSoundServer::initTestCase()
{
    malvoraInitResources();
    QString why;
    // The server must be up, and the environment it sets in place, before the first use of Qt's
    // audio devices or of the player, which would otherwise connect elsewhere.
    if (!m_server.start(&why))
        QSKIP(qPrintable(QStringLiteral("no sound server could be started here: ") + why));
    QVERIFY2(!QMediaDevices::defaultAudioOutput().isNull(),
             "the running sound server offers the player no output device");
}

void TestLiveSoundServer::cleanupTestCase()
{
    // The player lets go of its sound while the server is still there.
    soundPlayer().stop();
    m_server.stop();
}

void TestLiveSoundServer::cleanup()
{
    // Runs after each data row too, and after a failed one, so no sound reaches into the next
    // recording.
    soundPlayer().stop();
}

void TestLiveSoundServer::soundComesOut_data()
{
    QTest::addColumn<int>("id");
    for (int id = 101; id <= 107; ++id)
        QTest::addRow("%d", id) << id;
}

void TestLiveSoundServer::soundComesOut()
{
    QFETCH(int, id);
    const std::vector<double> expected = asRecorded(resource(id));
    QVERIFY(!expected.empty());
    const double expectedPeak = peakOf(expected);
    // A tenth of the sound's own peak marks its start and end. The recording is measured by the
    // same rule below, so a small change of level does not shift the length.
    const auto [expFirst, expLast] = spanAbove(expected, expectedPeak * 0.1);

    Recorder recorder(m_work.filePath(QStringLiteral("rec%1.raw").arg(id)));
    QVERIFY2(recorder.start(), "parec records nothing");
    QElapsedTimer timer;
    timer.start();
    Allgemein::PlayWAV(id);
    // Only the call is timed: PlayWAV has to return while the sound is still playing, or the
    // buttons that use it would stall.
    const qint64 callMs = timer.elapsed();
    QVERIFY(soundPlayer().isPlaying());
    // The player works from its own copy: what happens to SoundBuffer now changes nothing.
    Allgemein::SoundBuffer.fill('\0');
    // The sound and half a second of silence after it.
    QVERIFY2(recorder.recordOn(double(expected.size()) / kRate + 0.5), "the recording stopped");
    // The end of playback is noticed through events, perhaps later than the sound ends in the
    // recording, so this polls.
    QTRY_VERIFY2_WITH_TIMEOUT(!soundPlayer().isPlaying(),
                              "the player does not notice that the sound has ended", 10000);
    const std::vector<double> rec = recorder.stop();

    QVERIFY(m_recorder.reports().isEmpty());
    QVERIFY2(callMs < 250, qPrintable(QStringLiteral("PlayWAV took %1 ms").arg(callMs)));
    QCOMPARE(soundPlayer().lastOutcome(), SoundPlayer::Outcome::Started);
    const double peak = peakOf(rec);
    const auto [first, last] = spanAbove(rec, peak * 0.1);
    const double seconds = double(last - first) / kRate;
    const double expectedSeconds = double(expLast - expFirst) / kRate;
    // Taken over the sound alone, since the silence around it would pull the value down; last + 1
    // because rmsOf excludes its end.
    const double rmsDb = 20 * std::log10(rmsOf(rec, first, last + 1));
    qInfo("sound %d: recorded peak %.1f dBFS (file %.1f), RMS %.1f dBFS, %.3f s (file %.3f s), "
          "PlayWAV returned after %lld ms",
          id, 20 * std::log10(peak), 20 * std::log10(expectedPeak), rmsDb, seconds, expectedSeconds,
          callMs);

    // Complete silence has an RMS of 0, whose logarithm is minus infinity, so it fails here before
    // the peaks are compared.
    QVERIFY2(rmsDb > -45, "nothing but silence came out");
    // 3 dB is a factor of about 1.41 either way: a peak of 0.5 may arrive as anything from about
    // 0.354 to 0.706.
    QVERIFY2(std::fabs(20 * std::log10(peak / expectedPeak)) < 3, "level changed on the way");
    QVERIFY2(std::fabs(seconds - expectedSeconds) < 0.02, "the sound's length changed");
    // Silence around it, allowing for the sound's own quiet start and end: nothing else played.
    const size_t leadIn = expFirst + size_t(kRate / 100), tailOut = expected.size() - expLast;
    // Asks for at least 50 ms of recording ahead of the sound. It also keeps the unsigned first -
    // leadIn in the next check from wrapping round below zero.
    QVERIFY(first > leadIn + size_t(kRate / 20));
    QVERIFY(peakOf(rec, 0, first - leadIn) < 0.003);
    // The tail starts where the file would have ended, plus 10 ms, so a quiet fade-out is not
    // taken for a second sound.
    QVERIFY(peakOf(rec, last + tailOut + size_t(kRate / 100)) < 0.003);
}

void TestLiveSoundServer::newSoundCutsOffTheOldOne()
{
    // Two tones far apart in pitch can be told from each other even where they overlap in the
    // recording.
    const double lowHz = 440, highHz = 1500;
    const QByteArray longLow = toneWav(lowHz, 1.0, 0.25);
    const QByteArray shortHigh = toneWav(highHz, 0.4, 0.25);

    Recorder recorder(m_work.filePath(QStringLiteral("cut.raw")));
    QVERIFY2(recorder.start(), "parec records nothing");
    QCOMPARE(soundPlayer().play(longLow), SoundPlayer::Outcome::Pending);
    // play() only accepts the sound; the start is reported later, while events run.
    QTRY_COMPARE(soundPlayer().lastOutcome(), SoundPlayer::Outcome::Started);
    QVERIFY2(recorder.recordOn(0.3), "the recording stopped");
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(soundPlayer().play(shortHigh), SoundPlayer::Outcome::Pending);
    const qint64 secondCallMs = timer.elapsed();
    // Longer than the 0.7 s the first sound had left, so it would show in the recording if it were
    // not cut off.
    QVERIFY2(recorder.recordOn(1.0), "the recording stopped");
    const std::vector<double> rec = recorder.stop();

    // Cutting off must not wait for the old sound to drain, which still had 0.7 s to play.
    QVERIFY2(secondCallMs < 400, qPrintable(QStringLiteral("%1 ms").arg(secondCallMs)));

    // 20 ms windows every 10 ms: where each tone is heard.
    const size_t window = kRate / 50, hop = kRate / 100;
    // -1 means not heard so far; lowAfterCut gathers the loudest remainder of the first tone.
    double lowStart = -1, lowEnd = -1, highStart = -1, highEnd = -1, lowAfterCut = 0;
    std::vector<std::pair<double, double>> levels;
    for (size_t at = 0; at + window <= rec.size(); at += hop) {
        const double t = double(at) / kRate;
        const double low = toneAmplitude(rec, at, window, lowHz);
        const double high = toneAmplitude(rec, at, window, highHz);
        // The tones are played at 0.25, so 0.1 is passed only when a good part of the window holds
        // the tone. The times kept are the starts of windows, not their ends.
        if (low > 0.1) {
            lowStart = lowStart < 0 ? t : lowStart;
            lowEnd = t;
        }
        if (high > 0.1) {
            highStart = highStart < 0 ? t : highStart;
            highEnd = t;
        }
        levels.push_back({t, low});
    }
    QVERIFY2(lowStart >= 0, "the first sound never came out");
    QVERIFY2(highStart >= 0, "the second sound never came out");
    for (const auto &[t, low] : levels) {
        // Windows are 20 ms long, so 30 ms after the second tone's start none of them reaches back
        // over the cut.
        if (t > highStart + 0.03)
            lowAfterCut = std::max(lowAfterCut, low);
    }
    // The floor of 1e-9 prints as -180 dBFS where the logarithm of 0 would be minus infinity.
    qInfo("first sound %.2f-%.2f s, second %.2f-%.2f s, first after the cut %.1f dBFS, second "
          "play call %lld ms",
          lowStart, lowEnd, highStart, highEnd, 20 * std::log10(std::max(lowAfterCut, 1e-9)),
          secondCallMs);

    const double played = highStart - lowStart;
    // The first sound was heard for a while, and cut off well before its end at 1 s.
    QVERIFY2(played > 0.1 && played < 0.8, qPrintable(QString::number(played)));
    // Overlapping windows can hold both tones around the cut, hence one window's length of
    // allowance.
    QVERIFY2(lowEnd <= highStart + 0.02, "the first sound went on under the second");
    QVERIFY2(lowAfterCut < 0.01, "the first sound is still heard after the cut");
    QVERIFY2(std::fabs(highEnd - highStart - 0.4) < 0.05, "the second sound did not play out");
}

void TestLiveSoundServer::clickThenSweepAtOnce()
{
    // The clear button: the click starts and the sweep cuts it off at once; the sweep plays whole.
    const std::vector<double> sweep = asRecorded(resource(107));
    const double sweepPeak = peakOf(sweep);
    const auto [expFirst, expLast] = spanAbove(sweep, sweepPeak * 0.1);

    Recorder recorder(m_work.filePath(QStringLiteral("clear.raw")));
    QVERIFY2(recorder.start(), "parec records nothing");
    Allgemein::PlayWAV(101);
    Allgemein::PlayWAV(107);
    QVERIFY2(recorder.recordOn(0.7), "the recording stopped");
    const std::vector<double> rec = recorder.stop();

    QVERIFY(m_recorder.reports().isEmpty());
    // The buffer holds the sound of the last call.
    QCOMPARE(Allgemein::SoundBuffer, resource(107));
    const double peak = peakOf(rec);
    const auto [first, last] = spanAbove(rec, peak * 0.1);
    // The louder of whatever was recorded sets the peak, so it has to agree with the sweep's own.
    QVERIFY2(std::fabs(20 * std::log10(peak / sweepPeak)) < 3, "the sweep did not come out whole");
    // At most a moment of the click precedes the sweep.
    QVERIFY2(std::fabs(double(last - first) - double(expLast - expFirst)) / kRate < 0.03,
             qPrintable(QString::number(double(last - first) / kRate)));
}

// The onsets of the sounds in a recording: a sample reaching `threshold` after at least 0.1 s
// below it, in samples from the start.
std::vector<size_t> onsetsOf(const std::vector<double> &s, double threshold)
{
    std::vector<size_t> onsets;
    size_t lastLoud = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::fabs(s[i]) < threshold)
            continue;
        // The first loud sample counts whatever came before. After that lastLoud moves with each
        // loud sample, so a long sound counts once: loud samples at 100, 150 and 5000 give onsets
        // 100 and 5000, as 4850 is more than 2205.
        if (onsets.empty() || i - lastLoud > size_t(kRate / 10))
            onsets.push_back(i);
        lastLoud = i;
    }
    return onsets;
}

void TestLiveSoundServer::everySoundOfARowIsHeard_data()
{
    // The gaps exceed the 0.1 s of quiet that onsetsOf needs to tell two sounds apart, with room
    // for the sound itself.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("gapMs");
    QTest::newRow("the toolbar's click, 0.55 s apart") << 101 << 550;
    QTest::newRow("a stroke's start, 0.55 s apart") << 102 << 550;
    QTest::newRow("the grid button's sound, 0.3 s apart") << 105 << 300;
    QTest::newRow("the toolbar's click, 1.2 s apart") << 101 << 1200;
}

void TestLiveSoundServer::everySoundOfARowIsHeard()
{
    // Sounds one after the other, each over before the next: every one is heard, and soon.
    QFETCH(int, id);
    QFETCH(int, gapMs);
    constexpr int kSounds = 6;
    const std::vector<double> expected = asRecorded(resource(id));
    const double threshold = peakOf(expected) * 0.3;
    Recorder recorder(m_work.filePath(QStringLiteral("row%1-%2.raw").arg(id).arg(gapMs)));
    QVERIFY2(recorder.start(), "parec records nothing");
    std::vector<qint64> calls;
    for (int i = 0; i < kSounds; ++i) {
        if (i > 0)
            QTest::qWait(gapMs);
        // Taken just before the call and counted in recorded samples, so calls and onsets lie on
        // the same time line without a clock to align.
        calls.push_back(recorder.position());
        Allgemein::PlayWAV(id);
    }
    // Gives the last sound time to reach the file.
    QVERIFY2(recorder.recordOn(1.0), "the recording stopped");
    const std::vector<size_t> onsets = onsetsOf(recorder.stop(), threshold);
    QVERIFY(m_recorder.reports().isEmpty());

    // Each call is heard after it, before the next call.
    QString heard;
    int found = 0;
    double worstMs = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        // The last call has no successor, so its stretch runs to a bound no recording reaches.
        const qint64 next = i + 1 < calls.size() ? calls[i + 1] : qint64(SIZE_MAX / 2);
        // The stretch includes its start and excludes its end, so an onset is credited to one call
        // only. A sound that came after the next call counts as missing for its own.
        const auto it = std::find_if(onsets.begin(), onsets.end(), [&](size_t at) {
            return qint64(at) >= calls[i] && qint64(at) < next;
        });
        if (it == onsets.end()) {
            heard += QStringLiteral(" -");
            // A missed sound shows as a dash in the printed row and leaves the worst delay as it
            // is.
            continue;
        }
        ++found;
        // Samples to milliseconds: an onset 2205 samples after the call is 100 ms late.
        const double ms = double(qint64(*it) - calls[i]) * 1000 / kRate;
        worstMs = std::max(worstMs, ms);
        heard += QStringLiteral(" %1").arg(ms, 0, 'f', 0);
    }
    qInfo("sound %d every %d ms: heard after (ms, from the recording's position at the call):%s",
          id, gapMs, qPrintable(heard));
    QVERIFY2(found == kSounds,
             qPrintable(QStringLiteral("%1 of %2 heard").arg(found).arg(kSounds)));
    // The delay includes the recorder's own latency and the sound's rise to the threshold, besides
    // the player's start.
    QVERIFY2(worstMs < 150, qPrintable(QStringLiteral("heard %1 ms late").arg(worstMs)));
}

int main(int argc, char *argv[])
{
    // The platform is chosen when the application object is built, so this has to come first.
    // Offscreen lets the test run without a display, and a platform set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestLiveSoundServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_live_soundserver.moc"
