#include "platform/freememory.h"

#include <QFile>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <vector>

// Memory freed in the middle of the heap goes back to the system when asked to.
class TestFreeMemory : public QObject
{
    Q_OBJECT

    // Resident pages of this process, in kB.
    static qint64 residentKb()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> fields = statm.readAll().split(' ');
        return fields.size() > 1 ? fields[1].toLongLong() * 4 : -1;
    }

private Q_SLOTS:
    void freedBlocksLeaveTheResidentMemory()
    {
#ifndef __GLIBC__
        QSKIP("only the GNU C library keeps freed blocks resident");
#endif
        if (residentKb() < 0)
            QSKIP("no /proc/self/statm here");
        // 40 MB in blocks small enough to come from the heap, touched, then all freed but the
        // last, which keeps the heap from simply shrinking at its end.
        std::vector<void *> blocks;
        for (int i = 0; i < 400; ++i) {
            void *block = std::malloc(100 * 1024);
            QVERIFY(block);
            std::memset(block, i, 100 * 1024);
            blocks.push_back(block);
        }
        for (size_t i = 0; i + 1 < blocks.size(); ++i)
            std::free(blocks[i]);
        const qint64 before = residentKb();
        releaseFreeMemory();
        const qint64 after = residentKb();
        std::free(blocks.back());
        QVERIFY2(before - after > 30 * 1024,
                 qPrintable(QStringLiteral("%1 kB before, %2 kB after").arg(before).arg(after)));
    }
};

QTEST_GUILESS_MAIN(TestFreeMemory)
#include "tst_freememory.moc"
