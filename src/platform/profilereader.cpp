#include "platform/profilereader.h"

#include "platform/outsidefile.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <optional>
#include <string_view>

namespace {

// Each Windows-1252 byte mapped to its lower-case letter, so that names compare without regard
// to case byte by byte: ASCII, the accented capitals 0xC0 to 0xDE (not 0xD7, the multiplication
// sign), and Š, Œ, Ž, Ÿ whose small letters lie elsewhere in the code page.
constexpr std::array<unsigned char, 256> makeFoldTable()
{
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b)
        table[b] = static_cast<unsigned char>(b + 0x20);
    for (int b = 0xC0; b <= 0xDE; ++b) {
        if (b != 0xD7)
            table[b] = static_cast<unsigned char>(b + 0x20);
    }
    table[0x8A] = 0x9A;
    table[0x8C] = 0x9C;
    table[0x8E] = 0x9E;
    table[0x9F] = 0xFF;
    return table;
}
constexpr std::array<unsigned char, 256> kFold = makeFoldTable();

// In a UTF-8 file only ASCII letters fold: the bytes above 0x7F are parts of longer characters.
constexpr std::array<unsigned char, 256> makeAsciiFoldTable()
{
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + 0x20 : b);
    return table;
}
constexpr std::array<unsigned char, 256> kAsciiFold = makeAsciiFoldTable();

using FoldTable = std::array<unsigned char, 256>;

bool equalsIgnoringCase(std::string_view a, std::string_view b, const FoldTable &fold)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold[static_cast<unsigned char>(a[i])] != fold[static_cast<unsigned char>(b[i])])
            return false;
    }
    return true;
}

// A file saved by an editor as UTF-8 may begin with the byte-order mark; such a file is read as
// UTF-8, as its writer meant it.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// One pair of the same quotation mark around the whole value is dropped; anything else stays.
std::string_view unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value.remove_prefix(1);
        value.remove_suffix(1);
    }
    return value;
}

// The raw value of `key` in the first section named `section`. Only that first section is
// searched: a later section of the same name is not merged into it.
std::optional<std::string_view> findValue(std::string_view text, std::string_view section,
                                          std::string_view key, const FoldTable &fold)
{
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        line = trimBlanks(line);
        if (line.empty() || line.front() == ';')
            continue;

        if (line.front() == '[') {
            if (inSection)
                return std::nullopt; // the first matching section ends here
            // A header without its closing bracket still opens a section, so that the keys
            // below it never count as keys of the section above.
            const std::size_t close = line.rfind(']');
            const std::string_view name =
                close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1);
            inSection = equalsIgnoringCase(trimBlanks(name), section, fold);
            continue;
        }

        if (!inSection)
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        if (equalsIgnoringCase(trimBlanks(line.substr(0, eq)), key, fold))
            return trimBlanks(line.substr(eq + 1));
    }
    return std::nullopt;
}

QString fallback(const QString &defaultValue, qsizetype room)
{
    qsizetype length = defaultValue.size();
    while (length > 0 &&
           (defaultValue.at(length - 1) == u' ' || defaultValue.at(length - 1) == u'\t'))
        --length;
    return defaultValue.left(qMin(length, room));
}

} // namespace

namespace Platform {

// Qt's codec (ICU) decodes the five bytes that Windows-1252 leaves unassigned to the control
// character of the same code, as Windows does, so that every byte comes back when encoded.
QString decodeWindows1252(QByteArrayView bytes)
{
    QStringDecoder decode("windows-1252");
    return decode(bytes);
}

QByteArray encodeWindows1252(QStringView text, bool *ok)
{
    QStringEncoder encode("windows-1252");
    QByteArray bytes = encode(text);
    if (ok)
        *ok = !encode.hasError();
    return bytes;
}

QString readProfileString(const QString &section, const QString &key, const QString &defaultValue,
                          const QString &fileName, int bufferSize)
{
    if (bufferSize <= 0)
        return {};
    const qsizetype room = bufferSize - 1;

    if (fileName.isEmpty() || section.isEmpty() || key.isEmpty())
        return fallback(defaultValue, room);
    // A pipe, a device or a file too large for a language file reads as a missing one.
    const OutsideFile::Contents contents =
        OutsideFile::readAll(fileName, OutsideFile::kLanguageLimit);
    if (contents.status != OutsideFile::Status::Ok)
        return fallback(defaultValue, room);
    const QByteArray &data = contents.bytes;
    std::string_view text(data.constData(), std::size_t(data.size()));
    const bool utf8 = text.starts_with(kUtf8Mark);
    if (utf8)
        text.remove_prefix(kUtf8Mark.size());

    // A name that the file's encoding cannot spell cannot stand in the file either.
    bool sectionOk = true;
    bool keyOk = true;
    const QByteArray sectionBytes =
        utf8 ? section.toUtf8() : encodeWindows1252(section, &sectionOk);
    const QByteArray keyBytes = utf8 ? key.toUtf8() : encodeWindows1252(key, &keyOk);
    if (!sectionOk || !keyOk)
        return fallback(defaultValue, room);

    const auto value = findValue(
        text, std::string_view(sectionBytes.constData(), sectionBytes.size()),
        std::string_view(keyBytes.constData(), keyBytes.size()), utf8 ? kAsciiFold : kFold);
    if (!value)
        return fallback(defaultValue, room);
    const std::string_view found = unquote(*value);
    if (utf8)
        return QString::fromUtf8(found.data(), qsizetype(found.size())).left(room);
    const std::string_view cut = found.substr(0, std::size_t(room));
    return decodeWindows1252(QByteArrayView(cut.data(), qsizetype(cut.size())));
}

} // namespace Platform
