#include "platform/freememory.h"

#include <QFile>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

// Memory freed in the middle of the heap goes back to the system when asked to.
class TestFreeMemory : public QObject
{
    Q_OBJECT

    // Resident memory of this process in kB, from its pages and the page size of this machine;
    // -1 where the system does not tell.
    static qint64 residentKbByPages()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pageSize <= 0 || !statm.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> fields = statm.readAll().split(' ');
        return fields.size() > 1 ? fields[1].toLongLong() * pageSize / 1024 : -1;
    }

    // The same figure as the kernel gives it in kB, in VmRSS of /proc/self/status.
    static qint64 residentKbByStatus()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
        return -1;
    }

    struct Resident
    {
        qint64 byPages;
        qint64 byStatus;
    };
    static Resident resident() { return {residentKbByPages(), residentKbByStatus()}; }

private Q_SLOTS:
    void freedBlocksLeaveTheResidentMemory()
    {
#ifndef __GLIBC__
        QSKIP("only the GNU C library keeps freed blocks resident");
#endif
        if (residentKbByPages() < 0 || residentKbByStatus() < 0)
            QSKIP("no /proc/self/statm or /proc/self/status here");
        // 40 MB in blocks small enough to come from the heap, touched, then all freed but the
        // last, which keeps the heap from simply shrinking at its end.
        constexpr qint64 kBlock = 100 * 1024;
        constexpr int kBlocks = 400;
        std::vector<void *> blocks;
        for (int i = 0; i < kBlocks; ++i) {
            void *block = std::malloc(kBlock);
            QVERIFY(block);
            std::memset(block, i, kBlock);
            blocks.push_back(block);
        }
        for (size_t i = 0; i + 1 < blocks.size(); ++i)
            std::free(blocks[i]);
        const Resident before = resident();
        releaseFreeMemory();
        const Resident after = resident();
        std::free(blocks.back());
        const QString figures = QStringLiteral("%1 kB before, %2 kB after (by the status: %3, %4)")
                                    .arg(before.byPages)
                                    .arg(after.byPages)
                                    .arg(before.byStatus)
                                    .arg(after.byStatus);
        // The two ways of telling agree (the kernel's counters lag by a few pages per thread),
        // and so the page size is the machine's.
        constexpr qint64 kLagKb = 1024;
        QVERIFY2(qAbs(before.byPages - before.byStatus) < kLagKb, qPrintable(figures));
        QVERIFY2(qAbs(after.byPages - after.byStatus) < kLagKb, qPrintable(figures));
        // Most of what was freed has left: the pages of the last block and of the allocator's
        // own bookkeeping stay.
        const qint64 freedKb = (kBlocks - 1) * kBlock / 1024;
        QVERIFY2(before.byPages - after.byPages > freedKb * 3 / 4, qPrintable(figures));
        QVERIFY2(before.byStatus - after.byStatus > freedKb * 3 / 4, qPrintable(figures));
    }
};

QTEST_GUILESS_MAIN(TestFreeMemory)
#include "tst_freememory.moc"
