#include "app/getlang.h"

#include "app/allgemein.h"
#include "app/config.h"
#include "base/procedure.h"
#include "platform/profilereader.h"

namespace {

// The "0000" number pattern: at least four digits, zero-padded, a minus sign in front of the
// digits ("0005", "1000", "12345", "-0005").
QString langKey(qint16 id)
{
    const int value = id; // -32768 has no positive 16-bit counterpart
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(4, u'0');
    return value < 0 ? u'-' + digits : digits;
}

QString langFileOf(qint16 index)
{
    if (index < 0 || std::size_t(index) >= Allgemein::LangFiles.size())
        throw Failure::subscriptOutOfRange();
    return Allgemein::LangFiles[std::size_t(index)];
}

} // namespace

namespace Allgemein {

QString GetLang(qint16 id)
{
    Procedure proc("Allgemein", "GetLang");
    QString text;
    QString buffer;
    QString key;
    QString file;
    // The reader's default is a buffer of blanks, which it hands back as "".
    proc.step(10, [&] { buffer = QString(Platform::kProfileBufferSize, u' '); });
    proc.step(20, [&] { key = langKey(id); });
    proc.step(30, [&] { file = langFileOf(LangIndex); });
    proc.step(40, [&] { text = Platform::readProfileString("Lang", key, buffer, file); });
    return text; // after Cancel, what it held: ""
}

void chooseLanguage(Procedure &proc, int index, int firstLine, const std::function<void()> &sprache)
{
    if (index == LangIndex)
        return;
    proc.step(firstLine, [&] { LangIndex = qint16(index); });
    proc.step(firstLine + 10,
              [&] { SaveOption(QStringLiteral("Sprache"), QString::number(index)); });
    proc.step(firstLine + 20, sprache);
}

} // namespace Allgemein
