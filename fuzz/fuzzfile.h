#pragma once

// A private folder for the fuzz targets whose readers take a file name: in memory where the
// machine offers /dev/shm, so that writing each input costs little.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <unistd.h>

inline QString fuzzFolder()
{
    static const QString folder = [] {
        QByteArray pattern =
            QDir("/dev/shm").exists() ? "/dev/shm/malvora-fuzz-XXXXXX" : "/tmp/malvora-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return QString::fromLocal8Bit(pattern);
    }();
    return folder;
}

inline void writeWhole(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    if (file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
}
