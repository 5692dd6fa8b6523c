/*
 * Fills the version record from what Qt reports of the kernel and the system, and asks uname for
 * the kernel's name.
 */
#include "platform/osversion.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <QSysInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/utsname.h>
#endif

namespace OsVersion {

void query(OsVersionInfo &info)
{
    // The first three numbers of the kernel's release: "6.1.0-18-amd64", "10.0.19045".
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"))
            .match(QSysInfo::kernelVersion());
    // A number the release lacks is captured as empty text, which toUInt turns into 0: "6.1" gives
    // build 0.
    info.majorVersion = m.captured(1).toUInt();
    info.minorVersion = m.captured(2).toUInt();
    info.buildNumber = m.captured(3).toUInt();
    const bool windows = QSysInfo::kernelType() == QLatin1String("winnt");
    info.platformId = windows ? kPlatformNt : kPlatformOther;

    info.csdVersion.fill('\0');
    if (!windows) {
        QStringEncoder encode("windows-1252");
        const QByteArray text = encode(QSysInfo::prettyProductName());
        // At most 127 of the 128 bytes are copied, so the last one keeps the NUL from the fill
        // above.
        std::copy_n(text.constData(), std::min<qsizetype>(text.size(), 127),
                    info.csdVersion.begin());
    }
}

QString otherPlatformName()
{
#ifdef Q_OS_UNIX
    utsname names{};
    if (uname(&names) == 0 && names.sysname[0] != '\0')
        return QString::fromLocal8Bit(names.sysname);
#endif
    return QSysInfo::kernelType();
}

} // namespace OsVersion
