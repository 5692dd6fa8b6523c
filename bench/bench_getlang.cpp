/*
 * Times the reading of language texts under Qt Test: a single key fetched straight from a profile
 * file, then the whole run of texts for one activation. The setup fills the shared list of
 * language files before either benchmark runs. Each benchmark gets its rows from its _data
 * function and checks the last result once the timing is over.
 */
#include "app/allgemein.h"
#include "app/getlang.h"
#include "app/langtable.h"
#include "platform/profilereader.h"

#include <QDir>
#include <QFile>
#include <QTest>

// How long the language texts take: the drawing window fetches about twenty of them, each read
// afresh from the file, every time it becomes active.
class BenchGetLang : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void oneLookup_data();
    void oneLookup();
    void textsOfOneActivation_data();
    void textsOfOneActivation();
};

namespace {

// The ids that one activation of the drawing window asks for, in its order.
using namespace TextId;
const qint16 kActivationIds[] = {TipClear,   TipUndo,  TipOpen,        SaveTitle, TipPalette,
                                 TipPrint,   TipSound, TipHelp,        TipWeb,    TipEnd,
                                 TipHelp,    MenuHelp, MenuAbout,      TipBack,   TipChooseLesson,
                                 TipForward, TipGrid,  TipPreviewSize, TipBack,   TipForward};

QString distDir()
{
    // A variable that is set but empty counts as unset, so the compiled-in folder is used.
    const QString fromEnv = qEnvironmentVariable("MALVORA_DIST_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(MALVORA_DIST_DIR) : fromEnv;
}

} // namespace

void BenchGetLang::initTestCase()
{
    Allgemein::LangFiles = LangTable::filesIn(distDir());
    for (const LangTable::Language &language : LangTable::kLanguages) {
        const QString &file = Allgemein::LangFiles[std::size_t(language.index)];
        // Skipping in the setup skips every benchmark of the class, so one missing file means no
        // figures at all.
        if (!QFile::exists(file))
            QSKIP(qPrintable("no language file " + file));
    }
}

void BenchGetLang::oneLookup_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("first key") << "0100";
    QTest::newRow("last key") << "0143";
    QTest::newRow("missing key") << "9999";
}

void BenchGetLang::oneLookup()
{
    QFETCH(QString, key);
    const QString file = Allgemein::LangFiles[0];
    // The default is all blanks, yet the check below expects an empty text for key 9999.
    const QString blanks(Platform::kProfileBufferSize, u' ');
    QString text;
    QBENCHMARK
    {
        text = Platform::readProfileString("Lang", key, blanks, file);
    }
    QCOMPARE(text.isEmpty(), key == QLatin1String("9999"));
}

void BenchGetLang::textsOfOneActivation_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("German") << 0;
    QTest::newRow("French") << 6;
    QTest::newRow("index 5, no file") << 5;
}

void BenchGetLang::textsOfOneActivation()
{
    QFETCH(int, index);
    Allgemein::LangIndex = qint16(index);
    qsizetype characters = 0;
    QBENCHMARK
    {
        characters = 0;
        for (qint16 id : kActivationIds)
            characters += Allgemein::GetLang(id).size();
    }
    // Each pass resets the total, so it covers a single activation; index 5 must yield no
    // characters.
    QCOMPARE(characters > 0, index != 5);
}

QTEST_GUILESS_MAIN(BenchGetLang)
#include "bench_getlang.moc"
