#include "app/allgemein.h"
#include "app/langtable.h"
#include "controls/vbebutton.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "drawing/helpmenu.h"
#include "errors/errptnr.h"
#include "lessons/frmpreview.h"
#include "modaldialogs.h"
#include "platform/desktop.h"
#include "platform/programfolders.h"
#include "reportrecorder.h"
#include "start/frminfo.h"
#include "widgets.h"

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <sys/inotify.h>
#include <unistd.h>

void malvoraInitResources();

// Texts from outside the program, the language files' and the names of its folders, are shown
// as they are written, never read as markup: read as rich text, <img src="file:///dev/zero">
// makes Qt load that "image" until memory runs out, and one that names a pipe waits for ever.
// Here every text of every language file is markup naming a probe file, and each window that
// shows such a text is opened: the probe must never be opened, and the text reads as written.
class TestPlainTexts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    ReportRecorder m_recorder;
    frmDraw *m_form = nullptr;
    int m_watch = -1;

    QString probe() const { return m_root.filePath(QStringLiteral("probe.png")); }
    QString hostile() const
    {
        return QStringLiteral("<b>Bild</b><img src=\"file://%1\"> &amp; mehr").arg(probe());
    }

    // Whether anything opened the probe since the last call.
    bool probeOpened() const
    {
        bool opened = false;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_watch, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                opened = opened || (event->mask & IN_OPEN);
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        return opened;
    }

    // What a reader sees of a label's text: the text itself where the label shows plain text,
    // else what its markup comes to.
    static QString readAs(const QLabel *label)
    {
        const bool rich =
            label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        return rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
    }

    // Every label of `window` that shows a language text (a probe's name) reads it as written;
    // how many there are.
    int checkLabels(const QWidget *window) const
    {
        int shown = 0;
        for (const QLabel *label : window->findChildren<QLabel *>()) {
            if (!label->text().contains(QStringLiteral("probe")))
                continue;
            if (!readAs(label).contains(hostile()))
                return -1;
            ++shown;
        }
        return shown;
    }

    // Shows the tooltip of `widget` as a rest of the pointer over it does; the tooltip's label.
    static QLabel *showToolTip(QWidget *widget)
    {
        QHelpEvent event(QEvent::ToolTip, QPoint(4, 4), widget->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(widget, &event);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                return qobject_cast<QLabel *>(w);
        return nullptr;
    }

    int checkToolTips(const QList<vbeButton *> &buttons) const
    {
        int shown = 0;
        for (vbeButton *button : buttons) {
            if (button->ToolTipText() != hostile())
                continue;
            const QLabel *tip = showToolTip(button);
            if (!tip || readAs(tip) != hostile())
                return -1;
            ++shown;
            QToolTip::hideText();
        }
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        for (const char *dir : {"config", "pics", "langs"})
            QVERIFY(QDir().mkpath(m_root.filePath(QLatin1String(dir))));
        qputenv("XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("config")).toUtf8());
        QDir::setCurrent(m_root.path());
        QImage(4, 4, QImage::Format_RGB32).save(probe(), "PNG");
        m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(m_watch >= 0);
        QVERIFY(inotify_add_watch(m_watch, QFile::encodeName(probe()).constData(), IN_OPEN) >= 0);

        QByteArray content = "[Lang]\r\n";
        for (qint16 id : TextId::kAll)
            content += QStringLiteral("%1=%2\r\n")
                           .arg(id, 4, 10, QLatin1Char('0'))
                           .arg(hostile())
                           .toLatin1();
        Allgemein::LangFiles = LangTable::filesIn(m_root.filePath("langs"));
        for (const LangTable::Language &language : LangTable::kLanguages) {
            QFile f(Allgemein::LangFiles[std::size_t(language.index)]);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
        }
        malvoraInitResources();
        Allgemein::LangIndex = 1;
        Allgemein::SoundOn = kFalse;
        Allgemein::PenWidth = 5;
        Desktop::setOpenUrlHandler([](const QUrl &) {});
        ProgramFolders::setProgramFolder(m_root.path()); // saves go to pics, protocols beside it
        m_form = frmDraw::load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        m_form->Sprache();
        QVERIFY(!probeOpened());
    }

    void init()
    {
        probeOpened(); // what an earlier case left
    }

    void cleanup()
    {
        QVERIFY2(m_recorder.reports().isEmpty(), qPrintable(m_recorder.briefs().join(u' ')));
        QToolTip::hideText();
        child<HelpMenu>(m_form, "mnuHelp")->hide();
    }

    void cleanupTestCase()
    {
        Desktop::setOpenUrlHandler(nullptr);
        ::close(m_watch);
    }

    void everyLanguageTextIsShownAsWritten_data()
    {
        QTest::addColumn<QString>("place");
        for (const char *place :
             {"the drawing window's tooltips", "the lesson window's tooltips", "the help menu",
              "the about window's title", "the name box of Save",
              "the question whether to replace a drawing", "the end question"})
            QTest::newRow(place) << QString::fromLatin1(place);
    }
    void everyLanguageTextIsShownAsWritten()
    {
        QFETCH(QString, place);
        int shown = 0;
        // Reads the labels of a modal window, then acts on it.
        const auto checkThen = [&](ModalDialogs::Action act) {
            return [&, act](QDialog *dialog) {
                shown = checkLabels(dialog);
                act(dialog);
            };
        };
        ModalDialogs script;
        if (place == QStringLiteral("the drawing window's tooltips")) {
            QList<vbeButton *> buttons;
            for (int i = 0; i < kToolButtonCount; ++i)
                buttons << m_form->button(ToolButton(i));
            shown = checkToolTips(buttons) == kToolButtonCount ? 1 : -1;
        } else if (place == QStringLiteral("the lesson window's tooltips")) {
            frmPreview *lessons = frmPreview::load();
            lessons->show();
            QVERIFY(QTest::qWaitForWindowExposed(lessons));
            QList<vbeButton *> buttons;
            for (int i = 0; i < 9; ++i)
                buttons << child<vbeButton>(lessons, QStringLiteral("vbeButton%1").arg(i));
            shown = checkToolTips(buttons);
        } else if (place == QStringLiteral("the help menu")) {
            child<HelpMenu>(m_form, "mnuHelp")->popup(m_form->mapToGlobal(QPoint(20, 20)));
            QVERIFY(QTest::qWaitForWindowExposed(child<HelpMenu>(m_form, "mnuHelp")));
            child<HelpMenu>(m_form, "mnuHelp")->grab(); // painted
            shown = child<HelpMenu>(m_form, "mnuHelp")->mnuHilfe()->text() == hostile() ? 1 : -1;
        } else if (place == QStringLiteral("the about window's title")) {
            script.on<frmInfo>([&](frmInfo *about) {
                shown = checkLabels(about);
                about->cmdOK_Click();
            });
            frmInfo::showAbout(m_form);
        } else if (place == QStringLiteral("the name box of Save")) {
            script.then(checkThen(ModalDialogs::cancel()));
            m_form->vbeButton_Click(int(ToolButton::Save));
        } else if (place == QStringLiteral("the question whether to replace a drawing")) {
            QFile old(m_root.filePath(QStringLiteral("pics/Haus.bmp")));
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
            old.close();
            script.then(ModalDialogs::type(QStringLiteral("Haus")))
                .then(checkThen(ModalDialogs::press(QMessageBox::No)));
            m_form->vbeButton_Click(int(ToolButton::Save));
        } else if (place == QStringLiteral("the end question")) {
            script.then(checkThen(ModalDialogs::press(QMessageBox::No)));
            m_form->vbeButton_Click(int(ToolButton::End));
        }
        QVERIFY(script.done());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
        QVERIFY2(!probeOpened(),
                 "a language text was read as markup: the file it names was opened");
        QVERIFY2(shown > 0, "the texts do not read as written");
    }

    // The name of the folder of the protocol files, and a program-information line, shown by
    // the error dialog and its message boxes.
    void theErrorDialogShowsNamesAsWritten()
    {
        const QString folder = m_root.filePath(QStringLiteral("<img src=probe.png>"));
        QVERIFY(QDir().mkpath(folder));
        ProgramFolders::setProgramFolder(folder);
        int inDialog = 0;
        int inMessage = 0;
        ModalDialogs script;
        script
            .on<ErrPtnr>([&](ErrPtnr *dialog) {
                inDialog = checkLabels(dialog);
                QTest::mouseClick(child<QPushButton>(dialog, "cmdProtocol1"), Qt::LeftButton);
                QTest::mouseClick(child<QPushButton>(dialog, "cmdContinue1"), Qt::LeftButton);
            })
            .then([&](QDialog *box) {
                for (const QLabel *label : box->findChildren<QLabel *>())
                    if (label->text().contains(folder))
                        inMessage += readAs(label).contains(folder) ? 1 : -100;
                QTest::keyClick(box, Qt::Key_Return);
            });
        ErrPtnr::load()->SetProgInfo(hostile());
        ErrPtnr::load()->OnError(QStringLiteral("frmDraw"), QStringLiteral("Form_Load"));
        ProgramFolders::setProgramFolder(m_root.path());
        QVERIFY(script.done());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
        QVERIFY2(!probeOpened(), "a name was read as markup: the file it names was opened");
        QCOMPARE(inDialog, 1);
        QCOMPARE(inMessage, 1);
    }
};

QTEST_MAIN(TestPlainTexts)
#include "tst_plaintexts.moc"
