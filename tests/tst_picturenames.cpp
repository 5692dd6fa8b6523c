#include "lessons/filelistbox.h"
#include "lessons/pictureload.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The pictures folder's list as the lesson window reads it: names that are not UTF-8 are listed
// and open the very file they name; hidden files, pipes and folders are not listed.
class TestPictureNames : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes a red 40 x 30 bitmap under a file name given as bytes.
    bool writeDrawing(const QByteArray &name)
    {
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString staging = m_dir.filePath("staging.tmp");
        if (!red.save(staging, "BMP"))
            return false;
        return ::rename(QFile::encodeName(staging).constData(),
                        (QFile::encodeName(m_dir.path()) + '/' + name).constData()) == 0;
    }

private Q_SLOTS:
    void namesThatAreNotUtf8AreListedAndOpened()
    {
        QVERIFY(writeDrawing("Haus.bmp"));
        QVERIFY(writeDrawing("Bild-\xe4.bmp"));          // Latin-1
        QVERIFY(writeDrawing("\xff\xfe-\xc3.bmp"));      // no UTF-8 at all
        QVERIFY(writeDrawing("Gr\xc3\xbc\xc3\x9f.bmp")); // UTF-8 "Grüß"
        QVERIFY(writeDrawing(".versteckt.bmp"));
        QCOMPARE(::mkfifo((QFile::encodeName(m_dir.path()) + "/pipe.bmp").constData(), 0600), 0);
        QVERIFY(QDir(m_dir.path()).mkdir("folder.bmp"));

        FileListBox list;
        list.setPattern("*.bmp");
        list.setPath(m_dir.path());
        const QStringList names = list.fileNames();
        QCOMPARE(names.size(), 4);
        QVERIFY(names.contains(QString::fromUtf8("Gr\u00fc\u00df.bmp")));
        QVERIFY(names.contains("Haus.bmp"));
        for (const QString &name : names) {
            const QImage read = PictureLoad::loadPictureFile(QDir(m_dir.path()).filePath(name));
            QCOMPARE(read.size(), QSize(40, 30));
            QCOMPARE(read.pixel(3, 3), qRgb(255, 0, 0));
        }
        // What the list shows can be read: a byte that is no UTF-8 shows as U+FFFD.
        QStringList shown;
        for (int i = 0; i < list.count(); ++i)
            shown << list.item(i)->text();
        QVERIFY2(shown.contains(QString::fromUtf8("Bild-\uFFFD.bmp")), qPrintable(shown.join('|')));
    }
};

QTEST_MAIN(TestPictureNames)
#include "tst_picturenames.moc"
