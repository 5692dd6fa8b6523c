#include "platform/settingsstore.h"

#include "base/failure.h"
#include "platform/profilereader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// One line of the file as it stands: its bytes and its own line end ("\r\n", "\n", or none on a
// last line without one). Lines the store does not write go back byte for byte.
struct Line
{
    QByteArray text;
    QByteArray end;
};

QList<Line> splitLines(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', start);
        if (nl < 0) {
            lines.append({bytes.mid(start), QByteArray()});
            break;
        }
        const bool crlf = nl > start && bytes[nl - 1] == '\r';
        lines.append({bytes.mid(start, nl - start - (crlf ? 1 : 0)), crlf ? "\r\n" : "\n"});
        start = nl + 1;
    }
    return lines;
}

QString textOf(const Line &line)
{
    return Platform::decodeWindows1252(line.text);
}

// The section a line opens, or a null string when the line is no section header.
QString sectionOf(const Line &line)
{
    const QString t = textOf(line).trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

// The key of a "key=value" line, or a null string.
QString keyOf(const Line &line)
{
    const QString t = textOf(line).trimmed();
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

// The file's bytes; a missing file has none.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Failure::pathFileAccess();
    return file.readAll();
}

// Index of the key's line inside the section, or -1; sectionEnd receives the line after the
// section's last key line (-1 when the section does not exist).
qsizetype findKey(const QList<Line> &lines, const QString &section, const QString &key,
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

// The line end that new lines take: the file's first, CR LF for a new file.
QByteArray lineEndOf(const QList<Line> &lines)
{
    for (const Line &line : lines)
        if (!line.end.isEmpty())
            return line.end;
    return "\r\n";
}

QByteArray encoded(const QString &text)
{
    return Platform::encodeWindows1252(text);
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
    const QList<Line> lines = splitLines(readFile(filePath(appName)));
    const qsizetype at = findKey(lines, section, key, nullptr);
    if (at < 0)
        return defaultValue;
    const QString line = textOf(lines[at]);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value)
{
    const QString path = filePath(appName);
    QList<Line> lines = splitLines(readFile(path));
    const QByteArray newLine = lineEndOf(lines);

    // A value is one line: a line break inside it must not start a key of its own.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    qsizetype sectionEnd = -1;
    const qsizetype at = findKey(lines, section, key, &sectionEnd);
    if (at >= 0) {
        // The key keeps its spelling and everything before the equals sign.
        Line &line = lines[at];
        line.text = line.text.left(line.text.indexOf('=') + 1) + encoded(clean);
    } else {
        const Line entry{encoded(key) + '=' + encoded(clean), newLine};
        if (sectionEnd >= 0) {
            if (lines[sectionEnd - 1].end.isEmpty())
                lines[sectionEnd - 1].end = newLine;
            lines.insert(sectionEnd, entry);
        } else {
            if (!lines.isEmpty() && lines.last().end.isEmpty())
                lines.last().end = newLine;
            if (!lines.isEmpty() && !textOf(lines.last()).trimmed().isEmpty())
                lines.append({QByteArray(), newLine});
            lines.append({'[' + encoded(section) + ']', newLine});
            lines.append(entry);
        }
    }

    QByteArray bytes;
    for (const Line &line : std::as_const(lines))
        bytes += line.text + line.end;

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw Failure::pathNotFound();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Failure::permissionDenied();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Failure::pathFileAccess();
}

} // namespace SettingsStore
