#include "platform/settingsstore.h"

#include "base/failure.h"
#include "platform/outsidefile.h"
#include "platform/profilereader.h"
#include "platform/programfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSaveFile>

#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// One line of the file as it stands: its bytes and its own line end ("\r\n", "\n", or none on a
// last line without one). Lines the store does not write go back byte for byte.
struct Line
{
    QByteArray text;
    QByteArray end;
};

// A file saved by an editor as UTF-8 may begin with the byte-order mark.
constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");

// The lines of `bytes`, ended by CR LF, LF or a CR alone (as older editors of some systems
// write). A byte-order mark at the start is a line of its own without a line end, so that it
// stays where it is and the header after it is found. Their texts refer to `bytes` without
// copying it (a file of some megabytes has hundreds of thousands of lines), so `bytes` must
// outlive them; a line that is written gets bytes of its own.
QList<Line> splitLines(const QByteArray &bytes)
{
    static const QByteArray crlf("\r\n");
    static const QByteArray lf("\n");
    static const QByteArray cr("\r");
    QList<Line> lines;
    lines.reserve(bytes.count('\n') + 1);
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    if (QByteArrayView(bytes).startsWith(kUtf8Mark)) {
        lines.append({QByteArray::fromRawData(data, kUtf8Mark.size()), {}});
        start = kUtf8Mark.size();
    }
    qsizetype at = start;
    while (at < size) {
        const char c = data[at];
        if (c != '\n' && c != '\r') {
            ++at;
            continue;
        }
        const QByteArray text = QByteArray::fromRawData(data + start, at - start);
        if (c == '\n') {
            lines.append({text, lf});
            at += 1;
        } else if (at + 1 < size && data[at + 1] == '\n') {
            lines.append({text, crlf});
            at += 2;
        } else {
            lines.append({text, cr});
            at += 1;
        }
        start = at;
    }
    if (start < size)
        lines.append({QByteArray::fromRawData(data + start, size - start), {}});
    return lines;
}

bool isMark(const Line &line)
{
    return line.end.isEmpty() && line.text == kUtf8Mark;
}

QString textOf(const Line &line)
{
    return Platform::decodeWindows1252(line.text);
}

// Blanks as QString::trimmed() knows them in Windows-1252 text: ASCII white space, NEL (0x85)
// and the no-break space (0xA0); and NUL, which a file system leaves where a crash cut a write
// short, so that a header after such bytes is still found.
bool isBlankByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b == ' ' || (b >= '\t' && b <= '\r') || b == 0x85 || b == 0xA0 || b == 0;
}

QByteArrayView trimmed(QByteArrayView t)
{
    while (!t.isEmpty() && isBlankByte(t.front()))
        t = t.sliced(1);
    while (!t.isEmpty() && isBlankByte(t.back()))
        t.chop(1);
    return t;
}

// The section a line opens; false when the line is no section header.
bool sectionOf(const Line &line, QByteArrayView *name)
{
    const QByteArrayView t = trimmed(line.text);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return false;
    *name = trimmed(t.sliced(1, t.size() - 2));
    return true;
}

// The key of a "key=value" line; false for any other line.
bool keyOf(const Line &line, QByteArrayView *key)
{
    const QByteArrayView t = trimmed(line.text);
    if (t.startsWith(';') || t.startsWith('#'))
        return false;
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0)
        return false;
    *key = trimmed(t.first(eq));
    return true;
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// A name in the file against a name the program asks for, without regard to case. ASCII names,
// the program's own, compare byte by byte; others are decoded first.
bool sameName(QByteArrayView inFile, const QString &wanted, bool wantedIsAscii)
{
    // No Windows-1252 character beyond ASCII matches an ASCII letter without regard to case.
    if (wantedIsAscii) {
        if (!isAscii(inFile))
            return false;
        if (inFile.size() != wanted.size())
            return false;
        for (qsizetype i = 0; i < inFile.size(); ++i)
            if (QChar::toLower(char16_t(inFile[i])) != QChar::toLower(wanted.at(i).unicode()))
                return false;
        return true;
    }
    return Platform::decodeWindows1252(inFile).compare(wanted, Qt::CaseInsensitive) == 0;
}

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The file's bytes; a missing file has none. A file that is no regular file (a pipe, a device)
// or that is larger than any settings file can sensibly be is not read.
QByteArray readFile(const QString &path)
{
    OutsideFile::Contents contents = OutsideFile::readAll(path, OutsideFile::kSettingsLimit);
    switch (contents.status) {
    case OutsideFile::Status::Ok:
        return std::move(contents.bytes);
    case OutsideFile::Status::Missing:
        return {};
    default:
        throw Failure::pathFileAccess();
    }
}

// The file as it was last read or written, split into lines once: the program reads and writes
// a dozen keys at start and at shutdown, and a file of some megabytes must not be split each
// time. It is used only while the file still holds exactly the bytes it was made from; in a
// batch its lines may hold writes not yet made.
struct ParsedFile
{
    QString path;
    QByteArray bytes;  // the file's bytes when it was read or last written
    QByteArray source; // the bytes the lines were split from, which their texts refer to
    QList<Line> lines;
    bool pending = false;
    // Keys found before in these lines: "section\nkey" (folded) -> line and section end.
    QHash<QString, std::pair<qsizetype, qsizetype>> found;
};

bool g_batch = false;
bool g_batchHasRead = false; // the file was read once since the batch began

// Never destroyed: the options may still be saved while the program ends by exit().
ParsedFile &lastFile()
{
    static auto *file = new ParsedFile;
    return *file;
}

ParsedFile &parsed(const QString &path)
{
    ParsedFile &last = lastFile();
    // In a batch nothing writes the file but the batch's end, which the lines already hold:
    // it is read once, for what others wrote since, and not again.
    if (g_batch && g_batchHasRead && last.path == path)
        return last;
    QByteArray bytes = readFile(path);
    g_batchHasRead = g_batch;
    if (last.path != path || last.bytes != bytes) {
        QList<Line> lines = splitLines(bytes);
        last = {path, bytes, bytes, std::move(lines), false, {}};
    }
    return last;
}

QByteArray joined(const QList<Line> &lines)
{
    qsizetype total = 0;
    for (const Line &line : lines)
        total += line.text.size() + line.end.size();
    QByteArray bytes;
    bytes.reserve(total);
    for (const Line &line : lines)
        bytes.append(line.text).append(line.end);
    return bytes;
}

// Why a folder of the settings could not be made, as the program reports it.
Failure folderFailure(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return Failure::permissionDenied();
    default:
        return Failure::pathNotFound();
    }
}

// Replaces the file with `file`'s lines as a whole, through a temporary file. The old file goes
// only once every byte of the new one is on the disk: QSaveFile alone would rename a file whose
// buffered bytes a full disk refused.
void writeWhole(ParsedFile &file)
{
    const QByteArray bytes = joined(file.lines);
    if (const int error = ProgramFolders::makeFolders(QFileInfo(file.path).absolutePath()))
        throw folderFailure(error);
    QSaveFile out(file.path);
    if (!out.open(QIODevice::WriteOnly))
        throw Failure::permissionDenied();
    bool written = out.write(bytes) == bytes.size() && out.flush();
#ifdef Q_OS_UNIX
    written = written && ::fsync(out.handle()) == 0;
#endif
    if (!written) {
        out.cancelWriting();
        throw Failure::pathFileAccess();
    }
    if (!out.commit())
        throw Failure::pathFileAccess();
    file.bytes = bytes;
    file.pending = false;
}

// Index of the key's line inside the section, or -1; sectionEnd receives the line after the
// section's last key line (-1 when the section does not exist).
qsizetype scanForKey(const QList<Line> &lines, const QString &section, const QString &key,
                     qsizetype *sectionEnd)
{
    const bool sectionAscii = isAscii(section);
    const bool keyAscii = isAscii(key);
    bool inSection = false;
    qsizetype end = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArrayView name;
        if (sectionOf(lines[i], &name)) {
            if (inSection)
                break; // the first matching section is the one that counts
            inSection = sameName(name, section, sectionAscii);
            if (inSection)
                end = i + 1;
            continue;
        }
        if (!inSection || !keyOf(lines[i], &name))
            continue;
        end = i + 1;
        if (sameName(name, key, keyAscii)) {
            if (sectionEnd)
                *sectionEnd = end;
            return i;
        }
    }
    if (sectionEnd)
        *sectionEnd = end;
    return -1;
}

// As scanForKey, remembered for the file's present lines: shutdown writes the keys that start
// read, and a file of some megabytes is then not searched again for each.
qsizetype findKey(ParsedFile &file, const QString &section, const QString &key,
                  qsizetype *sectionEnd)
{
    const QString name = section.toCaseFolded() + QLatin1Char('\n') + key.toCaseFolded();
    auto it = file.found.constFind(name);
    if (it == file.found.constEnd()) {
        qsizetype end = -1;
        const qsizetype at = scanForKey(file.lines, section, key, &end);
        it = file.found.insert(name, {at, end});
    }
    if (sectionEnd)
        *sectionEnd = it->second;
    return it->first;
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
    const QString base = ProgramFolders::configFolder();
    return base + QLatin1Char('/') + appName + QLatin1Char('/') + appName + QLatin1String(".ini");
}

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    ParsedFile &file = parsed(filePath(appName));
    const QList<Line> &lines = file.lines;
    const qsizetype at = findKey(file, section, key, nullptr);
    if (at < 0)
        return defaultValue;
    const QString line = textOf(lines[at]);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value)
{
    const QString path = filePath(appName);
    ParsedFile &file = parsed(path);
    QList<Line> &lines = file.lines;
    const QByteArray newLine = lineEndOf(lines);

    // A value is one line: a line break inside it must not start a key of its own.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    qsizetype sectionEnd = -1;
    const qsizetype at = findKey(file, section, key, &sectionEnd);
    if (at >= 0) {
        // The key keeps its spelling and everything before the equals sign.
        Line &line = lines[at];
        line.text = line.text.left(line.text.indexOf('=') + 1) + encoded(clean);
    } else {
        file.found.clear(); // lines are added: what was found may stand elsewhere now
        const Line entry{encoded(key) + '=' + encoded(clean), newLine};
        if (sectionEnd >= 0) {
            if (lines[sectionEnd - 1].end.isEmpty())
                lines[sectionEnd - 1].end = newLine;
            lines.insert(sectionEnd, entry);
        } else {
            // A file that is only the byte-order mark takes the section right after it.
            const bool onlyMark = lines.size() == 1 && isMark(lines.first());
            if (!lines.isEmpty() && lines.last().end.isEmpty() && !onlyMark)
                lines.last().end = newLine;
            if (!lines.isEmpty() && !onlyMark && !textOf(lines.last()).trimmed().isEmpty())
                lines.append({QByteArray(), newLine});
            lines.append({'[' + encoded(section) + ']', newLine});
            lines.append(entry);
        }
    }

    if (g_batch) {
        file.pending = true;
        return;
    }
    try {
        writeWhole(file);
    } catch (const Failure &) {
        lastFile() = {}; // the lines hold a write that did not happen
        throw;
    }
}

void beginBatch()
{
    g_batch = true;
    g_batchHasRead = false;
}

void commitBatch()
{
    g_batch = false;
    ParsedFile &file = lastFile();
    if (file.pending)
        writeWhole(file);
}

} // namespace SettingsStore
