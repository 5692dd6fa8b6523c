/*
 * Builds the paths of the protocol files and turns their text into Windows-1252 bytes for
 * WholeFile; append and replace first pass the target's folder to ProgramFolders, then return
 * WholeFile's outcome unchanged.
 */
#include "errors/protocolfiles.h"

#include "platform/programfolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringEncoder>

namespace ProtocolFiles {

QString folder()
{
    return ProgramFolders::writeFolder();
}

QString path(const QString &extension)
{
    QString dir = folder();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // completeBaseName drops only the last suffix: a program file "a.b.exe" gives "a.b.EPT".
    return dir + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + extension;
}

QByteArray encode(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder(text);
}

WholeFile::Outcome append(const QString &path, const QString &text)
{
    ProgramFolders::makeBeforeWriting(QFileInfo(path).path());
    return WholeFile::append(path, encode(text));
}

WholeFile::Outcome replace(const QString &path, const QString &text)
{
    ProgramFolders::makeBeforeWriting(QFileInfo(path).path());
    return WholeFile::replace(path, encode(text));
}

} // namespace ProtocolFiles
