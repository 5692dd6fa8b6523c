#pragma once

#include "platform/settingsstore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

// The settings file of the program as a test sees it (the tests point XDG_CONFIG_HOME at a
// temporary folder first).
namespace SettingsFixture {

inline QString iniPath()
{
    return SettingsStore::filePath(QStringLiteral("Malvora V"));
}

inline bool writeIni(const QByteArray &content)
{
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
    QFile f(iniPath());
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

inline QByteArray readIni()
{
    QFile f(iniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes a folder unwritable, also for root (which ignores the permission bits): true when
// creating a file in it now fails.
inline bool lockFolder(const QString &folder)
{
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(folder).isWritable())
        return true;
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder});
    QFile probe(folder + QStringLiteral("/.probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.close();
    probe.remove();
    return false;
}

inline bool unlockFolder(const QString &folder)
{
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
}

} // namespace SettingsFixture
