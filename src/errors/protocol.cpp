/*
 * Composes the text of an error protocol and breaks such a text into printer lines.
 * SystemFacts::current collects the version record and the fallback platform name; BuildProtocol
 * sets them below the dialog's texts and the time it is given, and reads no clock itself.
 * printerLines takes the finished text apart again at its CR LFs, so both must use the same line
 * end.
 */
#include "errors/protocol.h"

#include <QStringDecoder>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kDashes = QString(70, QLatin1Char('-'));
const QString kIndent = QString(10, QLatin1Char(' '));
constexpr QChar kTab = QLatin1Char('\t');
constexpr int kPrinterCount = 73;

QString platformName(const SystemFacts &system)
{
    switch (system.version.platformId) {
    case OsVersion::kPlatformWin32s:
        return QStringLiteral("Win32s");
    case OsVersion::kPlatformWindows:
        return QStringLiteral("Windows 9x");
    case OsVersion::kPlatformNt:
        return QStringLiteral("Windows NT");
    default:
        return system.otherPlatformName;
    }
}

} // namespace

SystemFacts SystemFacts::current()
{
    SystemFacts facts;
    OsVersion::query(facts.version);
    facts.otherPlatformName = OsVersion::otherPlatformName();
    return facts;
}

QString LPSTRToVBString(const QString &s)
{
    const qsizetype nul = s.indexOf(QChar(u'\0'));
    return nul < 0 ? QString() : s.left(nul);
}

QString BuildProtocol(const ProtocolTexts &texts, const QDateTime &now, const SystemFacts &system)
{
    // Month-day-year and the time of day, whatever the user's locale.
    const QString stamp = now.toString(QStringLiteral("MM-dd-yyyy / HH:mm:ss"));

    const OsVersionInfo &v = system.version;
    // The whole csdVersion array is decoded, with whatever follows its text; LPSTRToVBString cuts
    // it at the first NUL below.
    QStringDecoder decode("windows-1252");
    const QString csd = decode(QByteArrayView(v.csdVersion.data(), v.csdVersion.size()));

    QStringList lines;
    lines << kDashes
          << QStringLiteral("F E H L E R P R O T O K O L L  /  E R R O R   P R O T O C O L L")
          << kDashes << texts.progInfoCaption.toUpper() << kIndent + texts.progInfo << kDashes
          << texts.errorCaption.toUpper();
    for (int i = 0; i < 4; ++i)
        lines << kIndent + texts.titles[i] + kTab + texts.values[i];
    // Only the low 16 bits of the build number are printed, since Windows 9x keeps its version in
    // the upper half: 0x040A08AE gives 2222.
    lines << kIndent + QStringLiteral("Datum/Uhrzeit (Date/Time):") + kTab + stamp << kDashes
          << QStringLiteral("SYSTEMINFO:")
          << kIndent + QStringLiteral("Plattform/Environment:") + kTab + platformName(system)
          << kIndent + QStringLiteral("Version:") + kTab + QString::number(v.majorVersion) +
                 QLatin1Char('.') + QString::number(v.minorVersion)
          << kIndent + QStringLiteral("Build:") + kTab + QString::number(v.buildNumber & 0xFFFF) +
                 QStringLiteral("   ") + LPSTRToVBString(csd)
          << kDashes;
    return lines.join(kCrLf) + kCrLf;
}

QStringList printerLines(const QString &protocol)
{
    QStringList printed;
    // The loop finds a line by the CR LF behind it, so a last line without one needs this; a text
    // that already ends in CR LF prints one more blank line.
    QString text = protocol + kCrLf;
    for (qsizetype end = text.indexOf(kCrLf); end >= 0; end = text.indexOf(kCrLf)) {
        QString line = text.left(end) + QLatin1Char(' ');
        text.remove(0, end + kCrLf.size());

        QString output;
        int counter = 0;
        for (qsizetype blank = line.indexOf(QLatin1Char(' ')); blank >= 0;
             blank = line.indexOf(QLatin1Char(' '))) {
            const QString word = line.left(blank + 1);
            line.remove(0, blank + 1);
            counter += int(word.size());
            // A word counts with its blank, the indent of 20 does not count: at 70, a word of 5
            // makes 75, so the line is put out and the count restarts at 5.
            if (counter > kPrinterCount) {
                // A first word over the limit has nothing before it to put out.
                if (!output.isEmpty()) {
                    printed << output;
                    output = QString(20, QLatin1Char(' '));
                }
                counter = int(word.size());
            }
            output += word;
        }
        if (!output.isEmpty())
            printed << output;
    }
    return printed;
}
