/*
 * Checks the error protocol as plain text, with no dialog or printer involved. Fixed dialog texts,
 * a fixed clock and made-up system facts go into BuildProtocol(), and the result is split into
 * lines and compared by position, so an added or moved line shifts the indexes used throughout.
 * LPSTRToVBString() and printerLines() are tested alone with small inputs first and then on a
 * whole protocol. One test uses the facts of the running system instead and derives what it
 * expects from Qt.
 */
#include "errors/protocol.h"

#include <QLocale>
#include <QTest>
#include <cstring>

// The error protocol's text: its lines against a fixed clock and fixed system facts, the
// service-pack text, and how the printout breaks the lines.
class TestProtocol : public QObject
{
    Q_OBJECT

    static ProtocolTexts dialogTexts()
    {
        ProtocolTexts t;
        t.progInfoCaption = QStringLiteral("Programm-Info:");
        t.progInfo = QStringLiteral("malvora  V5.0.0");
        t.errorCaption = QStringLiteral("Fehlerbeschreibung / error description:");
        // Titles and values belong together by index: entry 1 of both makes the line "Modul:", a
        // tab and "frmDraw". Tests that change one entry rely on this order.
        t.titles = {QStringLiteral("Fehler-Nr / error :"), QStringLiteral("Modul:"),
                    QStringLiteral("Prozedur / procedure:"), QStringLiteral("Zeile / Line:")};
        t.values = {QStringLiteral("53 (File not found)"), QStringLiteral("frmDraw"),
                    QStringLiteral("Form_Resize"), QStringLiteral("140")};
        return t;
    }

    static SystemFacts windowsFacts(const char *servicePack = "Service Pack 2")
    {
        SystemFacts s;
        s.version.majorVersion = 10;
        s.version.minorVersion = 0;
        // The lower half, 0x4A65, is 19045, the number expected in the Build line.
        s.version.buildNumber = 0x07004A65; // the upper 16 bits are not part of the build
        s.version.platformId = OsVersion::kPlatformNt;
        // strncpy() fills what is left of the 127 characters with NULs, so a short text has the
        // end mark that LPSTRToVBString() looks for.
        std::strncpy(s.version.csdVersion.data(), servicePack, 127);
        // Differs on purpose from the Windows facts above, so it shows up in the text only when
        // the platform id is none of the known ones.
        s.otherPlatformName = QStringLiteral("Linux");
        return s;
    }

    static const QDateTime &fixedTime()
    {
        // Month, day, minute and second have differing values below ten, so a missing zero or a
        // swapped day and month changes the text.
        static const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
        return t;
    }

    static QStringList linesOf(const QString &protocol)
    {
        // Text ending in CR LF splits into one more piece than it has lines: 18 lines give 19
        // pieces, the last one empty. Only that piece is dropped, so blank lines further up still
        // count.
        QStringList lines = protocol.split(QStringLiteral("\r\n"));
        if (lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private Q_SLOTS:
    void composesTheEighteenLines()
    {
        const QString protocol = BuildProtocol(dialogTexts(), fixedTime(), windowsFacts());
        QVERIFY(protocol.endsWith(QStringLiteral("\r\n")));
        // As many LFs as CR LF pairs, and as many CRs, means that neither occurs alone.
        QCOMPARE(protocol.count(QLatin1Char('\n')), protocol.count(QStringLiteral("\r\n")));
        QCOMPARE(protocol.count(QLatin1Char('\r')), protocol.count(QStringLiteral("\r\n")));
        const QString dashes(70, QLatin1Char('-'));
        const QString indent(10, QLatin1Char(' '));
        const QStringList expected = {
            dashes,
            "F E H L E R P R O T O K O L L  /  E R R O R   P R O T O C O L L",
            dashes,
            "PROGRAMM-INFO:",
            indent + "malvora  V5.0.0",
            dashes,
            "FEHLERBESCHREIBUNG / ERROR DESCRIPTION:",
            indent + "Fehler-Nr / error :\t53 (File not found)",
            indent + "Modul:\tfrmDraw",
            indent + "Prozedur / procedure:\tForm_Resize",
            indent + "Zeile / Line:\t140",
            indent + "Datum/Uhrzeit (Date/Time):\t03-05-2024 / 14:07:09",
            dashes,
            "SYSTEMINFO:",
            indent + "Plattform/Environment:\tWindows NT",
            indent + "Version:\t10.0",
            indent + "Build:\t19045   Service Pack 2",
            dashes,
        };
        const QStringList lines = linesOf(protocol);
        // Must come before the loop: a differing count ends the test here, so lines[i] stays in
        // range.
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(lines[i] == expected[i],
                     qPrintable(QStringLiteral("line %1: '%2'").arg(i + 1).arg(lines[i])));
    }

    void captionsAreWrittenAsTheDialogShowsThem()
    {
        ProtocolTexts t = dialogTexts();
        t.progInfoCaption = QStringLiteral("Über das Programm:");
        // Section captions are turned to capitals while the titles inside a section keep their
        // case; changing one of each shows both rules.
        t.titles[1] = QStringLiteral("Module name:");
        t.values[1] = QStringLiteral("frmPreview");
        const QStringList lines = linesOf(BuildProtocol(t, fixedTime(), windowsFacts()));
        QCOMPARE(lines[3], QStringLiteral("ÜBER DAS PROGRAMM:"));
        QCOMPARE(lines[8], QStringLiteral("          Module name:\tfrmPreview"));
    }

    void dateAndTime_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        QTest::newRow("month and day get a leading zero, month first")
            << QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)) << "01-02-2025 / 03:04:05";
        QTest::newRow("midnight is hour 00")
            << QDateTime(QDate(2024, 12, 31), QTime(0, 0, 0)) << "12-31-2024 / 00:00:00";
        // The 999 milliseconds are cut off; rounding them would move the time into the next day.
        QTest::newRow("the last second of the day is 23:59:59")
            << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)) << "02-29-2024 / 23:59:59";
        QTest::newRow("a year before 1000 still has four digits")
            << QDateTime(QDate(999, 7, 4), QTime(12, 0, 1)) << "07-04-0999 / 12:00:01";
    }
    void dateAndTime()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        // Regional settings with other digits and another order change nothing.
        for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::Arabic, QLocale::Egypt), QLocale::c()}) {
            // Set before the protocol is built, so digits or an order taken from the default
            // locale would appear in the line.
            QLocale::setDefault(locale);
            const QStringList lines = linesOf(BuildProtocol(dialogTexts(), when, windowsFacts()));
            QCOMPARE(lines[11],
                     QStringLiteral("          Datum/Uhrzeit (Date/Time):\t") + expected);
        }
        // The default locale holds for the whole process, so the tests that follow get a neutral
        // one.
        QLocale::setDefault(QLocale::c());
    }

    void platformName_data()
    {
        QTest::addColumn<quint32>("platformId");
        QTest::addColumn<QString>("name");
        QTest::newRow("id 0 is Win32s") << quint32(0) << "Win32s";
        QTest::newRow("id 1 is Windows 9x") << quint32(1) << "Windows 9x";
        QTest::newRow("id 2 is Windows NT") << quint32(2) << "Windows NT";
        QTest::newRow("any other id shows the kernel's name")
            << OsVersion::kPlatformOther << "Linux";
        // Together with the row above this shows that the name is the fallback for ids outside 0
        // to 2, not tied to one special value.
        QTest::newRow("id 3 is none of the three either") << quint32(3) << "Linux";
    }
    void platformName()
    {
        QFETCH(quint32, platformId);
        QFETCH(QString, name);
        SystemFacts facts = windowsFacts();
        facts.version.platformId = platformId;
        const QStringList lines = linesOf(BuildProtocol(dialogTexts(), fixedTime(), facts));
        QCOMPARE(lines[14], QStringLiteral("          Plattform/Environment:\t") + name);
    }

    void LPSTRToVBString_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("expected");
        // The length has to be given, or the conversion would stop at the first NUL: 14
        // characters, a NUL, "junk" and another NUL make 20.
        QTest::newRow("the text before the first NUL")
            << QString::fromUtf8("Service Pack 3\0junk\0", 20) << "Service Pack 3";
        QTest::newRow("a NUL first gives the empty text") << QString::fromUtf8("\0abc", 4) << "";
        // Text without an end mark is not taken whole but dropped;
        // servicePackFillingAllCharactersIsEmpty() shows the effect on the protocol.
        QTest::newRow("no NUL at all gives the empty text") << "Service Pack 3"
                                                            << "";
        QTest::newRow("the empty text stays empty") << ""
                                                    << "";
    }
    void LPSTRToVBString()
    {
        QFETCH(QString, s);
        QFETCH(QString, expected);
        // The leading :: is needed because this slot has the same name as the function under test
        // and hides it.
        QCOMPARE(::LPSTRToVBString(s), expected);
    }

    void servicePackFillingAllCharactersIsEmpty()
    {
        SystemFacts facts = windowsFacts();
        // Overwrites the closing NULs as well, leaving no end mark in the whole array.
        facts.version.csdVersion.fill('x');
        const QStringList lines = linesOf(BuildProtocol(dialogTexts(), fixedTime(), facts));
        // The three blanks that separate build and service pack stay, even with nothing behind
        // them.
        QCOMPARE(lines[16], QStringLiteral("          Build:\t19045   "));
        QCOMPARE(lines.size(), 18);
    }

    void thisSystemsFacts()
    {
        const SystemFacts facts = SystemFacts::current();
        QCOMPARE(facts.version.size, quint32(148));
        // A NUL must be somewhere in the array, otherwise the text would come out empty in the
        // Build line.
        QVERIFY(std::find(facts.version.csdVersion.begin(), facts.version.csdVersion.end(), '\0') !=
                facts.version.csdVersion.end());
#ifdef Q_OS_LINUX
        QCOMPARE(facts.version.platformId, OsVersion::kPlatformOther);
        QCOMPARE(facts.otherPlatformName, QStringLiteral("Linux"));
        const QString release = QSysInfo::kernelVersion();
        // Only the beginning is compared, because a kernel release may carry a suffix after its
        // three numbers.
        QVERIFY2(release.startsWith(QStringLiteral("%1.%2.%3")
                                        .arg(facts.version.majorVersion)
                                        .arg(facts.version.minorVersion)
                                        .arg(facts.version.buildNumber)),
                 qPrintable(release));
        const QStringList lines = linesOf(BuildProtocol(dialogTexts(), fixedTime(), facts));
        // On Linux the name of the distribution takes the place of the service pack.
        QCOMPARE(lines[16], QStringLiteral("          Build:\t%1   %2")
                                .arg(facts.version.buildNumber)
                                .arg(QSysInfo::prettyProductName()));
#endif
    }

    void printerLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("printed");
        const QString indent(10, QLatin1Char(' '));
        const QString more(20, QLatin1Char(' '));
        const QString line12 = indent + "Datum/Uhrzeit (Date/Time):\t03-05-2024 / 14:07:09";
        // Each word is printed with a blank after it, so even a line that is not broken comes out
        // one character longer.
        QTest::newRow("line 12 stays on one printed line") << line12 << QStringList{line12 + " "};
        QTest::newRow("a line of dashes stays whole")
            << QString(70, '-') << QStringList{QString(70, '-') + " "};
        // The first line's own 10 blanks count: up to "oder " it has 64 characters, and
        // "ungültiges " would make 75, more than 73. The 20 blanks of a continuation line do not
        // count: its words take 67, and "Benutzers) " would make 78.
        QTest::newRow("a long description wraps with continuation lines of 20 blanks")
            << indent + "Fehler-Nr / error :\t5 (Ungültiger Prozeduraufruf oder ungültiges "
                        "Argument beim Lesen der Einstellungen aus der Datei des Benutzers)"
            << QStringList{indent + "Fehler-Nr / error :\t5 (Ungültiger Prozeduraufruf oder ",
                           more + "ungültiges Argument beim Lesen der Einstellungen aus der "
                                  "Datei des ",
                           more + "Benutzers) "};
        // The blank after the word counts: 72 and 1 make 73, which still fits.
        QTest::newRow("words of exactly 73 characters in all stay on one line")
            << QString(72, 'a') << QStringList{QString(72, 'a') + " "};
        // 71 letters and a blank are 72; "b " brings them to 74.
        QTest::newRow("one character more goes to a continuation line")
            << QString(71, 'a') + " b" << QStringList{QString(71, 'a') + " ", more + "b "};
        // The long word takes 81 characters with its blank. It is never split, and "end" cannot
        // join it, so it starts a third line.
        QTest::newRow("a word longer than 73 characters gets a line of its own")
            << indent + "Fehler-Nr / error :\t53 (C:/" + QString(75, 'x') + ") end"
            << QStringList{indent + "Fehler-Nr / error :\t53 ",
                           more + "(C:/" + QString(75, 'x') + ") ", more + "end "};
        // With nothing before it on the line there is nothing to break off, so no empty line is
        // printed first.
        QTest::newRow("a long word opening a line is printed unbroken without indent")
            << QString(80, 'x') << QStringList{QString(80, 'x') + " "};
        QTest::newRow("an empty line is printed as one blank")
            << "first\r\n\r\nlast" << QStringList{"first ", " ", "last "};
        // Only blanks separate words. The 81 characters around the tab are one word; a break at
        // the tab would give two lines.
        QTest::newRow("a tab belongs to the word around it")
            << QString(60, 'a') + "\t" + QString(20, 'b')
            << QStringList{QString(60, 'a') + "\t" + QString(20, 'b') + " "};
        // Here the empty piece after the last CR LF is kept, unlike in linesOf().
        QTest::newRow("the protocol's closing CR LF gives one more blank line")
            << "last\r\n"
            << QStringList{"last ", " "};
    }
    void printerLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, printed);
        QCOMPARE(::printerLines(text), printed);
    }

    void printoutKeepsEveryWordOfTheProtocol()
    {
        ProtocolTexts t = dialogTexts();
        // Brings both kinds of break into one line: the 33 characters up to "13 " and the 42 of
        // the next word make 75, so that word wraps, and the 90 letters after it need a line of
        // their own.
        t.values[0] = QStringLiteral("13 (") + QString(40, 'w') + " " + QString(90, 'v') +
                      QStringLiteral(" Type mismatch while reading the settings of the user)");
        const QString protocol = BuildProtocol(t, fixedTime(), windowsFacts());
        const QStringList printed = ::printerLines(protocol);
        QString joined;
        for (const QString &line : printed) {
            // Protocol lines start with at most 10 blanks; 20 and a word mark a continuation.
            const bool continued =
                line.size() > 20 && line.startsWith(QString(20, ' ')) && line[20] != ' ';
            // A line may exceed the 20 blanks and 73 characters only if it holds a single word, so
            // that the first blank after the indent is also its last character. The 90 letters
            // give such a line: 20 + 90 + 1 = 111.
            QVERIFY(line.size() <= 20 + 73 || !line.mid(continued ? 20 : 0).contains(' ') ||
                    line.indexOf(' ', continued ? 20 : 0) == line.size() - 1);
            // Undoes the wrapping: a continuation loses its indent and is joined directly, since
            // the line before already ends in a blank. Any other line begins a new protocol line
            // and gets a CR LF in front, except the very first.
            joined += continued ? line.mid(20) : (joined.isEmpty() ? line : "\r\n" + line);
        }
        QStringList expected;
        // Splits without dropping the last empty piece, because the printout has a line for it
        // too.
        for (const QString &line : protocol.split(QStringLiteral("\r\n")))
            expected << line + ' ';
        QCOMPARE(joined.split(QStringLiteral("\r\n")), expected);
    }
};

// The tests handle text only and count characters instead of measuring a font, so they run without
// a display.
QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
