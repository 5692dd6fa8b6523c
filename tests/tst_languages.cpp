/*
 * Switches the drawing window from language to language and checks what it then shows, opens and
 * writes. The choice lives in the global Allgemein::LangIndex; Sprache puts the matching texts
 * into the window, and runs after a click on a flag or when the window is activated. The expected
 * texts come from the files that LangFixture installs. All tests share one window and the globals,
 * so init restores language, files and settings before each test, and cleanup fails a test that
 * leaves a report behind.
 */
#include "app/allgemein.h"
#include "app/langtable.h"
#include "base/maker.h"
#include "controls/languageflag.h"
#include "controls/vbebutton.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "drawing/helpmenu.h"
#include "langfixture.h"
#include "lessons/frmpreview.h"
#include "modaldialogs.h"
#include "platform/desktop.h"
#include "reportrecorder.h"
#include "settingsfixture.h"
#include "widgets.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

void malvoraInitResources();

namespace {
// The tooltip text of each toolbar button, in button order.
constexpr qint16 kTipIds[kToolButtonCount] = {130, 143, 125, 133, 122, 140, 119, 120, 131, 115};
} // namespace

// The drawing window's texts in the chosen language: the flags, Sprache at every activation,
// the logo, and the help menu with its three items.
class TestLanguages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_langs;
    ReportRecorder m_recorder; // nothing here may report a failure unless a test says so
    frmDraw *m_form = nullptr;
    // These two lists are filled by the handlers set in initTestCase, which take the place of
    // opening a page and showing the about window.
    QList<QUrl> m_opened;
    QList<QWidget *> m_aboutOwners;

    // Every text Sprache sets, in order: ten tooltips, then the three menu captions.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (int i = 0; i < kToolButtonCount; ++i)
            texts << m_form->button(ToolButton(i))->ToolTipText();
        // The order must match the three ids that expectedTexts adds at its end.
        texts << child<HelpMenu>(m_form, "mnuHelp")->title()
              << child<HelpMenu>(m_form, "mnuHelp")->mnuHilfe()->text()
              << child<HelpMenu>(m_form, "mnuHelp")->mnuUeber()->text();
        return texts;
    }
    // The lesson window's tooltip of its button "choose a lesson".
    static QString lessonTip()
    {
        // The tests rely on load() giving the same window each time: one of them writes a tooltip
        // through one call and reads it back through another.
        return child<vbeButton>(frmPreview::load(), "vbeButton1")->ToolTipText();
    }

    static QStringList expectedTexts(int language)
    {
        QStringList texts;
        for (qint16 id : kTipIds)
            texts << LangFixture::text(language, id);
        // Text 120 appears twice in the list: in kTipIds as the tooltip of the help button, and
        // here as the title of the menu that the button opens.
        for (qint16 id : {qint16(120), qint16(121), qint16(113)})
            texts << LangFixture::text(language, id);
        return texts;
    }
    // The letter after the one '&' of a button's caption; none where there is no single one.
    static QChar accessKey(const QString &caption)
    {
        // "&Ja" gives 'j'. "Ja", "Ja&" and "&J&a" all give a null character.
        const qsizetype at = caption.indexOf(u'&');
        if (at < 0 || at + 1 >= caption.size() || caption.indexOf(u'&', at + 1) >= 0)
            return {};
        return caption[at + 1].toLower();
    }
    // isVisibleTo asks whether the logo would show if the window did, so the answer does not
    // depend on the window being on screen.
    bool germanLogo() const { return child<QLabel>(m_form, "imgLogo0")->isVisibleTo(m_form); }
    bool otherLogo() const { return child<QLabel>(m_form, "imgLogo1")->isVisibleTo(m_form); }

    // Another window has to take the activation first, because activating a window that is already
    // active changes nothing and would send it no event.
    void activateAgain()
    {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_langs.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        malvoraInitResources();
        Allgemein::SoundOn = kFalse;
        Allgemein::PenWidth = 5;
        // Both handlers hold a pointer to this object, so cleanupTestCase has to remove them
        // again.
        Desktop::setOpenUrlHandler([this](const QUrl &url) { m_opened << url; });
        HelpMenu::setAboutWindow([this](QWidget *owner) { m_aboutOwners << owner; });
        m_form = frmDraw::load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    void init()
    {
        // Installed anew for each test, since one of them deletes a language file.
        QVERIFY(LangFixture::install(m_langs.path()));
        // With the settings file gone, its mere existence later shows that a flag was chosen.
        QFile::remove(SettingsFixture::iniPath());
        Allgemein::LangIndex = 0;
        Allgemein::SoundOn = kFalse;
        // Setting LangIndex alone leaves the old texts in the window, so Sprache has to follow it.
        m_form->Sprache();
        m_opened.clear();
        m_aboutOwners.clear();
        // Comes last, so that nothing recorded while the state was being restored counts against
        // the test.
        m_recorder.clear();
    }

    void cleanup()
    {
        // A test that provokes reports on purpose has to clear the recorder itself before it ends.
        QVERIFY2(m_recorder.reports().isEmpty(), qPrintable(m_recorder.briefs().join(u' ')));
        // The menu is left open by the test of the help button.
        child<HelpMenu>(m_form, "mnuHelp")->hide();
    }

    void cleanupTestCase()
    {
        Desktop::setOpenUrlHandler(nullptr);
        HelpMenu::setAboutWindow(nullptr);
        Allgemein::LangIndex = 0;
    }

    void theEnglishFlagWhileGermanSwitchesEveryTextAndTheLogoButNotTheDrawing()
    {
        QCOMPARE(shownTexts(), expectedTexts(0));
        QVERIFY(germanLogo() && !otherLogo());
        // The dot gives the switch something to lose: the image must stay the same, and the
        // enabled undo button shows that the step can still be taken back.
        QTest::mouseClick(m_form->picBild(), Qt::LeftButton, {}, QPoint(120, 90));
        const QImage drawing = m_form->picBild()->image();

        QTest::mouseClick(child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(1)),
                          Qt::LeftButton, {}, QPoint(16, 10));

        QCOMPARE(Allgemein::LangIndex, qint16(1));
        QVERIFY(SettingsFixture::readIni().contains("Sprache=1"));
        QCOMPARE(shownTexts(), expectedTexts(1));
        QVERIFY(!germanLogo() && otherLogo());
        QCOMPARE(lessonTip(), LangFixture::text(1, 142)); // the lesson window switches too
        QCOMPARE(m_form->picBild()->image(), drawing);
        QVERIFY(m_form->button(ToolButton::Undo)->isEnabled());
        // This caption does not come from the language file.
        QCOMPARE(child<QAction>(m_form, "mnuEmail")->text(), QStringLiteral("E-Mail"));
    }

    void everyFlagChoosesItsLanguageAndLogo_data()
    {
        // The numbers are values of LangIndex. They run from 0 to 4 and then to 6, as no language
        // has index 5.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("German to French shows the other logo") << 0 << 6;
        QTest::newRow("English to Swedish keeps the other logo") << 1 << 2;
        QTest::newRow("Italian to Spanish keeps the other logo") << 3 << 4;
        QTest::newRow("Spanish to Italian keeps the other logo") << 4 << 3;
        QTest::newRow("French back to German shows the German logo") << 6 << 0;
    }
    void everyFlagChoosesItsLanguageAndLogo()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        // The starting language is set directly, not by a flag, so the settings file can only get
        // its entry from the click below.
        Allgemein::LangIndex = qint16(from);
        m_form->Sprache();
        QTest::mouseClick(child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(to)),
                          Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(Allgemein::LangIndex, qint16(to));
        QVERIFY(SettingsFixture::readIni().contains("Sprache=" + QByteArray::number(to)));
        QCOMPARE(shownTexts(), expectedTexts(to));
        // Only German has a logo of its own, and exactly one of the two may show.
        QCOMPARE(germanLogo(), to == 0);
        QCOMPARE(otherLogo(), to != 0);
    }

    void theCurrentFlagOnlyPlaysItsSound()
    {
        Allgemein::LangIndex = 1;
        m_form->Sprache();
        // A marker that no language file contains. Had the click run Sprache, the real texts would
        // have replaced it here and in the lesson window.
        m_form->button(ToolButton::Clear)->setToolTipText(QStringLiteral("untouched"));
        child<vbeButton>(frmPreview::load(), "vbeButton1")
            ->setToolTipText(QStringLiteral("untouched"));
        Allgemein::SoundOn = kTrue;
        // Emptied first, so that a sound left from before cannot pass for the one of this click.
        Allgemein::SoundBuffer.clear();
        QTest::mouseClick(child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(1)),
                          Qt::LeftButton, {}, QPoint(16, 10));
        QFile wav(QStringLiteral(":/wav/101.wav"));
        QVERIFY(wav.open(QIODevice::ReadOnly));
        QCOMPARE(Allgemein::SoundBuffer, wav.readAll());
        QCOMPARE(Allgemein::LangIndex, qint16(1));
        // The language did not change, so nothing may be written.
        QVERIFY(!QFile::exists(SettingsFixture::iniPath()));
        QCOMPARE(m_form->button(ToolButton::Clear)->ToolTipText(), QStringLiteral("untouched"));
        QCOMPARE(lessonTip(), QStringLiteral("untouched"));
    }

    void onlyALeftClickOnTheFlagChooses()
    {
        QTest::mouseClick(child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(2)),
                          Qt::RightButton, {}, QPoint(16, 10));
        QCOMPARE(Allgemein::LangIndex, qint16(0));
        // pressed on the flag, released beside it
        QTest::mousePress(child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(2)),
                          Qt::LeftButton, {}, QPoint(16, 10));
        // The flag took the press, so it gets the release as well, even at a point outside it. It
        // has to look at the position itself to turn this click down.
        QTest::mouseRelease(child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(2)),
                            Qt::LeftButton, {}, QPoint(40, 10));
        QCOMPARE(Allgemein::LangIndex, qint16(0));
        QVERIFY(!QFile::exists(SettingsFixture::iniPath()));
    }

    void aMissingLanguageFileEmptiesTheTextsButNotEMailOrTheFlags()
    {
        // Deleted before the click, so the flag chooses a language whose file cannot be read.
        // cleanup also makes sure that this raises no report.
        QVERIFY(QFile::remove(Allgemein::LangFiles[1]));
        QTest::mouseClick(child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(1)),
                          Qt::LeftButton, {}, QPoint(16, 10));
        QCOMPARE(Allgemein::LangIndex, qint16(1));
        for (const QString &text : shownTexts())
            QCOMPARE(text, QString());
        QVERIFY(otherLogo());
        QCOMPARE(child<QAction>(m_form, "mnuEmail")->text(), QStringLiteral("E-Mail"));
        // The names on the flags come from the table in the program, so they do not need the file.
        for (const LangTable::Language &language : LangTable::kLanguages)
            QCOMPARE(child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(language.index))
                         ->toolTip(),
                     QString::fromUtf8(language.name));
    }

    void everyActivationPutsTheCurrentLanguageInPlace()
    {
        // The start window changed the language while this window was behind it.
        Allgemein::LangIndex = 2;
        // Nothing here calls Sprache, so the new texts can only come from the activation.
        activateAgain();
        QCOMPARE(shownTexts(), expectedTexts(2));
        QVERIFY(otherLogo());
        QCOMPARE(lessonTip(), LangFixture::text(2, 142));
    }

    void anErrorDialogOpenedBySpracheDoesNotRunItAgain()
    {
        // The window is made active while the language is still valid, so that no real activation
        // adds reports to the ones counted below.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        // "Sprache" was edited to 10: every text lookup is reported. Each report's dialog hands
        // the activation back to this window while Sprache still runs.
        Allgemein::LangIndex = 10;
        m_recorder.answerWith(Answer::Ignore);
        // Runs while a report waits for its answer, that is, in the middle of Sprache. If the
        // window did not guard against this, each report would start Sprache again and raise
        // further ones.
        m_recorder.beforeAnswer([this] {
            QEvent activation(QEvent::ActivationChange);
            QCoreApplication::sendEvent(m_form, &activation);
        });
        QEvent activation(QEvent::ActivationChange);
        // sendEvent returns only after the event has been handled, so all the reports are in when
        // they are counted.
        QCoreApplication::sendEvent(m_form, &activation);
        m_recorder.beforeAnswer(nullptr);
        // The toolbar's ten tooltips, the menu's three captions, the lesson window's seven
        // tooltips (two of its nine are a fixed "OK"), each once.
        QCOMPARE(m_recorder.reports().size(), kToolButtonCount + 3 + 7);
        for (const ReportRecorder::Report &r : m_recorder.reports())
            QCOMPARE(r.module + u'.' + r.procedure, QStringLiteral("Allgemein.GetLang"));
        // cleanup runs before the next init, so the language and the expected reports have to be
        // put right here.
        Allgemein::LangIndex = 0;
        m_recorder.clear();
    }

    // The name box and the end question speak the language of the program too; the question's
    // two answers can be chosen from the keyboard, each by a key of its own.
    void theDialogsButtonsSpeakEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        for (const LangTable::Language &language : LangTable::kLanguages)
            QTest::newRow(language.name) << language.index;
    }
    void theDialogsButtonsSpeakEveryLanguage()
    {
        QFETCH(int, language);
        const LangTable::DialogWords &words = LangTable::find(language)->words;
        Allgemein::LangIndex = qint16(language);
        ModalDialogs dialogs;
        // The answers are lined up before the clicks, because a modal dialog holds up the call
        // that opened it. They are used in order: cancel for the name box, No for the end
        // question.
        dialogs.then(ModalDialogs::cancel()).then(ModalDialogs::press(QMessageBox::No));
        m_form->vbeButton_Click(int(ToolButton::Save));
        m_form->vbeButton_Click(int(ToolButton::End));
        Allgemein::LangIndex = 0;
        // Both planned answers must have been used, or the entries of seen() below would not be
        // there.
        QVERIFY(dialogs.done());
        QCOMPARE(dialogs.seen().size(), 2);
        const QStringList nameBox = dialogs.seen()[0].buttons;
        QVERIFY2(nameBox.contains(QString::fromUtf8(words.ok)) &&
                     nameBox.contains(QString::fromUtf8(words.cancel)),
                 qPrintable(nameBox.join(u' ')));
        QStringList answers = {QString::fromUtf8(words.yes), QString::fromUtf8(words.no)};
        // Sorted because the order of the buttons in a message box depends on the platform; the
        // captions recorded by ModalDialogs have to be in sorted order too.
        answers.sort();
        QCOMPARE(dialogs.seen()[1].buttons, answers);
        const QChar yes = accessKey(QString::fromUtf8(words.yes));
        const QChar no = accessKey(QString::fromUtf8(words.no));
        // The null checks also catch a caption with no '&' or with more than one.
        QVERIFY2(!yes.isNull() && !no.isNull() && yes != no, qPrintable(answers.join(u' ')));
    }

    void theHelpButtonOpensTheMenuWithItsThreeItems()
    {
        // The installed texts consist of the language code and the id, which shows at once where a
        // wrong text came from.
        QCOMPARE(m_form->button(ToolButton::Help)->ToolTipText(), QStringLiteral("de 120"));
        m_form->vbeButton_Click(int(ToolButton::Help));
        // Waits for the menu, which need not be open yet when the click returns.
        QTRY_VERIFY(child<HelpMenu>(m_form, "mnuHelp")->isVisible());
        const QList<QAction *> items = child<HelpMenu>(m_form, "mnuHelp")->actions();
        // Three items and the two separators between them.
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[0], child<HelpMenu>(m_form, "mnuHelp")->mnuHilfe());
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2], child<QAction>(m_form, "mnuEmail"));
        QVERIFY(items[3]->isSeparator());
        QCOMPARE(items[4], child<HelpMenu>(m_form, "mnuHelp")->mnuUeber());
        QCOMPARE(items[0]->text(), QStringLiteral("de 121"));
        QCOMPARE(items[2]->text(), QStringLiteral("E-Mail"));
        QCOMPARE(items[4]->text(), QStringLiteral("de 113"));
    }

    void helpOpensThePageBesideTheProgram()
    {
        // trigger works on the action itself, so the menu does not have to be open.
        child<HelpMenu>(m_form, "mnuHelp")->mnuHilfe()->trigger();
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened[0].isLocalFile());
        // toLocalFile leaves out the part after '#', which the next test checks.
        QCOMPARE(m_opened[0].toLocalFile(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/Malvora.html"));
    }

    void helpOpensAtTheSectionOfTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("section");
        QTest::newRow("German") << 0 << "de";
        QTest::newRow("English") << 1 << "en";
        QTest::newRow("Swedish") << 2 << "sv";
        QTest::newRow("Italian") << 3 << "it";
        QTest::newRow("Spanish") << 4 << "es";
        QTest::newRow("French") << 6 << "fr";
        // An index without a language must still open the page, just without naming a section.
        QTest::newRow("index 5 has no language: the top of the page") << 5 << "";
        QTest::newRow("an index out of range: the top of the page") << 9 << "";
    }
    void helpOpensAtTheSectionOfTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, section);
        Allgemein::LangIndex = qint16(language);
        child<HelpMenu>(m_form, "mnuHelp")->mnuHilfe()->trigger();
        Allgemein::LangIndex = 0;
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].toLocalFile(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/Malvora.html"));
        QCOMPARE(m_opened[0].fragment(), section);
        // An address that ends in a bare '#' also has an empty fragment, so fragment() alone could
        // not tell it from an address without one.
        QCOMPARE(m_opened[0].hasFragment(), !section.isEmpty());
        if (section.isEmpty())
            return;
        // The page holds that section.
        QFile page(qEnvironmentVariable("MALVORA_SOURCE_DIR") + "/resources/help/Malvora.html");
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(
            page.readAll().contains(QStringLiteral("<section id=\"%1\"").arg(section).toUtf8()));
    }

    void eMailWritesToTheSupportAddressWithTheTitleAsSubject()
    {
        const QString expected = QStringLiteral("mailto:") + QLatin1String(Maker::kSupportMail) +
                                 QStringLiteral("?Subject=Malvora V");
        QCOMPARE(HelpMenu::mailAddress(), expected);
        child<QAction>(m_form, "mnuEmail")->trigger();
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].scheme(), QStringLiteral("mailto"));
        // toString shows the address in readable form, so the blank in the subject compares as a
        // blank even if it is stored as %20.
        QCOMPARE(m_opened[0].toString(), expected);
    }

    void aboutShowsTheAboutWindowOverTheDrawingWindow()
    {
        child<HelpMenu>(m_form, "mnuHelp")->mnuUeber()->trigger();
        // Comparing the whole list also proves that the window was asked for exactly once.
        QCOMPARE(m_aboutOwners, QList<QWidget *>{m_form});
        QVERIFY(m_opened.isEmpty());
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
