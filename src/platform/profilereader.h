#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Reads values from initialisation files ("[section]" headers, "key=value" lines) the way the
// classic Windows profile reader does, with the file's bytes taken as Windows-1252; a file that
// begins with the UTF-8 byte-order mark is read as UTF-8.
namespace Platform {

// The buffer size that callers of the classic reader usually pass; at most size - 1 characters
// come back.
inline constexpr int kProfileBufferSize = 255;

// The value of `key` in the first `section` of `fileName`, both names matched without regard to
// case; `defaultValue` (less its trailing blanks) when the file, the section or the key is
// missing. The file is read afresh at every call.
QString readProfileString(const QString &section, const QString &key, const QString &defaultValue,
                          const QString &fileName, int bufferSize = kProfileBufferSize);

// Windows-1252 in both directions. All 256 bytes decode; encoding fails (ok = false) for a
// character that Windows-1252 cannot hold.
QString decodeWindows1252(QByteArrayView bytes);
QByteArray encodeWindows1252(QStringView text, bool *ok = nullptr);

} // namespace Platform
