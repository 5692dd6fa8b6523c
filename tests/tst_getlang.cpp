/*
 * Runs GetLang on real files in a temporary folder and checks both the text it returns and the
 * reports it raises. The lookup takes its input from two globals, LangFiles and LangIndex, so a
 * test sets the index, changes the file behind it where needed, calls GetLang and then asks the
 * recorder. The cases run from key and value rules through damaged or endless files to an index
 * outside the table, the one cause of a report here.
 */
#include "app/allgemein.h"
#include "app/getlang.h"
#include "app/langtable.h"
#include "base/procedure.h"
#include "reportrecorder.h"

#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using Allgemein::GetLang;
using Allgemein::LangFiles;
using Allgemein::LangIndex;

namespace {

using Report = ReportRecorder::Report;

} // namespace

// QtTest runs init() and cleanup() around every data row, not just around every test function, so
// a row may delete or overwrite language files and the next still starts from the full set.
class TestGetLang : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void keyHasAtLeastFourDigits_data();
    void keyHasAtLeastFourDigits();
    void valueRulesOfTheFile();
    void emptyWithoutReport_data();
    void emptyWithoutReport();
    void indexOutsideTheTableIsReported_data();
    void indexOutsideTheTableIsReported();
    void ignoreGoesOnWithAnEmptyPath();
    void retryReadsOnceTheIndexIsRepaired();
    void endLeavesAtOnce();
    void changeOfLanguageShowsAtTheNextLookup();
    void deletedFileGivesEmptyTexts();
    void twentyLookupsAreQuick();
    void hostileLanguageFiles_data();
    void hostileLanguageFiles();
    void aFolderInPlaceOfTheFileGivesEmptyTexts();
    void aFileThatNeverEndsGivesEmptyTextsAtOnce_data();
    void aFileThatNeverEndsGivesEmptyTextsAtOnce();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);

    QTemporaryDir m_dir;
    ReportRecorder m_recorder;
};

// A failed write ends the whole run through qFatal, because QVERIFY leaves with a plain return and
// cannot stand in a function that returns a QString. The file closes at the end of the scope, so
// its bytes are written out before a lookup reads them.
QString TestGetLang::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestGetLang::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestGetLang::init()
{
    m_recorder.clear();
    // Same layout as the program's: one file per language, the other slots empty.
    LangFiles = LangTable::filesIn(m_dir.path());
    // Text 120 carries the language's index, such as "Hilfe 2" for index 2, so a test can tell
    // which file was read.
    for (const LangTable::Language &language : LangTable::kLanguages)
        writeFile(QString::fromLatin1(language.file),
                  "; test\r\n[Lang]\r\n0100=Malvora\r\n0120=Hilfe " +
                      QByteArray::number(language.index) + "\r\n");
    LangIndex = 0;
    m_recorder.answerWith(Answer::Cancel);
    // The hook of the retry test would otherwise go on changing LangIndex in later tests.
    m_recorder.beforeAnswer(nullptr);
}

void TestGetLang::cleanup()
{
    LangFiles = {};
    LangIndex = 0;
}

void TestGetLang::keyHasAtLeastFourDigits_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text 5 under 0005") << 5 << "five";
    QTest::newRow("text 100 under 0100") << 100 << "hundred";
    QTest::newRow("text 1000 under 1000") << 1000 << "thousand";
    QTest::newRow("text 0 under 0000") << 0 << "zero";
    QTest::newRow("five digits stay five digits") << 12345 << "five digits";
    QTest::newRow("largest id") << 32767 << "largest";
    // Padding counts digits, not characters: -5 becomes -0005, while -32768 already has five
    // digits and stays as it is.
    QTest::newRow("negative ids pad the digits after the sign") << -5 << "minus five";
    QTest::newRow("smallest id") << -32768 << "smallest";
    // The file holds 0007x but not 0007, so this row shows that a key must match whole.
    QTest::newRow("id 7 has no key") << 7 << "";
}

void TestGetLang::keyHasAtLeastFourDigits()
{
    QFETCH(int, id);
    QFETCH(QString, expected);
    // Decoys under the shorter spellings catch a key that is padded wrongly.
    writeFile("deutsch.lng", "[Lang]\r\n5=wrong\r\n005=wrong\r\n0005=five\r\n100=wrong\r\n"
                             "0100=hundred\r\n1000=thousand\r\n0000=zero\r\n12345=five digits\r\n"
                             "32767=largest\r\n-5=wrong\r\n-005=wrong\r\n-0005=minus five\r\n"
                             "-32768=smallest\r\n0007x=wrong\r\n");
    QCOMPARE(GetLang(qint16(id)), expected);
    QVERIFY(m_recorder.reports().isEmpty());
}

void TestGetLang::valueRulesOfTheFile()
{
    const QByteArray long300 = QByteArray("abcdefghij").repeated(30);
    // The section name is found in small letters too. Blanks around the quotes go, those inside
    // stay, and the quotes themselves are dropped. Byte 0x80 must come out as the euro sign, as in
    // Windows-1252; Latin-1 would make it a control character.
    writeFile("deutsch.lng", "[lang]\r\n0130=  \"  Alles l\xf6schen  \"  \r\n0131=" + long300 +
                                 "\r\n0132=\x80 \xe4\r\n");
    QCOMPARE(GetLang(130), QStringLiteral("  Alles l\u00f6schen  "));
    QCOMPARE(GetLang(131), QString::fromLatin1(long300.left(254)));
    QCOMPARE(GetLang(132), QStringLiteral("\u20ac \u00e4"));
    QVERIFY(m_recorder.reports().isEmpty());
}

void TestGetLang::emptyWithoutReport_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("content"); // empty: the file is removed
    QTest::addColumn<int>("id");

    QTest::newRow("index 5 has no file") << 5 << QByteArray() << 100;
    QTest::newRow("missing file") << 1 << QByteArray() << 100;
    QTest::newRow("missing section") << 0 << QByteArray("[Other]\r\n0100=x\r\n") << 100;
    QTest::newRow("missing key") << 0 << QByteArray("[Lang]\r\n0100=x\r\n") << 101;
    QTest::newRow("empty value") << 0 << QByteArray("[Lang]\r\n0100=\r\n") << 100;
    QTest::newRow("value of blanks") << 0 << QByteArray("[Lang]\r\n0100=   \r\n") << 100;
}

void TestGetLang::emptyWithoutReport()
{
    QFETCH(int, index);
    QFETCH(QByteArray, content);
    QFETCH(int, id);
    LangIndex = qint16(index);
    // Index 5 lies inside the table but has an empty path, so there is no file to remove or write
    // for it.
    if (!LangFiles[index].isEmpty()) {
        if (content.isEmpty())
            QVERIFY(QFile::remove(LangFiles[index]));
        else
            writeFile(QFileInfo(LangFiles[index]).fileName(), content);
    }
    const QString text = GetLang(qint16(id));
    QVERIFY(text.isEmpty());
    QVERIFY(m_recorder.reports().isEmpty());
}

// Language files as an editor, a broken copy or a hostile hand leaves them: never a report or a
// crash, the text where it can still be found, the empty text where it cannot.
void TestGetLang::hostileLanguageFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected"); // text 100

    // The fixed seed gives the same 4000 bytes in every run, so a failure can be repeated. The
    // product wraps at 32 bits, and the top byte is taken because the low bits of such a generator
    // repeat after short periods: seed 99 becomes 1873839200, whose top byte is 111.
    const QByteArray noise = [] {
        QByteArray bytes(4000, Qt::Uninitialized);
        quint32 seed = 99;
        for (char &c : bytes) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 24);
        }
        return bytes;
    }();
    QTest::newRow("binary bytes, and no section in them") << noise << "";
    QTest::newRow("binary bytes before the section") << noise + "\r\n[Lang]\r\n0100=Malvora\r\n"
                                                     << "Malvora";
    // The lengths are given by hand because a plain C string would stop at the NUL.
    QTest::newRow("binary bytes and NULs in the value")
        << QByteArray("[Lang]\r\n0100=a\x01\x00\x7f b\r\n", 20)
        << QString::fromLatin1("a\x01\x00\x7f b", 6);
    QTest::newRow("no section at all") << QByteArray("0100=Malvora\r\n") << "";
    QTest::newRow("a line of 100 000 characters before the text")
        << "[Lang]\r\n0099=" + QByteArray(100'000, 'x') + "\r\n0100=Malvora\r\n"
        << "Malvora";
    QTest::newRow("a text of 100 000 characters is cut to 254")
        << "[Lang]\r\n0100=" + QByteArray(100'000, 'y') + "\r\n"
        << QString(254, u'y');
    QTest::newRow("a UTF-8 file with its byte-order mark")
        << QByteArray("\xef\xbb\xbf[Lang]\r\n0100=Gr\xc3\xbc\xc3\x9f Gott\r\n")
        << QString::fromUtf8("Grüß Gott");
    // The cut counts characters, not bytes: 254 of these letters take 508 bytes in the file. A cut
    // at 254 bytes would leave 127 letters.
    QTest::newRow("a UTF-8 text of 300 letters is cut to 254 letters")
        << "\xef\xbb\xbf[Lang]\n0100=" + QByteArray(300, 'a').replace("a", "\xc3\xa4") + "\n"
        << QString(254, QChar(0xe4));
    QTest::newRow("a byte-order mark alone") << QByteArray("\xef\xbb\xbf") << "";
    QTest::newRow("LF line ends only") << QByteArray("[Lang]\n0099=a\n0100=Malvora\n") << "Malvora";
    // A CR alone does not end a line, so header and key run together and no line is just [Lang].
    QTest::newRow("CR line ends only: one long line without a section")
        << QByteArray("[Lang]\r0100=Malvora\r") << "";
}

void TestGetLang::hostileLanguageFiles()
{
    QFETCH(QByteArray, content);
    writeFile(QStringLiteral("deutsch.lng"), content);
    LangIndex = 0;
    QElapsedTimer clock;
    clock.start();
    QTEST(GetLang(100), "expected");
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(m_recorder.reports().isEmpty());
}

void TestGetLang::aFolderInPlaceOfTheFileGivesEmptyTexts()
{
    QVERIFY(QFile::remove(LangFiles[1]));
    QVERIFY(QDir().mkdir(LangFiles[1]));
    LangIndex = 1;
    QCOMPARE(GetLang(100), QString());
    QVERIFY(m_recorder.reports().isEmpty());
    // The next init() writes this file again, and writeFile() would end the run if a folder still
    // held its name.
    QVERIFY(QDir().rmdir(LangFiles[1]));
}

// A named pipe that no one writes, an endless device, or a file far larger than any language
// file in the language file's place: the texts are empty at once, nothing is reported, and no
// memory is taken for it.
void TestGetLang::aFileThatNeverEndsGivesEmptyTextsAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a named pipe") << "pipe";
    QTest::newRow("a link to /dev/zero") << "zero";
    QTest::newRow("a file of 6 MB") << "large";
}
void TestGetLang::aFileThatNeverEndsGivesEmptyTextsAtOnce()
{
    QFETCH(QString, kind);
    const QByteArray path = QFile::encodeName(LangFiles[1]);
    QVERIFY(QFile::remove(LangFiles[1]));
    if (kind == "pipe")
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else if (kind == "zero")
        QVERIFY(QFile::link("/dev/zero", LangFiles[1]));
    else
        writeFile("english.lng", "[Lang]\r\n0100=Malvora\r\n" + QByteArray(6'000'000, ';'));
    // The large file begins with a good section and text 100, so its empty result comes from the
    // size and not from a missing key.
    LangIndex = 1;
    QElapsedTimer clock;
    clock.start();
    // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end to read to,
    // so a lookup that treated them as ordinary files would not come back to reach the time check.
    QCOMPARE(GetLang(100), QString());
    QVERIFY2(clock.elapsed() < 2000, "the lookup took too long");
    QVERIFY(m_recorder.reports().isEmpty());
    // This removes the link and not /dev/zero itself. A pipe left here would hold up the next
    // init(), as opening it for writing waits for a reader.
    QVERIFY(QFile::remove(LangFiles[1]));
}

void TestGetLang::indexOutsideTheTableIsReported_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("7, one past the table") << 7;
    QTest::newRow("10, kept by start-up") << 10;
    QTest::newRow("11") << 11;
    QTest::newRow("-1") << -1;
    QTest::newRow("largest index") << 32767;
    QTest::newRow("smallest index") << -32768;
}

void TestGetLang::indexOutsideTheTableIsReported()
{
    QFETCH(int, index);
    LangIndex = qint16(index);
    m_recorder.answerWith(Answer::Cancel);
    QCOMPARE(GetLang(100), QString());
    QCOMPARE(m_recorder.reports().size(), 1);
    const Report &r = m_recorder.reports().first();
    QCOMPARE(r.module, QStringLiteral("Allgemein"));
    QCOMPARE(r.procedure, QStringLiteral("GetLang"));
    QCOMPARE(r.number, 9);
    QCOMPARE(r.description, QStringLiteral("Subscript out of range"));
    // This is the number of the step in GetLang that failed, so renumbering its steps changes it.
    QCOMPARE(r.line, 30);
    // Every call fails again: nothing is remembered.
    QCOMPARE(GetLang(120), QString());
    QCOMPARE(m_recorder.reports().size(), 2);
}

void TestGetLang::ignoreGoesOnWithAnEmptyPath()
{
    LangIndex = 11;
    // Ignore goes on past the failed step with the path still empty. The count of one shows that
    // reading with an empty path adds no report of its own.
    m_recorder.answerWith(Answer::Ignore);
    QCOMPARE(GetLang(100), QString());
    QCOMPARE(m_recorder.reports().size(), 1);
}

void TestGetLang::retryReadsOnceTheIndexIsRepaired()
{
    LangIndex = 11;
    // The hook runs before the answer takes effect, so the repeated step already sees index 2 and
    // reads that language's file. With 11 left in place the retry would fail again.
    m_recorder.beforeAnswer([] { LangIndex = 2; });
    m_recorder.answerWith(Answer::Retry);
    QCOMPARE(GetLang(120), QStringLiteral("Hilfe 2"));
    QCOMPARE(m_recorder.reports().size(), 1);
}

void TestGetLang::endLeavesAtOnce()
{
    LangIndex = -1;
    m_recorder.answerWith(Answer::End);
    QCOMPARE(GetLang(100), QString());
    QCOMPARE(m_recorder.ends(), 1);
}

void TestGetLang::changeOfLanguageShowsAtTheNextLookup()
{
    QCOMPARE(GetLang(120), QStringLiteral("Hilfe 0"));
    LangIndex = 6;
    QCOMPARE(GetLang(120), QStringLiteral("Hilfe 6"));
    LangIndex = 1;
    QCOMPARE(GetLang(120), QStringLiteral("Hilfe 1"));
    // A file edited between two lookups is read anew.
    writeFile("english.lng", "[Lang]\r\n0120=Help\r\n");
    QCOMPARE(GetLang(120), QStringLiteral("Help"));
    QVERIFY(m_recorder.reports().isEmpty());
}

void TestGetLang::deletedFileGivesEmptyTexts()
{
    LangIndex = 1;
    QCOMPARE(GetLang(100), QStringLiteral("Malvora"));
    QVERIFY(QFile::remove(LangFiles[1]));
    QCOMPARE(GetLang(100), QString());
    QCOMPARE(GetLang(120), QString());
    QVERIFY(m_recorder.reports().isEmpty());
    LangIndex = 0;
    QCOMPARE(GetLang(100), QStringLiteral("Malvora"));
}

// The drawing window asks for about twenty texts at every activation. The bound here is loose
// (a millisecond per lookup) so that a busy machine does not fail it; bench/ measures closely.
void TestGetLang::twentyLookupsAreQuick()
{
    QByteArray content = "; size of a real language file\r\n[Lang]\r\n";
    const auto &ids = TextId::kAll;
    // The leading zero makes the right key for ids of three digits, such as 0100 for 100; an id of
    // another length would land under a key that GetLang does not ask for.
    for (int id : ids)
        content += "0" + QByteArray::number(id) + "=" + QByteArray(45, 'x') + "\r\n";
    writeFile("deutsch.lng", content);
    // The best round counts, since other work on the machine can lengthen a round but not shorten
    // it. The bound of 20'000'000 ns below is 20 ms for twenty lookups.
    qint64 best = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 10; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 20; ++i)
            QCOMPARE(GetLang(qint16(ids[i])).size(), 45);
        best = qMin(best, timer.nsecsElapsed());
    }
    qInfo("twenty lookups: %lld microseconds at best", best / 1000);
    QVERIFY2(best < 20'000'000, qPrintable(QString::number(best)));
}

QTEST_GUILESS_MAIN(TestGetLang)
#include "tst_getlang.moc"
