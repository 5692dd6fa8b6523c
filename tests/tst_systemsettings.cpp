/*
 * Feeds short settings texts to SystemSettings and checks what the rest of the program then sees:
 * the options that LoadConfig sets, the switches in classroom(), the lessons on offer and the
 * stored PIN hash. The machine's settings, the command line's options and the user's ini file are
 * shared by the whole process, so cleanup() resets them after every test. Where they meet, the
 * order matters: the texts and options are put in place first, and LoadConfig is called last.
 * Separate tests cover the folder patterns, the choice of a free file name and the place of the
 * settings file.
 */
#include "app/allgemein.h"
#include "app/commandline.h"
#include "app/config.h"
#include "app/endpin.h"
#include "app/systemsettings.h"
#include "drawing/savedrawing.h"
#include "platform/programfolders.h"
#include "settingsfixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <unistd.h>

using SystemSettings::classroom;

// The machine's settings file: what it locks and what it only suggests, the classroom's
// switches read on the safe side, the teacher's PIN, the pictures pattern and the command line.
class TestSystemSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    // Runs the command-line parser on strings in place of the real streams. The result is the exit
    // status, or -1 where the parser gives none and the program would go on to start; the statuses
    // expected here are 0 and 2, so -1 cannot be mistaken for one.
    static int run(const QStringList &arguments, const QString &input = QString(),
                   QString *out = nullptr, QString *err = nullptr)
    {
        // The input is copied because QTextStream needs a string it may change. The strings stand
        // before the streams, so they outlive them.
        QString in = input, o, e;
        QTextStream inStream(&in), outStream(&o), errStream(&e);
        const std::optional<int> status =
            CommandLine::parse(QStringList{"malvora"} + arguments, inStream, outStream, errStream);
        outStream.flush();
        errStream.flush();
        if (out)
            *out = o;
        if (err)
            *err = e;
        return status.value_or(-1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toUtf8());
    }

    void cleanup()
    {
        // An empty text stands for a machine without a settings file: no locks and no defaults.
        SystemSettings::loadBytes({});
        CommandLine::setOptions({});
        QFile::remove(SettingsFixture::iniPath());
    }

    void lockedValuesWinAndDefaultsGiveWay()
    {
        // Gitter and Image are left out on purpose. Gitter can then only come from the defaults,
        // and an Image line found later could only have been added by the save.
        QVERIFY(SettingsFixture::writeIni("[Optionen]\r\nWidth=9\r\nColor=255\r\nSound=0\r\n"));
        SystemSettings::loadBytes("[Defaults]\nWidth=20\nGitter=0\nSound=-1\n"
                                  "[Locked]\nColor=65280\nimage=7\n");
        Allgemein::LoadConfig();
        QCOMPARE(Allgemein::PenWidth, qint16(9));     // the user's value over the default
        QCOMPARE(Allgemein::SoundOn, qint16(0));      // the same
        QCOMPARE(Allgemein::gridFlag, qint16(0));     // the default where the user has none
        QCOMPARE(Allgemein::PenColor, qint32(65280)); // the lock over the user's value
        QCOMPARE(Allgemein::lessonNumber, qint16(7)); // the lock, its key in another case
        // This gives 16711680, which is neither the lock's 65280 nor the 255 in the user's file,
        // so whichever of them a save wrote by mistake would be seen below.
        Allgemein::PenColor = 255 * 256 * 256;
        Allgemein::lessonNumber = 3;
        Allgemein::saveOptionsTogether([] { Allgemein::SaveConfig(); });
        const QByteArray ini = SettingsFixture::readIni();
        QVERIFY2(ini.contains("Color=255\r\n"), ini); // the user's own line, untouched
        QVERIFY2(!ini.contains("Image="), ini);       // a locked value is never written
        QVERIFY2(ini.contains("Width=9\r\n"), ini);
    }

    void aLockedValueThatCannotBeReadKeepsTheProgramsDefault()
    {
        QVERIFY(SettingsFixture::writeIni("[Optionen]\r\nWidth=9\r\n"));
        SystemSettings::loadBytes("[Locked]\nWidth=99\n");
        Allgemein::LoadConfig();
        // Neither the 99 of the lock nor the user's 9. An unusable lock still shuts out the user's
        // value, so the program's own default of 5 remains.
        QCOMPARE(Allgemein::PenWidth, qint16(5));
        // The optional holds an empty string and is not itself empty: Width still counts as
        // locked, only without a usable value.
        QCOMPARE(SystemSettings::lockedOption("Width"), std::optional<QString>(QString()));
    }

    void switches_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("unreadable");
        // One column serves all four switches, since each row gives them the same state. For
        // prints, -1 means that no limit is set and 0 that nothing may be printed.
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("prints");
        QTest::newRow("no file: every switch off") << QByteArray() << false << false << -1;
        QTest::newRow("switches at -1 are on")
            << QByteArray("[Locked]\nFullScreen=-1\nNoEnd=-1\nNoWeb=-1\nNewName=-1\nPrints=3\n")
            << false << true << 3;
        QTest::newRow("switches at 0 are off")
            << QByteArray("[Locked]\nFullScreen=0\nNoEnd=0\nNoWeb=0\nNewName=0\n") << false << false
            << -1;
        // Also shows that section and key names are read without regard to case, that an empty
        // value counts as on, and that a print limit which is no number becomes 0.
        QTest::newRow("a switch that is no number counts as on")
            << QByteArray("[locked]\nfullscreen=yes\nNOEND=\nNoWeb=x\nNewName=?\nPrints=many\n")
            << false << true << 0;
        QTest::newRow("switches in [Defaults] count for nothing")
            << QByteArray("[Defaults]\nFullScreen=-1\nNoEnd=-1\nNoWeb=-1\nNewName=-1\nPrints=0\n")
            << false << false << -1;
        // Differs from the first row only in the flag. The text is empty in both, so the content
        // alone could not tell a missing file from an unreadable one.
        QTest::newRow("an unreadable file turns every lock on")
            << QByteArray() << true << true << 0;
        // Prints=4 would be valid by itself; the negative pause brings it down to 0. The row also
        // shows that 1 switches a lock on just as -1 does.
        QTest::newRow("a bad PrintPause turns printing off")
            << QByteArray("[Locked]\nFullScreen=1\nNoEnd=1\nNoWeb=1\nNewName=1\nPrints=4\n"
                          "PrintPause=-5\n")
            << false << true << 0;
    }
    void switches()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, unreadable);
        QFETCH(bool, on);
        QFETCH(int, prints);
        SystemSettings::loadBytes(file, unreadable);
        QCOMPARE(classroom().fullScreen, on);
        QCOMPARE(classroom().noEnd, on);
        QCOMPARE(classroom().noWeb, on);
        QCOMPARE(classroom().newName, on);
        QCOMPARE(classroom().prints, prints);
    }

    void aFileThatIsNoRegularFileLocksEverything()
    {
        // A path that exists but cannot be read as a file gets the strict treatment, while the
        // missing file below means that nothing is locked.
        SystemSettings::load(m_root.path()); // a folder
        QVERIFY(classroom().noEnd && classroom().fullScreen && classroom().prints == 0);
        SystemSettings::load(m_root.filePath("missing.ini"));
        QVERIFY(!classroom().noEnd && !classroom().fullScreen && classroom().prints == -1);
    }

    void lessons_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<qint16>>("offered");
        QTest::newRow("a range") << "5-8" << QList<qint16>{5, 6, 7, 8};
        // The result is sorted whatever the order in the file, and the space after the comma does
        // no harm.
        QTest::newRow("a list") << "7, 1,3" << QList<qint16>{1, 3, 7};
        QTest::newRow("ranges and numbers") << "40-42,2" << QList<qint16>{2, 40, 41, 42};
        // Single numbers are dropped one by one: 43 and 0 lie outside 1 to 42, while 41 and 1
        // stay.
        QTest::newRow("lessons beyond 42 are left out") << "41,43,0,1" << QList<qint16>{1, 41};
        // The whole range goes. It is not cut down to 40 to 42, so only the 3 is left.
        QTest::newRow("a range past 42 is left out") << "40-50,3" << QList<qint16>{3};
        // An empty list means no restriction, so a value without one usable lesson does not leave
        // the user with nothing to open.
        QTest::newRow("no lesson at all offers every one") << "abc" << QList<qint16>{};
        QTest::newRow("a backward range is left out") << "8-5" << QList<qint16>{};
    }
    void lessons()
    {
        QFETCH(QString, value);
        QFETCH(QList<qint16>, offered);
        SystemSettings::loadBytes("[Locked]\nLessons=" + value.toUtf8() + "\n");
        QCOMPARE(classroom().lessons, offered);
    }

    void theLessonButtonsGoRoundTheOfferedLessons()
    {
        // Offers 5, 6, 7 and 20. Forward from 7 skips the gap to 20, forward from 20 wraps to 5,
        // and backward from 5 wraps to 20.
        SystemSettings::loadBytes("[Locked]\nLessons=5-7,20\n");
        QCOMPARE(SystemSettings::nextLesson(5, true, 42), qint16(6));
        QCOMPARE(SystemSettings::nextLesson(7, true, 42), qint16(20));
        QCOMPARE(SystemSettings::nextLesson(20, true, 42), qint16(5));
        QCOMPARE(SystemSettings::nextLesson(5, false, 42), qint16(20));
        QCOMPARE(SystemSettings::nextLesson(1, true, 42), qint16(5)); // from outside the range
        // A lesson that is not offered is replaced by the first one on offer; one that is offered
        // comes back unchanged.
        QCOMPARE(SystemSettings::offeredLesson(3), qint16(5));
        QCOMPARE(SystemSettings::offeredLesson(6), qint16(6));
        SystemSettings::loadBytes({});
        // With no restriction, the third argument is the last lesson, and the steps wrap between
        // it and 1.
        QCOMPARE(SystemSettings::nextLesson(42, true, 42), qint16(1));
        QCOMPARE(SystemSettings::nextLesson(1, false, 42), qint16(42));
    }

    void theStartLessonIsOneOffered_data()
    {
        QTest::addColumn<QByteArray>("file");
        // 0 means that no lesson was given on the command line.
        QTest::addColumn<int>("commandLine");
        QTest::addColumn<int>("lesson");
        QTest::newRow("the user's lesson outside the range: the first offered")
            << QByteArray("[Locked]\nLessons=5-8\n") << 0 << 5;
        QTest::newRow("Image of [Defaults] where the user has none")
            << QByteArray("[Defaults]\nImage=12\n") << 0 << 12;
        QTest::newRow("the command line over the user's lesson") << QByteArray() << 30 << 30;
        // Lesson 6 wins although the command line asks for 30.
        QTest::newRow("a locked Image over the command line")
            << QByteArray("[Locked]\nImage=6\nLessons=5-8\n") << 30 << 6;
        // 30 is not among 5 to 8, and the result is 5, the first on offer. It is neither 30 nor
        // the nearest lesson, 8.
        QTest::newRow("the command line, but only inside the range")
            << QByteArray("[Locked]\nLessons=5-8\n") << 30 << 5;
    }
    void theStartLessonIsOneOffered()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, commandLine);
        QFETCH(int, lesson);
        QVERIFY(SettingsFixture::writeIni("[Optionen]\r\nSound=0\r\n"));
        // The user's file depends on the row. A row that does not name Image gets a user's lesson
        // of 2, which must then give way. A row that names it keeps a file with only Sound, and a
        // row with [Defaults] has no user's file at all.
        if (!file.contains("Image"))
            QVERIFY(SettingsFixture::writeIni("[Optionen]\r\nImage=2\r\n"));
        if (file.contains("[Defaults]"))
            QFile::remove(SettingsFixture::iniPath());
        SystemSettings::loadBytes(file);
        CommandLine::Options options;
        if (commandLine)
            options.lesson = qint16(commandLine);
        // Set even when empty, and before LoadConfig, which takes the lesson from here.
        CommandLine::setOptions(options);
        Allgemein::LoadConfig();
        QCOMPARE(Allgemein::lessonNumber, qint16(lesson));
    }

    void thePinIsKeptOnlyAsASaltedHash()
    {
        const QString a = EndPin::hashPin("4711");
        const QString b = EndPin::hashPin("4711");
        QVERIFY(a != b); // salted
        QVERIFY(!a.contains("4711"));
        QVERIFY(EndPin::isPinHash(a));
        QVERIFY(EndPin::pinMatches("4711", a));
        QVERIFY(EndPin::pinMatches("4711", b));
        QVERIFY(!EndPin::pinMatches("4712", a));
        // An empty PIN fails, and so does the right one with a digit added, so a matching
        // beginning is not enough.
        QVERIFY(!EndPin::pinMatches("", a));
        QVERIFY(!EndPin::pinMatches("47110", a));
        QElapsedTimer timer;
        timer.start();
        // The answer is dropped, as only the time counts: hashing in many rounds is slow by
        // design, yet a check has to stay under half a second.
        EndPin::pinMatches("0000", a);
        QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
    }

    // The stored form is a kind, a number of rounds, a salt in hex and a hash in hex, joined by
    // dollar signs. The rows that follow it at all spoil one part each.
    void anEndPinOfAnotherFormEndsNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("the PIN in the clear") << "4711";
        QTest::newRow("a hash without its salt") << "sha256$20000$" + QString(64, u'a');
        QTest::newRow("another kind of hash")
            << "md5$1$" + QString(32, u'a') + "$" + QString(32, u'b');
        // The letter g is no hex digit; the lengths and the other parts are as they should be.
        QTest::newRow("a salt that is no hex")
            << "sha256$20000$" + QString(32, u'g') + "$" + QString(64, u'a');
        QTest::newRow("no rounds") << "sha256$0$" + QString(32, u'a') + "$" + QString(64, u'a');
        QTest::newRow("empty") << "";
    }
    void anEndPinOfAnotherFormEndsNothing()
    {
        QFETCH(QString, stored);
        QVERIFY(!EndPin::isPinHash(stored));
        QVERIFY(!EndPin::pinMatches("4711", stored));
        // The stored text offered as its own PIN must fail too, or a PIN written in the clear
        // would work by plain comparison.
        QVERIFY(!EndPin::pinMatches(stored, stored));
        SystemSettings::loadBytes("[Locked]\nNoEnd=-1\nEndPin=" + stored.toUtf8() + "\n");
        // The lock stays on although its PIN is dropped, so a badly written EndPin does not open
        // the way out.
        QVERIFY(classroom().noEnd);
        QVERIFY(classroom().endPin.isEmpty());
    }

    void hashPinPrintsTheValueOfEndPin()
    {
        QString out, err;
        // The PIN is read as a line from the input and not from the arguments. The printed line is
        // trimmed before it is used as a setting.
        QCOMPARE(run({"--hash-pin"}, "2468\n", &out, &err), 0);
        const QString value = out.trimmed();
        QVERIFY(EndPin::pinMatches("2468", value));
        // The printed value goes back in as EndPin and has to come out unchanged, dollar signs
        // included.
        SystemSettings::loadBytes("[Locked]\nNoEnd=-1\nEndPin=" + value.toUtf8() + "\n");
        QCOMPARE(classroom().endPin, value);
        // An empty line is refused with status 2 and a message on the error stream.
        QCOMPARE(run({"--hash-pin"}, "\n", &out, &err), 2);
        QVERIFY(err.contains("empty"));
    }

    void theCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // Searched for in both outputs together. An empty text is found in any string, so for
        // those rows only the status is checked.
        QTest::addColumn<QString>("said");
        QTest::newRow("nothing: the program runs") << QStringList{} << -1 << "";
        QTest::newRow("a lesson and full screen")
            << QStringList{"--lesson", "12", "--fullscreen"} << -1 << "";
        // These begin with a single dash and belong to Qt, and "offscreen" is the value of the
        // first. The parser must not take it for a stray argument.
        QTest::newRow("Qt's own options pass")
            << QStringList{"-platform", "offscreen", "-reverse"} << -1 << "";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--lesson";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "malvora ";
        QTest::newRow("an unknown option") << QStringList{"--quit-never"} << 2 << "quit-never";
        QTest::newRow("a lesson past 42") << QStringList{"--lesson", "43"} << 2 << "1 to 42";
        QTest::newRow("a lesson that is no number") << QStringList{"--lesson", "x"} << 2 << "\"x\"";
        QTest::newRow("a lesson without its number") << QStringList{"--lesson"} << 2 << "lesson";
        QTest::newRow("a stray argument") << QStringList{"Haus.bmp"} << 2 << "Haus.bmp";
    }
    void theCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        QString out, err;
        QCOMPARE(run(arguments, {}, &out, &err), status);
        QVERIFY2((out + err).contains(said), qPrintable(out + err));
        if (status == 2)
            QVERIFY2(err.startsWith("malvora: "), qPrintable(err));
    }

    void theCommandLinesLessonAndFullScreenAreKept()
    {
        // A parse that lets the program run also stores what it read, and options() gives it back.
        // cleanup() empties it for the tests after this one.
        QCOMPARE(run({"--lesson", "12", "--fullscreen"}), -1);
        QCOMPARE(CommandLine::options().lesson, std::optional<qint16>(12));
        QVERIFY(CommandLine::options().fullScreen);
    }

    // In a pattern, %u stands for the user's name, %h for the home and %% for one percent sign. An
    // empty folder in a row means that the pattern is refused.
    void picturesPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("folder");
        QTest::newRow("the user's name in a shared folder") << "/srv/pupils/%u/drawings"
                                                            << "anna"
                                                            << "/srv/pupils/anna/drawings";
        QTest::newRow("the home") << "%h/Pictures/Malvora"
                                  << "anna"
                                  << "/home/anna/Pictures/Malvora";
        QTest::newRow("a percent sign") << "/srv/100%%/%u"
                                        << "anna"
                                        << "/srv/100%/anna";
        QTest::newRow("a doubled separator is cleaned") << "/srv//%u/"
                                                        << "anna"
                                                        << "/srv/anna";
        QTest::newRow("another sequence is refused") << "/srv/%s/%u"
                                                     << "anna"
                                                     << "";
        // Left as it stands, the pattern does not begin with a slash, so it is a relative folder
        // like the one in the next row.
        QTest::newRow("an environment variable is not expanded") << "$HOME/pics"
                                                                 << "anna"
                                                                 << "";
        QTest::newRow("a relative folder is refused") << "pics/%u"
                                                      << "anna"
                                                      << "";
        QTest::newRow("a way up is refused") << "/srv/pupils/../../etc"
                                             << "anna"
                                             << "";
        // The pattern itself is in order here, so the user's name has to be checked as well: put
        // in place, it would give /srv/.. and leave the folder.
        QTest::newRow("a name that leads up is refused") << "/srv/%u"
                                                         << ".."
                                                         << "";
        QTest::newRow("a name with a separator is refused") << "/srv/%u"
                                                            << "a/b"
                                                            << "";
        QTest::newRow("a line feed is refused") << "/srv/\n/%u"
                                                << "anna"
                                                << "";
        QTest::newRow("a percent at the end is refused") << "/srv/%"
                                                         << "anna"
                                                         << "";
        QTest::newRow("the root is refused") << "/"
                                             << "anna"
                                             << "";
        // The text comes back character by character, since no shell ever sees it. A dollar sign
        // alone is therefore no ground for refusal.
        QTest::newRow("a shell's command is just a name") << "/srv/$(rm -rf ~)"
                                                          << "anna"
                                                          << "/srv/$(rm -rf ~)";
    }
    void picturesPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, user);
        QFETCH(QString, folder);
        QString why;
        const QString got =
            ProgramFolders::expandPicturesPattern(pattern, user, "/home/anna", &why);
        QCOMPARE(got, folder);
        // A reason must be given exactly when the folder is refused: both sides are true for an
        // accepted pattern and both false for a refused one.
        QCOMPARE(why.isEmpty(), !folder.isEmpty());
    }

    void aFolderOfSomeoneElseIsNoPicturesFolder()
    {
        QVERIFY(ProgramFolders::isUsersOwnOrMissing(m_root.filePath("not-there")));
        QVERIFY(ProgramFolders::isUsersOwnOrMissing(m_root.path()));
        const QString file = m_root.filePath("a-file");
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        // The file belongs to the user, but it is no folder, so ownership alone does not make a
        // path usable.
        QVERIFY(!ProgramFolders::isUsersOwnOrMissing(file));
        // A folder of another user's: root's, or nobody's where the test runs as root.
        const QString others = m_root.filePath("others");
        QVERIFY(QDir().mkpath(others));
        // Only root may give a folder away. For other users QSKIP leaves the function here, after
        // the checks above have run.
        if (geteuid() == 0)
            QCOMPARE(::chown(others.toLocal8Bit().constData(), 65534, 65534), 0);
        else
            QSKIP("needs root's rights to give a folder to another user");
        QVERIFY(!ProgramFolders::isUsersOwnOrMissing(others));
    }

    void aNewNameIsMadeInsteadOfAReplace()
    {
        const QString dir = m_root.filePath("names");
        QVERIFY(QDir().mkpath(dir));
        QCOMPARE(SaveDrawing::freeName(dir, "Zug.bmp"), QStringLiteral("Zug.bmp"));
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement.
        QFile(dir + "/Zug.bmp").open(QIODevice::WriteOnly);
        QCOMPARE(SaveDrawing::freeName(dir, "Zug.bmp"), QStringLiteral("Zug (2).bmp"));
        QFile(dir + "/Zug (2).bmp").open(QIODevice::WriteOnly);
        // QFile::exists follows links and would call this name free. With Zug.bmp, (2) and (3)
        // taken, the next free number is 4.
        QFile::link(dir + "/nowhere", dir + "/Zug (3).bmp"); // a link to nothing is taken too
        QCOMPARE(SaveDrawing::freeName(dir, "Zug.bmp"), QStringLiteral("Zug (4).bmp"));
    }

    void theSystemFilesPlaceFollowsTheLayout()
    {
        const QString own = m_root.filePath("own");
        QVERIFY(QDir().mkpath(own));
        // In a folder without the installed layout, the settings file lies beside the program.
        // With the program in a bin folder, next to share/malvora, it is looked for under etc of
        // the same prefix.
        ProgramFolders::setProgramFolder(own);
        QCOMPARE(ProgramFolders::systemSettingsFile(), own + "/malvora.ini");
        const QString prefix = m_root.filePath("prefix");
        QVERIFY(QDir().mkpath(prefix + "/bin") && QDir().mkpath(prefix + "/share/malvora"));
        ProgramFolders::setProgramFolder(prefix + "/bin");
        QCOMPARE(ProgramFolders::systemSettingsFile(), prefix + "/etc/malvora/malvora.ini");
        // Taken back here because cleanup() does not touch the program folder, and the temporary
        // one must not stay in force.
        ProgramFolders::setProgramFolder(QString());
    }
};

// No window is shown in these tests, so a QCoreApplication is enough and they run without a
// display.
QTEST_GUILESS_MAIN(TestSystemSettings)
#include "tst_systemsettings.moc"
