/*
 * Checks the language files and the help page in the folder named by MALVORA_DIST_DIR.
 * languageFile_data makes one row for each language in LangTable, and the tests of language files
 * all take their rows from it. Some of them look at the raw bytes, others at the lines that
 * entries splits out, and others at what Platform::readProfileString returns, so that a file is
 * both well formed and read back unchanged. The help page is tested once, as a whole.
 */
#include "app/langtable.h"
#include "platform/profilereader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

namespace {

// Every text id that the program asks GetLang for.
const QList<int> kUsedIds(TextId::kAll.begin(), TextId::kAll.end());

QString distDir()
{
    return qEnvironmentVariable("MALVORA_DIST_DIR");
}

// An unreadable file and an empty one give the same empty array, so a caller that compares or
// loops over the bytes has to rule that out first.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The key=value lines of a language file, decoded, in file order.
QList<std::pair<QString, QString>> entries(const QByteArray &bytes)
{
    // Sections are not looked at, and a key that occurs twice stays in the list twice.
    QList<std::pair<QString, QString>> result;
    const QString text = Platform::decodeWindows1252(bytes);
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        // The first '=' ends the key, so a value may contain more of them: "0130=a=b" gives "0130"
        // and "a=b". A line that starts with '=' has no key and is dropped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && !line.startsWith(u';'))
            result.append({line.left(eq), line.mid(eq + 1)});
    }
    return result;
}

} // namespace

class TestLangFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void languageFile_data();
    void bytesAreCleanWindows1252();
    // Qt Test finds the rows of a test by the name of its slot plus _data, so each test needs a
    // forwarding slot of its own to share the one table.
    void bytesAreCleanWindows1252_data() { languageFile_data(); }
    void lineEndsAreCrLfOnly();
    void lineEndsAreCrLfOnly_data() { languageFile_data(); }
    void linesAreCommentsHeaderOrTexts();
    void linesAreCommentsHeaderOrTexts_data() { languageFile_data(); }
    void everyUsedTextIsThere();
    void everyUsedTextIsThere_data() { languageFile_data(); }
    void nativeLettersAreThere();
    void nativeLettersAreThere_data() { languageFile_data(); }
    void menuCaptionsHaveOneAccessKeyEach();
    void menuCaptionsHaveOneAccessKeyEach_data() { languageFile_data(); }
    void programFolderHoldsTheSourceBytes();
    void programFolderHoldsTheSourceBytes_data() { languageFile_data(); }
    void helpPageIsSelfContainedInSixLanguages();
};

void TestLangFiles::initTestCase()
{
    // When initTestCase fails, Qt Test runs none of the tests. Without this stop the files would
    // be looked for in the current directory.
    if (distDir().isEmpty())
        QFAIL("MALVORA_DIST_DIR is not set");
}

void TestLangFiles::languageFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("letters"); // letters of the language that its texts must use

    // The file of every language; a language this list does not know is checked all the same.
    const QHash<QString, QString> letters = {{"de", QStringLiteral("äöüßÜ")},
                                             {"sv", QStringLiteral("åäöÅÖ")},
                                             {"it", QStringLiteral("èù")},
                                             {"es", QStringLiteral("¿áíóú")},
                                             {"fr", QStringLiteral("éêàÀ")}};
    // A code without an entry above gets an empty string, so nativeLettersAreThere has no letters
    // to look for in that file.
    for (const LangTable::Language &language : LangTable::kLanguages)
        QTest::newRow(language.file)
            << QString::fromLatin1(language.file) << letters.value(QLatin1String(language.code));
}

void TestLangFiles::bytesAreCleanWindows1252()
{
    QFETCH(QString, name);
    const QByteArray bytes = readAll(QDir(distDir()).filePath(name));
    // Without this check a missing file would pass, as the loop would have nothing to look at.
    QVERIFY2(!bytes.isEmpty(), qPrintable(name));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed, and then 'ä' (0xE4) would be negative and fail the test
        // against 0x20.
        const auto b = static_cast<unsigned char>(bytes[i]);
        const QByteArray where = name.toLatin1() + " byte " + QByteArray::number(i);
        // Bytes that Windows-1252 leaves unassigned, and control characters besides the line end.
        QVERIFY2(b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D, where);
        // This turns down tabs as well.
        QVERIFY2(b >= 0x20 || b == '\r' || b == '\n', where);
        QVERIFY2(b != 0x7F, where);
        // UTF-8 read as Windows-1252 shows as pairs like "Ã¤": the file was saved in UTF-8.
        if ((b == 0xC2 || b == 0xC3) && i + 1 < bytes.size()) {
            // The second byte of such a UTF-8 pair lies between 0x80 and 0xBF. 'ä' saved as C3 A4
            // fails, while a real 'Ã' followed by a plain letter passes.
            const auto next = static_cast<unsigned char>(bytes[i + 1]);
            QVERIFY2(next < 0x80 || next > 0xBF, where + " looks like UTF-8");
        }
    }
    // The three bytes of the mark are all valid Windows-1252 characters, so the loop above lets
    // them through.
    QVERIFY2(!bytes.startsWith("\xef\xbb\xbf"), "no byte-order mark");
}

void TestLangFiles::lineEndsAreCrLfOnly()
{
    QFETCH(QString, name);
    const QByteArray bytes = readAll(QDir(distDir()).filePath(name));
    QVERIFY(bytes.endsWith("\r\n"));
    // Each half of the pair is checked from its own side: "a\nb" fails the first condition and
    // "a\rb" the second. The index is tested first so that nothing is read before the start or
    // past the end.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            QVERIFY2(i > 0 && bytes[i - 1] == '\r', qPrintable(QString::number(i)));
        if (bytes[i] == '\r')
            QVERIFY2(i + 1 < bytes.size() && bytes[i + 1] == '\n', qPrintable(QString::number(i)));
    }
}

void TestLangFiles::linesAreCommentsHeaderOrTexts()
{
    QFETCH(QString, name);
    // The last two characters are the final line end; left in place, they would make split add an
    // empty line.
    const QString text =
        Platform::decodeWindows1252(readAll(QDir(distDir()).filePath(name))).chopped(2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QVERIFY2(lines.first().startsWith(u';'), "the first line is a comment naming the language");
    // The group is optional so that a value of one character is allowed: "0130=A" matches, while
    // "0130=", "0130= A" and "0130=A " do not.
    static const QRegularExpression textLine(QStringLiteral("^[0-9]{4}=\\S(.*\\S)?$"));
    int headers = 0;
    QSet<QString> keys;
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            QCOMPARE(line, QStringLiteral("[Lang]"));
            ++headers;
            continue;
        }
        // The count is 0 for a text above the header and 2 for one below a second header, so both
        // fail here.
        QVERIFY2(headers == 1, "texts stand below the one header");
        // Four digits, no blanks around the value: the reader gives it back as written.
        QVERIFY2(textLine.match(line).hasMatch(), qPrintable(line));
        const QString key = line.left(4);
        QVERIFY2(!keys.contains(key), qPrintable("duplicate key " + key));
        keys.insert(key);
        // toInt reads decimal in spite of the leading zero: "0130" is 130.
        QVERIFY2(kUsedIds.contains(key.toInt()), qPrintable("unknown key " + key));
    }
    // Still needed after the loop, for a file without texts and for a second header that no text
    // follows.
    QCOMPARE(headers, 1);
}

void TestLangFiles::everyUsedTextIsThere()
{
    QFETCH(QString, name);
    const QString path = QDir(distDir()).filePath(name);
    const auto raw = entries(readAll(path));
    for (int id : kUsedIds) {
        // Pads the id to the four digits used in the files: 113 becomes "0113".
        const QString key = QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0'));
        // The default is empty, so a missing key and an empty value look the same and both fail.
        const QString value = Platform::readProfileString("Lang", key, "", path);
        QVERIFY2(!value.isEmpty(), qPrintable(name + ": text " + key));
        // Not cut by the reader, and not altered by its quote or blank rules.
        const auto it =
            std::find_if(raw.begin(), raw.end(), [&](const auto &e) { return e.first == key; });
        QVERIFY(it != raw.end());
        // Checked before the comparison, so that a text over the limit is reported as too long and
        // not just as different.
        QVERIFY2(it->second.size() <= 254, qPrintable(name + ": text " + key + " is too long"));
        QCOMPARE(value, it->second);
    }
    // The program's name is the same in every language.
    QCOMPARE(Platform::readProfileString("Lang", "0100", "", path), QStringLiteral("Malvora"));
}

void TestLangFiles::nativeLettersAreThere()
{
    QFETCH(QString, name);
    QFETCH(QString, letters);
    // The values are pooled, so a letter has to occur somewhere in the file, not in a certain
    // text.
    QString values;
    for (const auto &e : entries(readAll(QDir(distDir()).filePath(name))))
        values += e.second;
    // For a language without listed letters this loop does nothing, and the question mark below is
    // all that is asked.
    for (QChar letter : letters)
        QVERIFY2(values.contains(letter), qPrintable(name + ": no " + letter));
    // Questions and prompts end in their punctuation; Spanish opens them too.
    QVERIFY(values.contains(u'?'));
    // Compares the numbers only, not which marks belong together.
    if (name == QLatin1String("spanish.lng"))
        QCOMPARE(values.count(u'¿'), values.count(u'?'));
}

void TestLangFiles::menuCaptionsHaveOneAccessKeyEach()
{
    QFETCH(QString, name);
    const QString path = QDir(distDir()).filePath(name);
    QList<QChar> keys;
    for (const char *key : {"0113", "0121"}) {
        const QString caption = Platform::readProfileString("Lang", key, "", path);
        QCOMPARE(caption.count(u'&'), 1);
        const qsizetype at = caption.indexOf(u'&');
        QVERIFY2(at + 1 < caption.size() && caption.at(at + 1).isLetter(), qPrintable(caption));
        // Lower case, because access keys ignore case: "&H" and "&h" would clash.
        keys.append(caption.at(at + 1).toLower());
    }
    // A failed check leaves the function at once, so both keys are in the list here.
    QVERIFY2(keys[0] != keys[1], "help and about need different access keys");
    // The about item opens a window, so it says so with the three dots.
    QVERIFY(Platform::readProfileString("Lang", "0113", "", path).endsWith(QLatin1String("...")));
}

void TestLangFiles::programFolderHoldsTheSourceBytes()
{
    QFETCH(QString, name);
    const QString source = qEnvironmentVariable("MALVORA_SOURCE_DIR");
    // The sources are only needed for this comparison, so their absence skips the test, unlike a
    // missing MALVORA_DIST_DIR.
    if (source.isEmpty())
        QSKIP("MALVORA_SOURCE_DIR is not set");
    const QByteArray delivered = readAll(QDir(distDir()).filePath(name));
    // Two unreadable files would otherwise compare as equal.
    QVERIFY(!delivered.isEmpty());
    QCOMPARE(delivered, readAll(QDir(source).filePath("resources/lang/" + name)));
}

void TestLangFiles::helpPageIsSelfContainedInSixLanguages()
{
    const QByteArray bytes = readAll(QDir(distDir()).filePath("Malvora.html"));
    QVERIFY(!bytes.isEmpty());
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString page = utf8.decode(bytes);
    // Decoding happens when the result is turned into a QString, so the error can only be asked
    // for after that line.
    QVERIFY2(!utf8.hasError(), "the page is UTF-8");
    QVERIFY(page.contains(QLatin1String("charset=\"utf-8\""), Qt::CaseInsensitive));
    QVERIFY(!page.contains(QLatin1String("<script"), Qt::CaseInsensitive));

    // Nothing outside the page is needed: links only lead to its own sections.
    static const QRegularExpression link(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    QSet<QString> targets;
    for (auto it = link.globalMatch(page); it.hasNext();) {
        const QString target = it.next().captured(1);
        // "#de" passes and is kept as "de"; a file name or a web address fails.
        QVERIFY2(target.startsWith(u'#'), qPrintable(target));
        targets.insert(target.mid(1));
    }
    // Styles can load things too, without any href or src.
    QVERIFY(!page.contains(QLatin1String("url("), Qt::CaseInsensitive));
    QVERIFY(!page.contains(QLatin1String("@import"), Qt::CaseInsensitive));
    for (const QString &target : targets)
        QVERIFY2(page.contains("id=\"" + target + "\""), qPrintable(target));

    // One section per language, reachable from the index, each telling of the pictures folder
    // and of the pen widths.
    for (const LangTable::Language &language : LangTable::kLanguages) {
        const char *lang = language.code;
        // Both places take the code, giving <section id="de" lang="de"> for German. The text is
        // searched for literally, so the order and spacing of the attributes matter.
        const QString open = QStringLiteral("<section id=\"%1\" lang=\"%1\">").arg(lang);
        const qsizetype start = page.indexOf(open);
        QVERIFY2(start >= 0, lang);
        QVERIFY2(targets.contains(QLatin1String(lang)), lang);
        // Takes the first closing tag after the start, so a section must not contain another
        // section.
        const qsizetype end = page.indexOf(QLatin1String("</section>"), start);
        QVERIFY(end > start);
        const QString section = page.mid(start, end - start);
        QVERIFY2(section.contains(QLatin1String("pics")), lang);
        QVERIFY2(section.contains(QLatin1String("50")), lang);
    }
}

// The tests use no widgets, so no display is needed.
QTEST_GUILESS_MAIN(TestLangFiles)
#include "tst_langfiles.moc"
