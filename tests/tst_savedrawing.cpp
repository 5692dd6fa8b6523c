/*
 * Tests SaveDrawing from the name a user types to the file on disk. Names are checked as plain
 * strings; the tests that write work in a temporary folder of their own, so they do not depend on
 * each other. Those that expect a refusal follow one path: set up the fault, list the folder tree,
 * save, note the number of the Failure thrown, then compare number and tree. The last ones cover
 * temporary files: which leftovers the clean-up removes, and that a save creates only names the
 * clean-up would recognise.
 */
#include "base/failure.h"
#include "drawing/savedrawing.h"
#include "platform/wholefile.h"
#include "writefailures.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <sys/inotify.h>
#include <unistd.h>

using namespace WriteFailures;

// Saving a drawing: which names are taken, the bitmap that is written, and that a failed write
// leaves the old drawing as it was and no temporary file behind.
class TestSaveDrawing : public QObject
{
    Q_OBJECT

    static QImage someDrawing(int width, int height)
    {
        // The picture differs from its own mirror images, and its colours have unequal red, green
        // and blue parts, so swapped channels or rows in the wrong order would show. At 1 by 1 the
        // rectangle is empty and only the line is drawn.
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.fillRect(QRect(3, 2, width / 2, height / 3), QColor(200, 30, 10));
        p.setPen(QPen(QColor(10, 90, 220), 5));
        p.drawLine(0, height - 1, width - 1, 0);
        return image;
    }

    static quint32 le32(const QByteArray &b, int at)
    {
        // The offset needs no alignment, which matters for fields such as the file size at 2. The
        // length is not checked here; the caller needs at least four bytes from there on.
        return qFromLittleEndian<quint32>(b.constData() + at);
    }
    static quint16 le16(const QByteArray &b, int at)
    {
        return qFromLittleEndian<quint16>(b.constData() + at);
    }

private Q_SLOTS:
    void theExtensionIsComparedWithCase_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("file");
        QTest::newRow("a bare name gets .bmp") << "Haus"
                                               << "Haus.bmp";
        QTest::newRow("capital letters are not the extension") << "Haus.BMP"
                                                               << "Haus.BMP.bmp";
        QTest::newRow("a name ending in .bmp keeps it") << "Haus.bmp"
                                                        << "Haus.bmp";
        QTest::newRow("another extension gets .bmp too") << "Haus.png"
                                                         << "Haus.png.bmp";
        // The three letters without the dot are not the ending, so it is added.
        QTest::newRow("only the last four characters count") << "bmp"
                                                             << "bmp.bmp";
    }
    void theExtensionIsComparedWithCase()
    {
        QFETCH(QString, answer);
        QFETCH(QString, file);
        QCOMPARE(SaveDrawing::withBmpExtension(answer), file);
    }

    void namesThatStayInThePicturesFolder_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("safe");
        QTest::newRow("a plain name") << "Haus" << true;
        QTest::newRow("blanks, apostrophe and umlauts") << "Omas Baum für's Fest" << true;
        QTest::newRow("dots inside a name") << "Haus..2.." << true;
        // Dots are harmless inside a name or at its end; only one in front is refused.
        QTest::newRow("a dot in front gives a hidden file") << "..Haus..2" << false;
        QTest::newRow("only the extension gives a hidden file") << ".bmp" << false;
        QTest::newRow("a hidden name") << ".Haus" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("a tab and blanks") << " \t " << false;
        // Blanks are refused only when the name has nothing else, so they may surround it.
        QTest::newRow("blanks around a name") << "  Haus " << true;
        QTest::newRow("a tilde inside a name") << "Haus~1" << true;
        // The limit is 255 bytes for the finished file name, counted in UTF-8 after .bmp has been
        // added: 251 + 4 just fits. An umlaut takes two bytes, so 126 of them make 252 + 4 = 256.
        // A name that already ends in .bmp gets no second ending and may itself have 255 bytes.
        QTest::newRow("255 bytes with .bmp") << QString(251, u'a') << true;
        QTest::newRow("256 bytes with .bmp") << QString(252, u'a') << false;
        QTest::newRow("126 umlauts are 252 bytes") << QString(126, u'ä') << false;
        QTest::newRow("a name of 255 bytes ending in .bmp") << QString(251, u'a') + ".bmp" << true;
        QTest::newRow("a slash") << "Bilder/Haus" << false;
        QTest::newRow("a backslash") << "Bilder\\Haus" << false;
        QTest::newRow("the folder above") << ".." << false;
        QTest::newRow("the folder itself") << "." << false;
        QTest::newRow("an absolute path") << "/tmp/Haus" << false;
        QTest::newRow("a home folder") << "~Haus" << false;
        QTest::newRow("a drive letter") << "C:Haus" << false;
        // Put together from parts, as a plain literal would end at the NUL and test only the name
        // before it.
        QTest::newRow("a NUL character") << QString("Haus") + QChar(0) + "x" << false;
        QTest::newRow("a line feed inside a name") << "Haus\nBaum" << false;
        QTest::newRow("a carriage return at the end") << "Haus\r" << false;
        QTest::newRow("a tab inside a name") << "Haus\tBaum" << false;
        QTest::newRow("an escape sequence") << "Haus\x1b[31m" << false;
        QTest::newRow("the delete character") << "Haus\x7f" << false;
        // Given as a QChar, because the single byte 0x85 in a literal would not be valid UTF-8.
        QTest::newRow("a control character beyond ASCII") << QString("Haus") + QChar(0x85) << false;
        QTest::newRow("nothing") << "" << false;
    }
    void namesThatStayInThePicturesFolder()
    {
        QFETCH(QString, answer);
        QFETCH(bool, safe);
        QCOMPARE(SaveDrawing::isSafePictureName(answer), safe);
    }

    void theBitmapIsUncompressed24BitAndReadsBackTheSame_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("rows padded to four bytes") << QSize(585, 438);
        QTest::newRow("rows without padding") << QSize(400, 300);
        QTest::newRow("a single pixel") << QSize(1, 1);
    }
    void theBitmapIsUncompressed24BitAndReadsBackTheSame()
    {
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QImage drawing = someDrawing(size.width(), size.height());
        SaveDrawing::writeBitmap(drawing, dir.path(), "Haus.bmp");
        const QByteArray b = contentOf(dir.filePath("Haus.bmp"));
        QVERIFY(b.startsWith("BM"));
        QCOMPARE(le32(b, 2), quint32(b.size()));
        QCOMPARE(le32(b, 14), 40u); // BITMAPINFOHEADER
        QCOMPARE(int(le32(b, 18)), size.width());
        QCOMPARE(int(le32(b, 22)), size.height()); // bottom-up
        QCOMPARE(le16(b, 28), quint16(24));
        QCOMPARE(le32(b, 30), 0u); // BI_RGB
        // Rows are rounded up to a multiple of four bytes: 585 pixels take 1755 bytes and are
        // stored in 1756, 400 take 1200 and need no padding, a single pixel takes 4. The next
        // check then leaves no room for bytes after the last row.
        const int stride = (size.width() * 3 + 3) / 4 * 4;
        QCOMPARE(b.size(), int(le32(b, 10)) + stride * size.height());
        const QImage back(dir.filePath("Haus.bmp"));
        // Both sides are brought to one format without alpha, as QImage compares the format too
        // and a 24-bit file keeps no alpha.
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32),
                 drawing.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Haus.bmp"});
    }

    void aFailedWriteKeepsTheOldDrawing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("number");
        QTest::newRow("the folder is missing") << "missing" << 76;
        QTest::newRow("the folder is read-only") << "read-only folder" << 70;
        QTest::newRow("the old drawing is read-only") << "read-only file" << 70;
        QTest::newRow("the disk is full") << "full" << 75;
        QTest::newRow("a folder has the drawing's name") << "folder" << 75;
    }
    void aFailedWriteKeepsTheOldDrawing()
    {
        QFETCH(QString, fault);
        QFETCH(int, number);
        QTemporaryDir root;
        // Qt's permission flags have one hex digit each for owner, current user, group and others,
        // with 4 for read, 2 for write and 1 for execute. Without the 5 at the end another user
        // could not enter the folder to reach pics.
        QFile::setPermissions(root.path(), QFile::Permissions(0x7755)); // open to "nobody"
        const QString pics = root.filePath("pics");
        const QString file = pics + "/Haus.bmp";
        const QByteArray old = "the drawing saved last time";
        if (fault != "missing") {
            QVERIFY(QDir().mkpath(pics));
            QFile::setPermissions(pics, QFile::Permissions(0x7777));
            if (fault == "folder")
                QVERIFY(QDir().mkpath(file));
            else
                QVERIFY(writeFile(file, old));
            QFile::setPermissions(file, QFile::Permissions(0x6666));
        }
        if (fault == "read-only folder")
            QFile::setPermissions(pics, QFile::Permissions(0x5555));
        // The folder stays writable here. A rename needs rights on the folder only and would
        // replace the file all the same, so this row asks that a read-only drawing is respected
        // for its own sake.
        if (fault == "read-only file")
            QFile::setPermissions(file, QFile::Permissions(0x4444));
        // Taken after the fault is set up, so that a difference later can only come from the save.
        const QStringList before = treeOf(root.path());

        // Stays 0 when nothing is thrown, which matches none of the expected numbers, so a save
        // that wrongly succeeds fails the test.
        int thrown = 0;
        {
            // The inner block ends the lives of both helpers, the full disk first and then the
            // user, before the results are compared. The checks below do not run under either of
            // them.
            AsUnprivilegedUser user;
            if (!user.enforced())
                QSKIP("cannot run without root's rights here");
            std::unique_ptr<DiskFull> full;
            if (fault == "full")
                full = std::make_unique<DiskFull>(4096);
            try {
                SaveDrawing::writeBitmap(someDrawing(585, 438), pics, "Haus.bmp");
            } catch (const Failure &f) {
                thrown = f.number;
            }
        }
        QCOMPARE(thrown, number);
        QCOMPARE(treeOf(root.path()), before); // no temporary file stays, no folder appears
        // These two rows have no old file to compare: one has no folder, the other has a folder in
        // the file's place.
        if (fault != "missing" && fault != "folder")
            QCOMPARE(contentOf(file), old);
        // Gives the write permission back, as the temporary folder cannot delete what lies in a
        // read-only one.
        QFile::setPermissions(pics, QFile::Permissions(0x7777));
    }

    // The pictures folder on a real file system of 256 KB: full with a drawing that does not fit,
    // or read-only. The old drawing stays byte for byte and no temporary file is left behind.
    void aRealDiskThatIsFullOrReadOnlyKeepsTheOldDrawing_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("number");
        QTest::newRow("a disk too full for the new drawing") << false << 75;
        QTest::newRow("a disk that turned read-only") << true << 70;
    }
    void aRealDiskThatIsFullOrReadOnlyKeepsTheOldDrawing()
    {
        QFETCH(bool, readOnly);
        QFETCH(int, number);
        QTemporaryDir root;
        const QString pics = root.filePath("pics");
        QVERIFY(QDir().mkpath(pics));
        // Declared after root and so destroyed before it: the disk has to go before the folder it
        // is mounted on is removed.
        SmallDisk disk(pics, 256);
        if (!disk.mounted())
            QSKIP("only root can mount a small disk here");
        const QString file = pics + "/Haus.bmp";
        SaveDrawing::writeBitmap(someDrawing(200, 150), pics, "Haus.bmp"); // about 90 KB
        const QByteArray old = contentOf(file);
        // Makes sure the first save really filled the file with its 90,054 bytes; two empty
        // contents would compare equal later and prove nothing.
        QVERIFY(old.size() > 80'000);
        // Only now, as the first drawing needed a writable disk.
        if (readOnly)
            QVERIFY(disk.makeReadOnly());
        const QStringList before = treeOf(pics);
        int thrown = 0;
        try {
            SaveDrawing::writeBitmap(someDrawing(585, 438), pics, "Haus.bmp"); // about 770 KB
        } catch (const Failure &f) {
            thrown = f.number;
        }
        QCOMPARE(thrown, number);
        QCOMPARE(treeOf(pics), before);
        QCOMPARE(contentOf(file), old);
        // Room again: the same drawing is saved whole.
        if (!readOnly) {
            // This one has rows of 452 bytes and 45,254 bytes in all. It fits beside the old
            // 90,054 on the 256 KB disk, so old and new can both be there until the rename.
            SaveDrawing::writeBitmap(someDrawing(150, 100), pics, "Haus.bmp");
            QCOMPARE(QImage(file).size(), QSize(150, 100));
        }
    }

    void aGoodWriteReplacesTheOldDrawingWhole()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("Haus.bmp"), QByteArray(3'000'000, 'x'))); // larger
        SaveDrawing::writeBitmap(someDrawing(40, 30), dir.path(), "Haus.bmp");
        QCOMPARE(QImage(dir.filePath("Haus.bmp")).size(), QSize(40, 30));
        // Rows of 40 * 3 = 120 bytes need no padding, so the file has 3654 bytes. Writing over the
        // old file without cutting it would leave 3,000,000, and the picture might still load.
        QCOMPARE(QFileInfo(dir.filePath("Haus.bmp")).size(), 54 + 120 * 30);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Haus.bmp"});
    }

    // Drawings are the user's alone: a pictures folder that others may read (as an older install
    // made it) is closed to them at the next save, and each drawing saved, new or replaced, is
    // readable by the user only.
    void drawingsAndTheirFolderAreForTheUserAlone()
    {
        QTemporaryDir dir;
        const QString pics = dir.filePath("pics");
        QVERIFY(QDir().mkdir(pics));
        QVERIFY(QFile::setPermissions(pics, QFile::Permissions(0x7755)));
        QVERIFY(writeFile(pics + "/Alt.bmp", "old"));
        QVERIFY(QFile::setPermissions(pics + "/Alt.bmp", QFile::Permissions(0x6644)));
        SaveDrawing::writeBitmap(someDrawing(20, 10), pics, "Neu.bmp");
        // Alt.bmp was readable by group and others before, so this save shows that a replaced
        // drawing does not take over the old permissions.
        SaveDrawing::writeBitmap(someDrawing(20, 10), pics, "Alt.bmp");
        // The owner's bits and those of group and others (the bits of the user who asks aside).
        const auto modeOf = [](const QString &path) {
            return QFileInfo(path).permissions() & 0x7077;
        };
        QCOMPARE(modeOf(pics), QFile::Permissions(0x7000));
        QCOMPARE(modeOf(pics + "/Neu.bmp"), QFile::Permissions(0x6000));
        QCOMPARE(modeOf(pics + "/Alt.bmp"), QFile::Permissions(0x6000));
    }

    // A link of the drawing's name in the pictures folder, to a file elsewhere or to nothing:
    // the save is refused (75), and neither the link nor what it leads to changes.
    void aLinkOfTheDrawingsNameIsNeverWrittenThrough_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("a link to a file outside the folder") << true;
        QTest::newRow("a link to nothing outside the folder") << false;
    }
    void aLinkOfTheDrawingsNameIsNeverWrittenThrough()
    {
        QFETCH(bool, targetExists);
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath("pics")));
        QVERIFY(QDir().mkpath(root.filePath("outside")));
        const QString target = root.filePath("outside/created.bmp");
        const QByteArray precious = "a parent's file";
        if (targetExists)
            QVERIFY(writeFile(target, precious));
        const QString link = root.filePath("pics/evil.bmp");
        // The first argument is what the link leads to, the second the link itself. In the second
        // row the target does not exist, and a plain test for existence follows the link and
        // reports the name as free, though opening it for writing would create the file outside.
        QVERIFY(QFile::link(target, link));
        const QStringList before = treeOf(root.path());
        int thrown = 0;
        try {
            SaveDrawing::writeBitmap(someDrawing(4, 4), root.filePath("pics"), "evil.bmp");
        } catch (const Failure &f) {
            thrown = f.number;
        }
        QCOMPARE(thrown, 75);
        QCOMPARE(treeOf(root.path()), before);
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (targetExists)
            QCOMPARE(contentOf(target), precious);
    }

    // Temporary files of saves that were killed before their rename: only the program's own,
    // of the exact form it writes them, older than a minute, go at start. Newer ones (a save may
    // be under way), links, and every name a person may have chosen stay, the copies a parent
    // keeps of a drawing among them.
    void leftoversOfKilledSavesAreRemoved()
    {
        QTemporaryDir dir;
        // Two minutes back, well past the limit of one minute.
        const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-120);
        const auto make = [&](const QString &name, const QDateTime &when) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("BM");
            // The bytes have to reach the file before its time is set, or the write on closing
            // would set the time to now again.
            f.flush();
            QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        };
        make(".malvora-aB3xYz90.tmp", old);                             // ours, old
        make(".malvora-Q9w8e7r6.tmp", QDateTime::currentDateTimeUtc()); // ours, being written
        const QStringList kept = {
            ".malvora-Q9w8e7r6.tmp",
            "Haus.bmp",
            "Haus.bmp.backup",
            "Mama.bmp.2024v1",
            "Oma.bmp.kopie1",
            "Haus.bmp.aB3xYz",           // as temporary files were once named, as a person may
            ".malvora-aB3xYz.tmp",       // six letters, not eight
            ".malvora-aB3xYz90.tmp.bmp", // more after it
            "malvora-aB3xYz90.tmp",      // no dot in front
            ".malvora-aB3x_z90.tmp",     // not only letters and digits
            "Notiz.bmp.txt",
        };
        // The first name was made above with the present time. Making it again here would age it,
        // and it would then be a leftover to remove.
        for (const QString &name : kept)
            if (name != kept.first())
                make(name, old);
        // The name has the exact form of a temporary file, and the age read through the link is
        // that of Haus.bmp, 120 seconds. Only its being a link can keep it, and it is made after
        // the loop because the target has to be there with its old time.
        QVERIFY(QFile::link(dir.filePath("Haus.bmp"), dir.filePath(".malvora-Zz11Zz11.tmp")));
        SaveDrawing::removeLeftoverSaves(dir.path());
        // Hidden is needed for the names that start with a dot.
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
        QStringList expected = kept + QStringList{".malvora-Zz11Zz11.tmp"};
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }

    // Whatever a save creates in the pictures folder beside the drawing, a new one or one that
    // replaces the old, is of the form the clean-up removes once a killed save left it.
    void aSaveCreatesNothingButTheDrawingAndTemporaryFilesOfItsOwnForm()
    {
        QTemporaryDir dir;
        // Non-blocking, so that the read loop below ends with an error once the queue is empty
        // instead of waiting for more. The watch has to be in place before the first save, as
        // earlier events are not reported.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(),
                                  IN_CREATE | IN_MOVED_TO) >= 0);
        SaveDrawing::writeBitmap(someDrawing(40, 30), dir.path(), "Haus.bmp");
        SaveDrawing::writeBitmap(someDrawing(50, 30), dir.path(), "Haus.bmp");
        QStringList created;
        // The events are read in place from this buffer, so it needs their alignment.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // A rename onto Haus.bmp arrives as a move and is left out, so only files newly
                // created count. A drawing written straight under its own name would be listed and
                // fail the name check below.
                if (event->mask & IN_CREATE)
                    created << QFile::decodeName(event->name);
                // Events vary in length: the fixed part is followed by len bytes of name with its
                // padding, and the next event starts after those.
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        ::close(watch);
        QCOMPARE(created.size(), 2); // one temporary file for each save
        for (const QString &name : created)
            QVERIFY2(WholeFile::isTemporaryName(name), qPrintable(name));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Haus.bmp"});
        QCOMPARE(QImage(dir.filePath("Haus.bmp")).size(), QSize(50, 30));
    }

    void anUnsafeNameIsRefusedBeforeAnythingIsWritten()
    {
        QTemporaryDir root;
        // Two levels deep, so that ../Haus.bmp would land in app, still inside root, where the
        // comparison of the trees would find it.
        QVERIFY(QDir().mkpath(root.filePath("app/pics")));
        const QStringList before = treeOf(root.path());
        int thrown = 0;
        try {
            SaveDrawing::writeBitmap(someDrawing(4, 4), root.filePath("app/pics"), "../Haus.bmp");
        } catch (const Failure &f) {
            thrown = f.number;
        }
        QCOMPARE(thrown, 52);
        QCOMPARE(treeOf(root.path()), before);
    }
};

// The drawings are made of fills and lines without text, so painting them needs no GUI
// application.
QTEST_GUILESS_MAIN(TestSaveDrawing)
#include "tst_savedrawing.moc"
