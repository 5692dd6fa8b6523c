#pragma once

#include <QByteArray>
#include <QtEndian>

// Appends little-endian integers, as the headers of bitmap and wave files store them.
inline void putLittle16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

inline void putLittle32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}
