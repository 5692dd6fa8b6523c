#include "app/allgemein.h"
#include "app/config.h"
#include "app/conversions.h"
#include "base/procedure.h"
#include "base/resources.h"
#include "platform/settingsstore.h"
#include "reportrecorder.h"
#include "settingsfixture.h"
#include "writefailures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Allgemein;
using namespace SettingsFixture;

// The options between runs: defaults, read and write order, keys without regard to case, bad
// values reported, and files that are never left half-written.
class TestConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ReportRecorder m_recorder{Answer::Ignore}; // go on with the next key

    static void resetState()
    {
        SoundOn = kFalse;
        lessonNumber = 0;
        PenWidth = 0;
        PenColor = 0;
        sizeFlag = kFalse;
        PaletteShown = kFalse;
        gridFlag = kFalse;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        malvoraInitResources();
    }

    void init()
    {
        QFile::remove(iniPath());
        m_recorder.clear();
        resetState();
    }

    void storeLiesInTheUsersConfigFolder()
    {
        QCOMPARE(iniPath(), m_dir.path() + "/Malvora V/Malvora V.ini");
    }

    void firstRunGivesTheDefaultsAndWritesNothing()
    {
        LoadConfig();
        QCOMPARE(SoundOn, kTrue);
        QCOMPARE(lessonNumber, qint16(1));
        QCOMPARE(PenWidth, qint16(5));
        QCOMPARE(PenColor, 0);
        QCOMPARE(sizeFlag, kTrue);
        QCOMPARE(PaletteShown, kTrue);
        QCOMPARE(gridFlag, kTrue);
        QVERIFY(!QFile::exists(iniPath()));
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void saveWritesAllSevenKeysInItsOrder()
    {
        LoadConfig();
        SaveConfig();
        // A new file has the line ends of the program's other text files.
        QCOMPARE(readIni(), QByteArray("[Optionen]\r\nSound=-1\r\nWidth=5\r\nImage=1\r\n"
                                       "Color=0\r\nPSize=-1\r\nCShow=-1\r\nGitter=-1\r\n"));
        resetState();
        LoadConfig(); // what was written reads back the same
        QCOMPARE(PenWidth, qint16(5));
        QCOMPARE(SoundOn, kTrue);
    }

    void storedValuesAreRead()
    {
        QVERIFY(
            writeIni("[Optionen]\r\nColor=255\r\nSound=0\r\nImage=42\r\nWidth=50\r\nGitter=0\r\n"));
        LoadConfig();
        QCOMPARE(PenColor, 255); // red
        QCOMPARE(SoundOn, kFalse);
        QCOMPARE(lessonNumber, qint16(42));
        QCOMPARE(PenWidth, qint16(50));
        QCOMPARE(gridFlag, kFalse);
        QCOMPARE(sizeFlag, kTrue);
    }

    void keysAreFoundWithoutRegardToCaseAndRewrittenInPlace()
    {
        QVERIFY(writeIni("; kept\n[optionen]\nsound=0\nOther=x\n\n[Else]\nSound=-1\n"));
        LoadConfig();
        QCOMPARE(SoundOn, kFalse);
        SoundOn = kTrue;
        SaveConfig();
        const QByteArray ini = readIni();
        QVERIFY2(ini.startsWith("; kept\n[optionen]\nsound=-1\nOther=x\nWidth=5\n"), ini);
        QCOMPARE(ini.count("ound="), 2); // the one in [Else] and the rewritten one
        QVERIFY(ini.contains("[Else]\nSound=-1\n"));
    }

    void aRewriteKeepsEveryByteOfTheLinesItDoesNotWrite()
    {
        // A parent's file: a comment in the 8-bit code page, CR LF and LF lines, a foreign
        // section, a value without a line end at the very end.
        const QByteArray foreign = "; Einstellungen f\xfcr J\xfcrgen\r\n"
                                   "[Fremd]\r\nName=M\xfcller \x80 \x81\r\n\r\n"
                                   "[Optionen]\nWidth = 7\r\nCustom=\xe9t\xe9\n"
                                   "[Sonst]\r\nx=1";
        QVERIFY(writeIni(foreign));
        SettingsStore::SaveSetting("Malvora V", "Optionen", "width", "12");
        SettingsStore::SaveSetting("Malvora V", "Optionen", "Gitter", "-1");
        SettingsStore::SaveSetting("Malvora V", "Neu", "Key", "3");
        QCOMPARE(readIni(), QByteArray("; Einstellungen f\xfcr J\xfcrgen\r\n"
                                       "[Fremd]\r\nName=M\xfcller \x80 \x81\r\n\r\n"
                                       "[Optionen]\nWidth =12\r\nCustom=\xe9t\xe9\n"
                                       "Gitter=-1\r\n"
                                       "[Sonst]\r\nx=1\r\n\r\n[Neu]\r\nKey=3\r\n"));
        QCOMPARE(SettingsStore::GetSetting("Malvora V", "Fremd", "Name", ""),
                 QStringLiteral("M\u00fcller \u20ac \u0081"));
    }

    void aFileOfRandomBytesOnlyGrowsByTheLinesWritten()
    {
        QByteArray noise(4000, Qt::Uninitialized);
        quint32 seed = 12345;
        for (char &c : noise) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 24);
            if (c == '[')
                c = ' '; // no section header, so the section is added at the end
        }
        QVERIFY(writeIni(noise));
        SettingsStore::SaveSetting("Malvora V", "Optionen", "Width", "5");
        const QByteArray ini = readIni();
        QVERIFY(ini.startsWith(noise));
        QVERIFY2(ini.size() - noise.size() <= 24, qPrintable(QString::number(ini.size())));
        // The new lines end as the file's first line does: CR LF, LF or a CR alone.
        QVERIFY(ini.endsWith("[Optionen]\r\nWidth=5\r\n") ||
                ini.endsWith("[Optionen]\nWidth=5\n") || ini.endsWith("[Optionen]\rWidth=5\r"));
    }

    // A value that is no number or lies outside its range is reported once; the option takes its
    // default, so that the next shutdown writes a valid value and the next start is clean.
    void badValuesAreReportedOnceAndTakeTheDefault_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("report");
        QTest::newRow("text in Width") << QByteArray("Width=abc") << "LoadConfig:30:13";
        QTest::newRow("Width above 32767") << QByteArray("Width=32768") << "LoadConfig:30:6";
        QTest::newRow("Width far above 32767") << QByteArray("Width=99999") << "LoadConfig:30:6";
        QTest::newRow("empty Width") << QByteArray("Width=") << "LoadConfig:30:13";
        QTest::newRow("Width 0") << QByteArray("Width=0") << "LoadConfig:30:380";
        QTest::newRow("Width 51, past the slider") << QByteArray("Width=51") << "LoadConfig:30:380";
        QTest::newRow("Width -1") << QByteArray("Width=-1") << "LoadConfig:30:380";
        QTest::newRow("Width -32768") << QByteArray("Width=-32768") << "LoadConfig:30:380";
        QTest::newRow("Image -1") << QByteArray("Image=-1") << "LoadConfig:20:380";
        QTest::newRow("Image 0") << QByteArray("Image=0") << "LoadConfig:20:380";
        QTest::newRow("Image 43, past the last lesson")
            << QByteArray("Image=43") << "LoadConfig:20:380";
        QTest::newRow("Image that is no number") << QByteArray("Image=x") << "LoadConfig:20:13";
        QTest::newRow("Sound that is no number") << QByteArray("Sound=on") << "LoadConfig:10:13";
    }
    void badValuesAreReportedOnceAndTakeTheDefault()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, report);
        QVERIFY(writeIni("[Optionen]\nColor=255\n" + line + "\n"));
        LoadConfig();
        QCOMPARE(m_recorder.briefs(), QStringList{report});
        QCOMPARE(SoundOn, kTrue);
        QCOMPARE(lessonNumber, qint16(1));
        QCOMPARE(PenWidth, qint16(5));
        QCOMPARE(PenColor, 255); // the keys after it are still read
        QCOMPARE(gridFlag, kTrue);
        SaveConfig();
        m_recorder.clear();
        resetState();
        LoadConfig(); // the next start
        QVERIFY2(m_recorder.reports().isEmpty(), qPrintable(m_recorder.briefs().join(' ')));
        QCOMPARE(PenWidth, qint16(5));
        QCOMPARE(lessonNumber, qint16(1));
    }

    void theRangesAreThoseOfTheSliderAndTheLessons()
    {
        QVERIFY(writeIni("[Optionen]\nWidth=1\nImage=42\n"));
        LoadConfig();
        QVERIFY(m_recorder.reports().isEmpty());
        QCOMPARE(PenWidth, qint16(1));
        QCOMPARE(lessonNumber, qint16(42));
        QVERIFY(writeIni("[Optionen]\nWidth=50\nImage=1\n"));
        LoadConfig();
        QVERIFY(m_recorder.reports().isEmpty());
        QCOMPARE(PenWidth, qint16(50));
        // The highest lesson number the program holds: the lesson window reads it at load, so
        // it is part of every build.
        QFile highest(":/string/100.txt");
        QVERIFY2(highest.open(QIODevice::ReadOnly), qPrintable(highest.errorString()));
        QCOMPARE(highest.readAll().trimmed().toInt(), int(kLessonRange.max));
    }

    // Settings files as a careless or hostile hand leaves them: each is read without a crash,
    // a bad value is reported, and whatever the program cannot find takes its default.
    void hostileSettingsFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("color");
        QTest::addColumn<int>("sound");
        const QStringList none;
        QTest::newRow("Color past the 32-bit range")
            << QByteArray("[Optionen]\nColor=4294967296\n") << QStringList{"LoadConfig:40:6"} << 5
            << 0 << -1;
        QTest::newRow("Color below the 32-bit range")
            << QByteArray("[Optionen]\nColor=-2147483649\n") << QStringList{"LoadConfig:40:6"} << 5
            << 0 << -1;
        QTest::newRow("Width below the 16-bit range")
            << QByteArray("[Optionen]\nWidth=-32769\n") << QStringList{"LoadConfig:30:6"} << 5 << 0
            << -1;
        QTest::newRow("a number of a hundred digits")
            << QByteArray("[Optionen]\nWidth=" + QByteArray(100, '9') + "\n")
            << QStringList{"LoadConfig:30:6"} << 5 << 0 << -1;
        QTest::newRow("an empty Color") << QByteArray("[Optionen]\r\nColor=\r\n")
                                        << QStringList{"LoadConfig:40:13"} << 5 << 0 << -1;
        QTest::newRow("binary bytes as the value")
            << QByteArray("[Optionen]\nWidth=\x01\x02\xff\n", 20) << QStringList{"LoadConfig:30:13"}
            << 5 << 0 << -1;
        QTest::newRow("duplicate keys in different case: the first counts")
            << QByteArray("[Optionen]\nwidth=9\nWIDTH=12\nWidth=abc\n") << none << 9 << 0 << -1;
        QTest::newRow("the section in another case")
            << QByteArray("[OPTIONEN]\nWidth=9\n") << none << 9 << 0 << -1;
        QTest::newRow("keys without any section header")
            << QByteArray("Width=9\nSound=0\n") << none << 5 << 0 << -1;
        QTest::newRow("a header without its closing bracket")
            << QByteArray("[Optionen\nWidth=9\n") << none << 5 << 0 << -1;
        QTest::newRow("a garbage header")
            << QByteArray("[\x01\xfe\x7f]\nWidth=9\n") << none << 5 << 0 << -1;
        QTest::newRow("binary lines around the keys")
            << QByteArray("\x00\xff\x01\n[Optionen]\r\n\x00\x07=\xff\nWidth=9\r\n\x00\x00\n", 34)
            << none << 9 << 0 << -1;
    }
    void hostileSettingsFiles()
    {
        QFETCH(QByteArray, content);
        QVERIFY(writeIni(content));
        LoadConfig();
        QTEST(m_recorder.briefs(), "reports");
        QTEST(int(PenWidth), "width");
        QTEST(int(PenColor), "color");
        QTEST(int(SoundOn), "sound");
        // Writing leaves every line that the program does not own as it was.
        SaveConfig();
        QTEST(m_recorder.briefs(), "reports");
        const QByteArray after = readIni();
        for (const QByteArray &line : content.split('\n')) {
            const QByteArray key = line.left(line.indexOf('=')).trimmed().toLower();
            const bool ours =
                QByteArrayList{"sound", "width", "image", "color", "psize", "cshow", "gitter"}
                    .contains(key);
            if (!ours)
                QVERIFY2(after.contains(line), line.toHex().constData());
        }
    }

    // Settings as other editors save them: with the UTF-8 byte-order mark, with a CR alone at
    // each line's end, with NUL bytes before the header. They are read as they stand, and
    // written back into the same section with the file's own line ends; every other byte stays.
    void settingsAsOtherEditorsSaveThem_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("end");
        const QByteArray body = "[Optionen]@Width=9@Sound=0@; a note@";
        auto with = [&](const QByteArray &before, const char *end) {
            return before + QByteArray(body).replace('@', end);
        };
        QTest::newRow("a byte-order mark") << with("\xEF\xBB\xBF", "\r\n") << QByteArray("\r\n");
        QTest::newRow("a CR alone ends each line") << with("", "\r") << QByteArray("\r");
        QTest::newRow("a mark and a CR alone") << with("\xEF\xBB\xBF", "\r") << QByteArray("\r");
        QTest::newRow("NUL bytes before the header")
            << with(QByteArray(3, '\0'), "\n") << QByteArray("\n");
    }
    void settingsAsOtherEditorsSaveThem()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, end);
        QVERIFY(writeIni(content));
        LoadConfig();
        QVERIFY(m_recorder.reports().isEmpty());
        QCOMPARE(PenWidth, qint16(9));
        QCOMPARE(SoundOn, kFalse);
        SaveConfig();
        const QByteArray added = "Image=1" + end + "Color=0" + end + "PSize=-1" + end + "CShow=-1" +
                                 end + "Gitter=-1" + end;
        const QByteArray sound = "Sound=0" + end;
        QCOMPARE(readIni(), QByteArray(content).replace(sound, sound + added));
    }

    // A file that is only the byte-order mark gets its section right after it.
    void aFileOfOnlyTheMarkTakesTheSectionAfterIt()
    {
        QVERIFY(writeIni("\xEF\xBB\xBF"));
        SaveOption("Width", "9");
        QCOMPARE(readIni(), QByteArray("\xEF\xBB\xBF[Optionen]\r\nWidth=9\r\n"));
        QCOMPARE(GetOption("Width", "5"), QStringLiteral("9"));
    }

    // The program may end while a report of LoadConfig is open (a signal, the display lost):
    // the options it has not read yet are left in the file as they are; the one reported takes
    // its default, as after any answer. The next start is clean.
    void optionsNotYetReadAreKeptWhenTheProgramEndsDuringAReport()
    {
        QVERIFY(writeIni("[Optionen]\r\nSound=0\r\nImage=abc\r\nWidth=7\r\nColor=255\r\nPSize=0\r\n"
                         "CShow=0\r\nGitter=0\r\n"));
        bool ended = false;
        m_recorder.beforeAnswer([&] {
            if (!std::exchange(ended, true))
                SaveConfig(); // as the shutdown by a signal saves them
        });
        LoadConfig();
        m_recorder.beforeAnswer(nullptr);
        QVERIFY(ended);
        QCOMPARE(m_recorder.briefs(), QStringList{"LoadConfig:20:13"});
        QCOMPARE(readIni(),
                 QByteArray("[Optionen]\r\nSound=0\r\nImage=1\r\nWidth=7\r\nColor=255\r\n"
                            "PSize=0\r\nCShow=0\r\nGitter=0\r\n"));
        m_recorder.clear();
        resetState();
        LoadConfig();
        QVERIFY(m_recorder.reports().isEmpty());
        QCOMPARE(PenWidth, qint16(7));
    }

    // Where the store lies when the environment is odd: a relative XDG_CONFIG_HOME is ignored,
    // as the base directory rules say; without HOME the home is the account's, not "/".
    void theStoreFollowsTheBaseDirectoryRules_data()
    {
        QTest::addColumn<QByteArray>("configHome"); // "-" for unset
        QTest::addColumn<QByteArray>("home");       // "-" for unset
        QTest::addColumn<QString>("folder");        // where the store's folder lies
        const QString account = QFile::decodeName(getpwuid(geteuid())->pw_dir);
        const QString home = m_dir.filePath("home");
        QTest::newRow("an absolute XDG_CONFIG_HOME")
            << m_dir.filePath("conf").toUtf8() << home.toUtf8() << m_dir.filePath("conf");
        QTest::newRow("a relative XDG_CONFIG_HOME is ignored")
            << QByteArray("conf") << home.toUtf8() << home + "/.config";
        QTest::newRow("XDG_CONFIG_HOME unset")
            << QByteArray("-") << home.toUtf8() << home + "/.config";
        QTest::newRow("HOME unset: the account's home")
            << QByteArray("-") << QByteArray("-") << account + "/.config";
        QTest::newRow("HOME empty: the account's home")
            << QByteArray("-") << QByteArray("") << account + "/.config";
    }
    void theStoreFollowsTheBaseDirectoryRules()
    {
        QFETCH(QByteArray, configHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, folder);
        const QByteArray oldHome = qgetenv("HOME");
        auto set = [](const char *name, const QByteArray &value) {
            if (value == "-")
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("XDG_CONFIG_HOME", configHome);
        set("HOME", home);
        const QString path = iniPath();
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        QCOMPARE(path, folder + "/Malvora V/Malvora V.ini");
    }

    // What start and shutdown do with the settings: the seven options, the language and the two
    // windows' places read; the options and the places written at shutdown. With a file of 5 MB
    // all of it stays far below a second (the whole program measured: about 0.2 s more at start
    // and 0.1 s more at the end than with a small file).
    void aFileOfSeveralMegabytesIsReadAndKeptQuickly()
    {
        QByteArray big = "[Optionen]\r\nWidth=9\r\n";
        const QByteArray filler = "; " + QByteArray(8, 'x') + "\r\n";
        while (big.size() < 5'000'000)
            big += filler;
        big += "Color=255\r\n";
        QVERIFY(writeIni(big));
        QElapsedTimer clock;
        clock.start();
        LoadConfig();
        for (const char *key : {"Sprache", "PLeft", "PTop", "CLeft", "CTop"})
            GetOption(QLatin1String(key), "0");
        const qint64 start = clock.restart();
        saveOptionsTogether([] {
            SaveConfig();
            for (const char *key : {"PLeft", "PTop", "CLeft", "CTop"})
                SaveOption(QLatin1String(key), "100");
        });
        const qint64 end = clock.elapsed();
        qInfo("5 MB of settings: %lld ms to read at start, %lld ms to write at shutdown", start,
              end);
        QVERIFY2(start < 750 && end < 750, qPrintable(QStringLiteral("%1 %2").arg(start).arg(end)));
        QVERIFY(m_recorder.reports().isEmpty());
        QCOMPARE(PenWidth, qint16(9));
        QCOMPARE(PenColor, 255);
        const QByteArray after = readIni();
        QVERIFY(after.startsWith("[Optionen]\r\nWidth=9\r\n"));
        QCOMPARE(after.count(filler), big.count(filler)); // every line of the parent's kept
        QVERIFY(after.contains("\r\nColor=255\r\n"));
        QVERIFY(after.contains("\r\nCTop=100\r\n"));
    }

    // Writes held in a batch reach the file together, at its end: reads see them at once, the
    // file only then; a failed write keeps them for the next try.
    void aBatchWritesTheFileOnce()
    {
        QVERIFY(writeIni("[Optionen]\r\nWidth=7\r\n"));
        SettingsStore::beginBatch();
        SaveOption("Width", "8");
        SaveOption("Sound", "0");
        QCOMPARE(GetOption("Width", "5"), QStringLiteral("8"));
        QCOMPARE(readIni(), QByteArray("[Optionen]\r\nWidth=7\r\n"));
        const QString folder = QFileInfo(iniPath()).absolutePath();
        if (lockFolder(folder)) {
            QVERIFY_THROWS_EXCEPTION(Failure, SettingsStore::commitBatch());
            unlockFolder(folder);
            QCOMPARE(readIni(), QByteArray("[Optionen]\r\nWidth=7\r\n"));
        }
        SettingsStore::commitBatch();
        QCOMPARE(readIni(), QByteArray("[Optionen]\r\nWidth=8\r\nSound=0\r\n"));
        SaveOption("Width", "9"); // outside a batch, at once again
        QCOMPARE(readIni(), QByteArray("[Optionen]\r\nWidth=9\r\nSound=0\r\n"));
    }

    // A settings file that never ends or would block (a named pipe no one writes, a link to an
    // endless device) or that is larger than any settings file: every key is reported at once
    // ("path/file access error"), the options keep their defaults, and saving leaves the pipe or
    // the link as it is.
    void aSettingsFileThatIsNoRegularFileIsReportedAndLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a named pipe") << "pipe";
        QTest::newRow("a link to /dev/zero") << "zero";
        QTest::newRow("a file of 20 MB") << "large";
    }
    void aSettingsFileThatIsNoRegularFileIsReportedAndLeftAlone()
    {
        QFETCH(QString, kind);
        QDir().mkpath(QFileInfo(iniPath()).absolutePath());
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(iniPath()).constData(), 0600), 0);
        else if (kind == "zero")
            QVERIFY(QFile::link("/dev/zero", iniPath()));
        else
            QVERIFY(writeIni("[Optionen]\r\nWidth=9\r\n" + QByteArray(20'000'000, ';')));
        QElapsedTimer clock;
        clock.start();
        LoadConfig();
        QCOMPARE(m_recorder.reports().size(), 7);
        for (const ReportRecorder::Report &r : m_recorder.reports())
            QCOMPARE(r.number, 75);
        QCOMPARE(PenWidth, qint16(5));
        QCOMPARE(SoundOn, kTrue);
        m_recorder.clear();
        SaveConfig();
        QCOMPARE(m_recorder.reports().size(), 7);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        const QFileInfo after(iniPath());
        if (kind == "pipe")
            QVERIFY(!after.isFile() && after.exists());
        else if (kind == "zero")
            QCOMPARE(after.symLinkTarget(), QStringLiteral("/dev/zero"));
        else
            QCOMPARE(after.size(), 20'000'000 + 21);
        QVERIFY(QFile::remove(iniPath()));
    }

    // Shutdown with the settings folder on a file system that has turned read-only: every key
    // is reported, and the file stays as it was, with no temporary file beside it.
    void aReadOnlySettingsFolderAtShutdownLeavesTheFileWhole()
    {
        const QString folder = QFileInfo(iniPath()).absolutePath();
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        WriteFailures::SmallDisk disk(folder, 64);
        if (!disk.mounted())
            QSKIP("only root can mount a small disk here");
        const QByteArray old = "[Optionen]\r\nWidth=7\r\n; a parent's note\r\n";
        QVERIFY(writeIni(old));
        LoadConfig();
        QVERIFY(disk.makeReadOnly());
        PenWidth = 12;
        SaveConfig();
        QCOMPARE(m_recorder.reports().size(), 7);
        QVERIFY(m_recorder.briefs().first().startsWith("SaveConfig:10:"));
        QCOMPARE(readIni(), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Malvora V.ini"});
    }

    // Shutdown on a disk that is full (a real small tmpfs): the one write of the file is reported
    // (SaveConfig, statement 80, "path/file access error"), and the old file stays byte for
    // byte, with no temporary file beside it.
    void aFullDiskAtShutdownKeepsTheOldFile()
    {
        const QString folder = QFileInfo(iniPath()).absolutePath();
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        WriteFailures::SmallDisk disk(folder, 64);
        if (!disk.mounted())
            QSKIP("only root can mount a small disk here");
        const QByteArray old = "[Optionen]\r\nWidth=7\r\n; a parent's note\r\n";
        QVERIFY(writeIni(old));
        LoadConfig();
        QFile filler(folder + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        PenWidth = 12;
        saveOptionsTogether([] { SaveConfig(); });
        QCOMPARE(m_recorder.briefs(), QStringList{"SaveConfig:80:75"});
        QCOMPARE(readIni(), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({"Malvora V.ini", "filler"}));
    }

    // A settings folder that cannot be made because the home (or the folder above) is
    // read-only is "permission denied" (70), not "path not found".
    void aReadOnlyHomeIsPermissionDenied()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        WriteFailures::SmallDisk disk(home.path(), 64);
        if (disk.mounted())
            QVERIFY(disk.makeReadOnly());
        else if (!lockFolder(home.path()))
            QSKIP("the home cannot be made read-only here");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config"));
        SaveConfig();
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        if (!disk.mounted())
            unlockFolder(home.path());
        QCOMPARE(m_recorder.reports().size(), 7);
        for (const ReportRecorder::Report &r : m_recorder.reports())
            QCOMPARE(r.number, 70);
    }

    void aFailedWriteLeavesTheOldFileWhole()
    {
        QVERIFY(writeIni("[Optionen]\nWidth=7\n"));
        const QString folder = QFileInfo(iniPath()).absolutePath();
        if (!lockFolder(folder))
            QSKIP("the folder cannot be made read-only here");
        LoadConfig();
        SaveConfig();
        unlockFolder(folder);
        QCOMPARE(m_recorder.reports().size(), 7);
        QVERIFY(m_recorder.briefs().first().startsWith("SaveConfig:10:"));
        QCOMPARE(readIni(), QByteArray("[Optionen]\nWidth=7\n"));
    }

    void anUnwritableStoreIsReportedForEveryKey()
    {
        // The store's folder cannot be made where a file of that name lies.
        QFile::remove(iniPath());
        const QString folder = QFileInfo(iniPath()).absolutePath();
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LoadConfig(); // reads give the defaults
        QCOMPARE(PenWidth, qint16(5));
        SaveConfig();
        QFile::remove(folder);
        QCOMPARE(m_recorder.reports().size(), 7);
        QVERIFY(m_recorder.briefs().first().startsWith("SaveConfig:10:"));
        QVERIFY(m_recorder.briefs().last().startsWith("SaveConfig:70:"));
    }

    void aLineBreakInAValueCannotAddAKey()
    {
        SettingsStore::SaveSetting("Malvora V", "Optionen", "Width", "5\nSound=0");
        QCOMPARE(SettingsStore::GetSetting("Malvora V", "Optionen", "Sound", "none"),
                 QStringLiteral("none"));
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -99999 for a type mismatch, 99999 for an overflow
        QTest::newRow("plain") << "5" << 5;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("half rounds to even, down") << "2.5" << 2;
        QTest::newRow("half rounds to even, up") << "3.5" << 4;
        QTest::newRow("hexadecimal") << "&HFF" << 255;
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("too large") << "32768" << 99999;
        QTest::newRow("too small") << "-32769" << 99999;
        QTest::newRow("text") << "abc" << -99999;
        QTest::newRow("empty") << "" << -99999;
        QTest::newRow("number and text") << "5x" << -99999;
    }
    void conversions()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        try {
            const int got = toInt16(text);
            QCOMPARE(got, value);
        } catch (const Failure &f) {
            QCOMPARE(f.number, value == 99999 ? 6 : 13);
            QVERIFY(value == 99999 || value == -99999);
        }
    }

    void booleans()
    {
        QCOMPARE(toBool16("-1"), kTrue);
        QCOMPARE(toBool16("5"), kTrue);
        QCOMPARE(toBool16("0"), kFalse);
        QCOMPARE(toBool16("True"), kTrue);
        QVERIFY_THROWS_EXCEPTION(Failure, toBool16("yes"));
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
