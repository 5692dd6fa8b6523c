/*
 * Checks how the folders for files, drawings and protocols follow from the program's place and
 * from HOME and XDG_DATA_HOME. One temporary tree, built once before the first test, holds the
 * sample layouts; the tests point the program folder at one of them and compare the paths that
 * ProgramFolders and ProtocolFiles return. These settings belong to the whole process, so a test
 * that changes them must not leak into the next. The last two tests go on to the disk: what is
 * created before writing, and how a file list treats a folder that appears later.
 */
#include "base/failure.h"
#include "errors/protocolfiles.h"
#include "lessons/filelistbox.h"
#include "platform/programfolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

// Where a copy of the program finds its files and keeps drawings and protocols: beside itself
// when it has a folder of its own, in the user's data folder when it is installed for all users.
class TestProgramFolders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    QString at(const QString &relative) const { return m_root.filePath(relative); }
    void make(const QString &relative) { QVERIFY(QDir().mkpath(at(relative))); }
    void touch(const QString &relative)
    {
        QFile file(at(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // An own folder (a build's dist folder), an installed copy, and two copies that only
        // look alike.
        make("dist/pics");
        touch("dist/english.lng");
        make("usr/bin");
        make("usr/share/malvora");
        touch("usr/share/malvora/english.lng");
        make("user/share/malvora");
        // The file stands for the program itself: this folder ends in share/malvora like the
        // installed one, yet it is the copy's own.
        touch("user/share/malvora/malvora");
        make("loose/bin");
        make("loose/share");
        make("filed/bin");
        // Here share exists but is a file, so no malvora folder can lie below it.
        touch("filed/share");
        make("home");
        // Moves the fallback data folder into the temporary tree, away from the home of whoever
        // runs the tests.
        qputenv("HOME", at("home").toUtf8());
    }
    void cleanup()
    {
        // Qt Test calls cleanup() after each data row, also after a failed one, so every row
        // starts without a program folder or XDG_DATA_HOME from the row before.
        ProgramFolders::setProgramFolder(QString());
        qunsetenv("XDG_DATA_HOME");
    }

    void theLayoutSaysWhichCopyItIs_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<bool>("shared");
        QTest::newRow("a build's folder with its files beside the program") << "dist" << false;
        QTest::newRow("bin beside share/malvora is an installed copy") << "usr/bin" << true;
        QTest::newRow("a copy for one user in its data folder has its own folder")
            << "user/share/malvora" << false;
        QTest::newRow("a share folder without malvora is no installed copy")
            << "loose/bin" << false;
        QTest::newRow("a file named share is no installed copy") << "filed/bin" << false;
        QTest::newRow("a folder that is not there has its own folder") << "gone/bin" << false;
    }
    void theLayoutSaysWhichCopyItIs()
    {
        QFETCH(QString, programFolder);
        QFETCH(bool, shared);
        // The layout is asked for twice, with the folder as argument and through the stored
        // program folder; both must agree.
        QCOMPARE(ProgramFolders::isSharedLayout(at(programFolder)), shared);
        ProgramFolders::setProgramFolder(at(programFolder));
        QCOMPARE(ProgramFolders::isShared(), shared);
    }

    void aCopyInItsOwnFolderKeepsEverythingBesideIt()
    {
        ProgramFolders::setProgramFolder(at("dist"));
        // Set only to show that it has no effect: a copy with its own folder stays in dist even
        // when a data folder is named.
        qputenv("XDG_DATA_HOME", at("data").toUtf8());
        QCOMPARE(ProgramFolders::filesFolder(), at("dist"));
        QCOMPARE(ProgramFolders::writeFolder(), at("dist"));
        // The pictures folder ends in a slash, the other folders do not.
        QCOMPARE(ProgramFolders::picturesFolder(), at("dist") + "/pics/");
        QCOMPARE(ProtocolFiles::folder(), at("dist"));
    }

    void anInstalledCopyKeepsDrawingsInTheUsersDataFolder_data()
    {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QString>("userFolder");
        QTest::newRow("XDG_DATA_HOME set")
            << at("data with blank").toUtf8() << at("data with blank") + "/malvora";
        QTest::newRow("XDG_DATA_HOME unset")
            << QByteArray() << at("home") + "/.local/share/malvora";
        // Taken as it stands, "data" would depend on the current directory, so the path falls back
        // to HOME as if the variable were unset.
        QTest::newRow("a relative XDG_DATA_HOME is ignored")
            << QByteArray("data") << at("home") + "/.local/share/malvora";
    }
    void anInstalledCopyKeepsDrawingsInTheUsersDataFolder()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(QString, userFolder);
        // An empty value means unset, which already holds here because cleanup() removed the
        // variable after the row before.
        if (!dataHome.isEmpty())
            qputenv("XDG_DATA_HOME", dataHome);
        ProgramFolders::setProgramFolder(at("usr/bin"));
        // The program's files are found from usr/bin by going to its sibling share/malvora; they
        // stay apart from the folder written to.
        QCOMPARE(ProgramFolders::filesFolder(), at("usr/share/malvora"));
        QCOMPARE(ProgramFolders::userFolder(), userFolder);
        QCOMPARE(ProgramFolders::writeFolder(), userFolder);
        QCOMPARE(ProgramFolders::picturesFolder(), userFolder + "/pics/");
        QCOMPARE(ProtocolFiles::folder(), userFolder);
    }

    // Without HOME (or with an empty or relative one) Qt would take "/" as the home: the
    // drawings of an installed copy then go to the home of the user's account instead.
    void withoutHomeTheAccountsHomeIsUsed_data()
    {
        QTest::addColumn<QByteArray>("home"); // "-" for unset
        QTest::newRow("HOME unset") << QByteArray("-");
        QTest::newRow("HOME empty") << QByteArray("");
        QTest::newRow("HOME relative") << QByteArray("home");
    }
    void withoutHomeTheAccountsHomeIsUsed()
    {
        QFETCH(QByteArray, home);
        // HOME is put back before the comparison, because a failing QCOMPARE leaves the function
        // at once and later tests would run with the changed value. The folder must therefore be
        // read in between.
        const QByteArray old = qgetenv("HOME");
        if (home == "-")
            qunsetenv("HOME");
        else
            qputenv("HOME", home);
        ProgramFolders::setProgramFolder(at("usr/bin"));
        const QString folder = ProgramFolders::picturesFolder();
        qputenv("HOME", old);
        const QString account = QFile::decodeName(getpwuid(geteuid())->pw_dir);
        // cleanPath() joins doubled slashes: an account whose home is "/" gives
        // "//.local/share/malvora", which becomes "/.local/share/malvora".
        QCOMPARE(folder, QDir::cleanPath(account + "/.local/share/malvora") + "/pics/");
    }

    // The pictures folder and the protocol's folder of an installed copy are made when first
    // written to, for the user alone; an own folder's missing pictures folder stays missing.
    void foldersAreMadeBeforeWritingOnlyForAnInstalledCopy_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<bool>("made");
        QTest::newRow("installed copy") << "usr/bin" << true;
        QTest::newRow("own folder") << "dist" << false;
    }
    void foldersAreMadeBeforeWritingOnlyForAnInstalledCopy()
    {
        QFETCH(QString, programFolder);
        QFETCH(bool, made);
        // A fresh folder for each row, so that nothing made by an earlier row can pass for a
        // result of this one.
        QTemporaryDir data;
        QVERIFY(data.isValid());
        // Two levels are missing here, so the parents have to be made as well.
        const QString dataHome = data.filePath("new/share");
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        ProgramFolders::setProgramFolder(at(programFolder));
        // For the own folder the path is put together by hand, since picturesFolder() would give
        // dist/pics, which initTestCase() has made.
        const QString pics = made ? ProgramFolders::picturesFolder() : dataHome + "/malvora/pics/";
        ProgramFolders::makeBeforeWriting(pics);
        QCOMPARE(QFileInfo(pics).isDir(), made);
        // Looks at the topmost missing parent, so a half-made path would be noticed too.
        QCOMPARE(QFileInfo::exists(data.filePath("new")), made);
        if (made) {
            // The mask 0x0077 picks the rights of group and others; none may be set, on the new
            // parents as little as on the last folder.
            for (const QString &dir : {data.filePath("new"), dataHome, dataHome + "/malvora", pics})
                QCOMPARE(QFileInfo(dir).permissions() & 0x0077, QFile::Permissions());
            // A folder that is there is left as it is.
            QVERIFY(QFile::setPermissions(pics, QFile::Permissions(0x7755)));
            // 0x7755 lets group and others read and enter, so a second call that tightened the
            // rights again would show in the comparison.
            ProgramFolders::makeBeforeWriting(pics);
            QCOMPARE(QFileInfo(pics).permissions(), QFile::Permissions(0x7755));
        }

        // The protocol, too, makes its folder for an installed copy only.
        QCOMPARE(ProtocolFiles::append(dataHome + "/other/x.EPT", "report") ==
                     WholeFile::Outcome::Written,
                 made);
        // The outcome and the disk must agree: where append() did not report Written, no file may
        // be there.
        QCOMPARE(QFileInfo::exists(dataHome + "/other/x.EPT"), made);
    }

    void theFileListOfAFolderMadeLaterIsEmptyUntilThen()
    {
        FileListBox list;
        list.setPattern("*.bmp");
        // Stays false when nothing is thrown or when the failure carries another number, so both
        // cases fail the check below.
        bool reported = false;
        try {
            list.setPath(at("data/not yet"));
        } catch (const Failure &failure) {
            reported = failure.number == 76;
        }
        QVERIFY2(reported, "a missing folder is path not found where it is not made later");

        list.setMissingIsEmpty(true);
        list.setPath(at("data/not yet"));
        QCOMPARE(list.count(), 0);
        make("data/not yet");
        touch("data/not yet/Haus.bmp");
        // The list was filled while the folder was missing; this reads it again with the same path
        // and pattern.
        list.refresh();
        QCOMPARE(list.fileNames(), QStringList{"Haus.bmp"});
    }
};

QTEST_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"
