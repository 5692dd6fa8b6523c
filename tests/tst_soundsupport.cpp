// The sound player as the program gets it: a module loaded at the first sound, from the module
// folder, and silence, said once, where the module cannot be had.
#include "app/allgemein.h"
#include "app/playwav.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "modulefixture.h"
#include "nosoundserver.h"
#include "platform/soundmodule/soundplayer.h"
#include "platform/soundsupport.h"
#include "reportrecorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Declared at global scope on purpose: inside the unnamed namespace below, the name would mean
// another function, local to this file, and the link would fail.
void malvoraInitResources();

namespace {

// The warnings said while it lives.
class WarningRecorder
{
public:
    // Only one recorder may live at a time. A second one would get record() itself back as the
    // previous handler, and record() would then call itself without end.
    WarningRecorder() { s_previous = qInstallMessageHandler(&record); }
    ~WarningRecorder() { qInstallMessageHandler(s_previous); }
    WarningRecorder(const WarningRecorder &) = delete;
    WarningRecorder &operator=(const WarningRecorder &) = delete;

    // A string is kept when the pattern matches anywhere in it, so callers put ^ in front to tie
    // the match to the start of the warning. The list is static and is not emptied by a new
    // recorder.
    static QStringList matching(const QString &pattern)
    {
        return s_warnings.filter(QRegularExpression(pattern));
    }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg)
            s_warnings.append(text);
        // Passed on so that the test log still shows the message. The pointer is null until the
        // constructor has stored what the installation returned, and a message may arrive in
        // between.
        if (s_previous)
            s_previous(type, context, text);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_warnings;
};

QString builtModule()
{
    return ModuleFixture::builtModule(QStringLiteral("malvorasound.so"));
}

// A resource that cannot be opened gives an empty array, the same as an empty file would.
QByteArray resource(int id)
{
    QFile file(QStringLiteral(":/wav/%1.wav").arg(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSoundSupport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        malvoraInitResources();
        QVERIFY(m_root.isValid());
        // A failure in initTestCase ends the run before the first test, so a module that was not
        // built shows up here with its path.
        QVERIFY2(QFile::exists(builtModule()), qPrintable(builtModule()));
        qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toUtf8());
    }

    // Runs after each test function and each data row. The module holder and the recorder outlive
    // a single test, so a file set or a report taken in one would otherwise reach the next.
    void cleanup()
    {
        Sound::module().setFile(QString());
        soundPlayer().stop();
        m_recorder.clear();
    }

    void theBuiltModuleLoadsAndPlaysSilentlyWithoutADevice()
    {
        QString why;
        Sound::SoundSupport *player = Sound::module().load(builtModule(), &why);
        QVERIFY2(player, qPrintable(why));
        // The module's own player, not the one linked into this test.
        QVERIFY(player != static_cast<Sound::SoundSupport *>(&soundPlayer()));
        QCOMPARE(player->play(resource(102)), Sound::Outcome::Pending);
        // The missing device becomes known only after play() has returned Pending, so this waits
        // with the event loop running. Data that cannot be decoded is told by play() at once, as
        // the next check shows.
        QTRY_COMPARE(player->lastOutcome(), Sound::Outcome::NoDevice);
        QCOMPARE(player->play(QByteArray("RIFF, and nothing of a sound")),
                 Sound::Outcome::Undecodable);
        QCOMPARE(player->lastOutcome(), Sound::Outcome::Undecodable);
        QVERIFY(!player->isPlaying());
        player->stop();
        // Loaded again, it is the same module.
        QCOMPARE(Sound::module().load(builtModule(), nullptr), player);
    }

    void whatIsNotTheSoundModuleIsNotLoaded_data()
    {
        // The shared rows cover files that are no such module. The row added here is a real module
        // of the program, but of the wrong kind; its reason is a pattern searched for in the
        // message.
        ModuleFixture::addNotTheModuleRows(QStringLiteral("malvorasound.so"));
        QTest::newRow("the print module")
            << ModuleFixture::builtModule("malvoraprint.so") << QByteArray()
            << QStringLiteral("is not the sound module");
    }
    void whatIsNotTheSoundModuleIsNotLoaded()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = ModuleFixture::rowFile(m_root, file, content);
        QVERIFY(!path.isEmpty());
        QString why;
        QCOMPARE(Sound::module().load(path, &why), nullptr);
        QVERIFY2(!why.isEmpty() && why.contains(QRegularExpression(reason)), qPrintable(why));
        // Rows share one folder, so a file left under the module's name would still be there for
        // the next row. Where none was left, the failed removal is ignored.
        QFile::remove(m_root.filePath(QStringLiteral("malvorasound.so")));
    }

    void withoutTheModuleEverySoundIsSilentAndSaidOnce()
    {
        const QString gone = m_root.filePath(QStringLiteral("gone/malvorasound.so"));
        // Set before the first sound, since the module is looked for only then. The folder "gone"
        // is never made, so the path cannot exist.
        Sound::module().setFile(gone);
        WarningRecorder warnings;
        // Seven sounds are asked for, and SoundBuffer must hold the bytes of each one although
        // nothing plays them.
        for (int id = 101; id <= 107; ++id) {
            Allgemein::PlayWAV(id);
            QCOMPARE(Allgemein::SoundBuffer, resource(id));
        }
        QCOMPARE(Sound::module().get(), nullptr);
        // Nothing reported; one warning naming the file, for all of them.
        QVERIFY2(m_recorder.reports().isEmpty(), qPrintable(m_recorder.briefs().join(u' ')));
        const QStringList said =
            WarningRecorder::matching(QStringLiteral("^Sounds are not available: "));
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(gone), qPrintable(said.first()));

        // A press on the canvas plays its sound: silent, and the stroke is drawn as always.
        Allgemein::SoundOn = kTrue;
        frmDraw *form = frmDraw::load();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        DrawingCanvas *canvas = form->picBild();
        // A copy of the image. QImage shares its pixels only until one side is painted on, so this
        // one keeps the state before the stroke.
        const QImage before = canvas->image();
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseMove(canvas, QPoint(120, 40));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(120, 40));
        QVERIFY(canvas->image() != before);
        // The loop above left the bytes of 107 in the buffer, so finding 102 shows that the press
        // itself asked for a sound.
        QCOMPARE(Allgemein::SoundBuffer, resource(102));
        QVERIFY2(m_recorder.reports().isEmpty(), qPrintable(m_recorder.briefs().join(u' ')));
        QCOMPARE(WarningRecorder::matching(QStringLiteral("^Sounds are not available: ")).size(),
                 1);
        form->hide();
    }

    void theProgramPlaysThroughTheModule()
    {
        // The module that the program loads, in place of the sound code linked into this test:
        // its player takes the sound, the linked-in one keeps what it had.
        QCOMPARE(soundPlayer().play(QByteArray("not a sound")), Sound::Outcome::Undecodable);
        Sound::module().setFile(builtModule());
        Sound::SoundSupport *player = Sound::module().get();
        QVERIFY(player);
        // Puts the module's player into a known state, so that the NoDevice awaited below can only
        // come from PlayWAV.
        player->play(QByteArray("not a sound either"));
        QCOMPARE(player->lastOutcome(), Sound::Outcome::Undecodable);
        Allgemein::PlayWAV(101);
        QTRY_COMPARE(player->lastOutcome(), Sound::Outcome::NoDevice);
        // Still the outcome of the first line of this test: had PlayWAV gone to the linked-in
        // player, it would have changed.
        QCOMPARE(soundPlayer().lastOutcome(), Sound::Outcome::Undecodable);
        QVERIFY(m_recorder.reports().isEmpty());
    }

private:
    QTemporaryDir m_root;
    ReportRecorder m_recorder{Answer::Cancel};
};

// A main of its own in place of QTEST_MAIN, because the NoDevice outcomes above hold only where no
// sound server answers. It takes QApplication since one test shows a window.
int main(int argc, char *argv[])
{
    return runWithoutSoundServer<QApplication, TestSoundSupport>(argc, argv);
}

#include "tst_soundsupport.moc"
