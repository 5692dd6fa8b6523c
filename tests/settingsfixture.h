#pragma once

#include "platform/settingsstore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

} // namespace SettingsFixture
