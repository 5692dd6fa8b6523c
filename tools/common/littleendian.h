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

// Reads the little-endian integer at byte `at`; 0 where the bytes run past the end.
inline quint16 little16(const QByteArray &in, qsizetype at)
{
    return at >= 0 && at + 2 <= in.size() ? qFromLittleEndian<quint16>(in.constData() + at) : 0;
}

inline quint32 little32(const QByteArray &in, qsizetype at)
{
    return at >= 0 && at + 4 <= in.size() ? qFromLittleEndian<quint32>(in.constData() + at) : 0;
}
