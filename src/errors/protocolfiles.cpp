#include "errors/protocolfiles.h"

#include "platform/programfolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace ProtocolFiles {

namespace {
QString &chosenFolder()
{
    static QString f;
    return f;
}
} // namespace

QString folder()
{
    return chosenFolder().isEmpty() ? ProgramFolders::writeFolder() : chosenFolder();
}

void setFolder(const QString &f)
{
    chosenFolder() = f;
}

QString path(const QString &extension)
{
    QString dir = folder();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + extension;
}

QByteArray encode(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder(text);
}

bool append(const QString &path, const QString &text)
{
    ProgramFolders::makeBeforeWriting(QFileInfo(path).path());
    const QByteArray bytes = encode(text);
    QFile file(path);
    // Unbuffered, so that nothing left over in a buffer stands in the way of cutting back.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const qint64 before = file.size();
    if (file.write(bytes) == bytes.size() && file.flush())
        return true;
    // Half a protocol would run into the next one; what was there before stays as it was.
    if (!file.isSequential())
        file.resize(before);
    return false;
}

bool replace(const QString &path, const QString &text)
{
    ProgramFolders::makeBeforeWriting(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = encode(text);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace ProtocolFiles
