#include "platform/settingsstore.h"

#include "base/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The section a line opens, or a null string when the line is no section header.
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

// The key of a "key=value" line, or a null string.
QString keyOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return QString();
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return QString();
    return t.left(eq).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Reads the file as lines; a missing file has none.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Failure::pathFileAccess();
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Index of the key's line inside the section, or -1; sectionEnd receives the line after the
// section's last key line (-1 when the section does not exist).
qsizetype findKey(const QStringList &lines, const QString &section, const QString &key,
                  qsizetype *sectionEnd)
{
    bool inSection = false;
    qsizetype end = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString header = sectionOf(lines[i]);
        if (!header.isNull()) {
            if (inSection)
                break; // the first matching section is the one that counts
            inSection = sameName(header, section);
            if (inSection)
                end = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        const QString k = keyOf(lines[i]);
        if (k.isNull())
            continue;
        end = i + 1;
        if (sameName(k, key)) {
            if (sectionEnd)
                *sectionEnd = end;
            return i;
        }
    }
    if (sectionEnd)
        *sectionEnd = end;
    return -1;
}

} // namespace

namespace SettingsStore {

QString filePath(const QString &appName)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QLatin1Char('/') + appName + QLatin1Char('/') + appName + QLatin1String(".ini");
}

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    const QStringList lines = readLines(filePath(appName));
    const qsizetype at = findKey(lines, section, key, nullptr);
    if (at < 0)
        return defaultValue;
    const QString &line = lines[at];
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value)
{
    const QString path = filePath(appName);
    QStringList lines = readLines(path);

    // A value is one line: a line break inside it must not start a key of its own.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    qsizetype sectionEnd = -1;
    const qsizetype at = findKey(lines, section, key, &sectionEnd);
    if (at >= 0) {
        lines[at] = keyOf(lines[at]) + QLatin1Char('=') + clean;
    } else if (sectionEnd >= 0) {
        lines.insert(sectionEnd, key + QLatin1Char('=') + clean);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(key + QLatin1Char('=') + clean);
    }

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw Failure::pathNotFound();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Failure::permissionDenied();
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Failure::pathFileAccess();
}

} // namespace SettingsStore
