#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// The record the operating-system version query fills, field by field as the error protocol
// reads it.
struct OsVersionInfo
{
    quint32 size = 148;
    quint32 majorVersion = 0;
    quint32 minorVersion = 0;
    quint32 buildNumber = 0;
    quint32 platformId = 0;
    std::array<char, 128> csdVersion{}; // the service-pack text, ended by a NUL if shorter
};

// Stands in for the operating-system version query.
//
// On Windows it reports platform id 2 (NT) with the kernel's major, minor and build numbers.
// Everywhere else the platform id is kPlatformOther, and the record holds the kernel's release:
// on Linux 6.1.0-18-amd64 gives version 6.1 and build 0. The service-pack text then holds the
// name of the distribution or system release ("Debian GNU/Linux 12 (bookworm)"), and the
// platform's name is the kernel's own name ("Linux", "Darwin").
namespace OsVersion {

inline constexpr quint32 kPlatformWin32s = 0;
inline constexpr quint32 kPlatformWindows = 1;
inline constexpr quint32 kPlatformNt = 2;
inline constexpr quint32 kPlatformOther = 0x100;

void query(OsVersionInfo &info);

// The name shown for a platform id other than the three of Windows: the kernel's name.
QString otherPlatformName();

} // namespace OsVersion
