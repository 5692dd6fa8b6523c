#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>

// What the tests of the program's modules share: the modules as the build puts them beside the
// program, and files that are not the module a test asks for.
namespace ModuleFixture {

inline QString builtModule(const QString &fileName)
{
    return qEnvironmentVariable("MALVORA_DIST_DIR") + QLatin1Char('/') + fileName;
}

// Rows of files that are not the module `fileName`: `file` (in the test's folder where it is not
// absolute), the `content` written there first (none: nothing is written) and a pattern of the
// `reason` given.
inline void addNotTheModuleRows(const QString &fileName)
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    const QString notOurs = QStringLiteral("is not the .* module of this program$");
    QTest::newRow("missing") << QStringLiteral("none/") + fileName << QByteArray()
                             << QStringLiteral("is missing$");
    QTest::newRow("empty") << fileName << QByteArray("") << QStringLiteral(".");
    QTest::newRow("not a library")
        << fileName << QByteArray("\177ELF but no more") << QStringLiteral(".");
    QTest::newRow("a library without the entry")
        << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6")
        << QByteArray() << notOurs;
}

// The row's `file` as a path, its `content` written there first; empty where it cannot be
// written.
inline QString rowFile(const QTemporaryDir &root, const QString &file, const QByteArray &content)
{
    if (QDir::isAbsolutePath(file))
        return file;
    const QString path = root.filePath(file);
    if (!content.isNull()) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            return QString();
    }
    return path;
}

} // namespace ModuleFixture
