/*
 * Makes a procedure fail on purpose, lets the real error dialog come up, and checks what reaches
 * the user, the protocol files, the clipboard and the opened addresses. A test that reports first
 * lists in a ModalDialogs script the windows it expects and their answers, then calls report(),
 * which comes back with the dialog's answer once the dialog is closed. Values are captured inside
 * the script, while the dialog is open, and are mostly compared afterwards. The clock, the URL
 * handler and the program folder are replaced for the tests, so the script must be set up before
 * report() and the folder before a protocol path is asked for.
 */
#include "base/maker.h"
#include "base/procedure.h"
#include "errors/errptnr.h"
#include "errors/protocolfiles.h"
#include "failonce.h"
#include "modaldialogs.h"
#include "platform/desktop.h"
#include "platform/programfolders.h"
#include "widgets.h"
#include "writefailures.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The error protocol as the user meets it: written beside the program at every report, and
// printed, saved, mailed and published from the open error dialog.
class TestProtocolButtons : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // The time the error dialog sees. A test moves it forward to make a later protocol differ from
    // an earlier one.
    QDateTime m_now;
    // Addresses the program asked to open, in order; they are recorded here instead of being
    // opened.
    QList<QUrl> m_opened;
    // Counts the calls of the handler that report() installs, so a failure inside the error
    // handling itself would show as an extra report.
    int m_reports = 0;

    // A file that is missing or cannot be opened reads as empty, so an empty result does not prove
    // that the file exists.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString ept() { return ProtocolFiles::path(QStringLiteral(".EPT")); }
    static QString err() { return ProtocolFiles::path(QStringLiteral(".ERR")); }
    // Uses the program's own encoder, so comparisons made with it show that the text is the same
    // but not that the encoding is right.
    static QByteArray cp1252(const QString &s) { return ProtocolFiles::encode(s); }

    // Reports a failure of statement `line` of module.name through the real dialog, while the
    // script deals with the windows that come up; returns what OnError answered.
    qint16 report(const Failure &failure, int line, const char *module, const char *name)
    {
        // Stays -1 if the handler is never called, which is none of the answers the tests expect
        // (0, 1 or 2).
        qint16 result = -1;
        // The handler refers to the local result, so each report installs its own before it fails.
        // A second failure while the dialog is open comes through the same handler: it sets result
        // first, and the outer call overwrites it when the dialog closes.
        Procedure::setHandler([&](const QString &m, const QString &p) {
            ++m_reports;
            result = ErrPtnr::load()->OnError(m, p);
            return answerFromIndex(result);
        });
        failOnce(failure, line, module, name);
        return result;
    }

    static void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Both languages end in the same reason, number and description included. With number 75 each
    // sentence ends in ": 75 (...).", the brackets holding the description that Failure gives for
    // 75.
    static QString notWrittenMessage(const QString &path, int number)
    {
        const Failure failure = Failure::fromNumber(number);
        const QString reason = QStringLiteral(": %1 (%2).").arg(number).arg(failure.description);
        return "Die Datei '" + path + "' konnte nicht geschrieben werden" + reason +
               "\r\nThe file '" + path + "' could not be written" + reason;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests' printer lookup reaches no print server, whatever runs on this machine.
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
        // The end handler does nothing for the whole run; cleanupTestCase takes it out again.
        Procedure::setEndHandler([] {});
        // The clock reads m_now at each call, so a script that changes m_now while the dialog is
        // open changes the next protocol built.
        ErrPtnr::setClock([this] { return m_now; });
        Desktop::setOpenUrlHandler([this](const QUrl &url) { m_opened << url; });
    }
    void init()
    {
        // QTest calls init before each test and each data row, so no protocol file is carried over
        // from one to the next.
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        ProgramFolders::setProgramFolder(m_dir->path());
        // Appears in the protocol as 03-05-2024 / 14:07:09, month first. Day and month differ, so
        // swapping them would be noticed.
        m_now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        m_opened.clear();
        m_reports = 0;
    }
    void cleanup()
    {
        // The program folder is reset before the temporary one is deleted, so the setting never
        // names a folder that is gone.
        ProgramFolders::setProgramFolder(QString());
        delete m_dir;
        m_dir = nullptr;
    }
    void cleanupTestCase()
    {
        // The clock and the URL handler hold a pointer to this object, and the report handler
        // refers to locals of report(), so they are dropped before the object goes away.
        ErrPtnr::setClock(nullptr);
        Desktop::setOpenUrlHandler(nullptr);
        Procedure::setHandler(nullptr);
        Procedure::setEndHandler(nullptr);
    }

    void protocolsBesideTheProgramNamedAfterIt()
    {
        QCOMPARE(ept(), m_dir->path() + QStringLiteral("/tst_protocolbuttons.EPT"));
        QCOMPARE(err(), m_dir->path() + QStringLiteral("/tst_protocolbuttons.ERR"));
        // With no folder set, the files belong beside the running executable.
        ProgramFolders::setProgramFolder(QString());
        QCOMPARE(QFileInfo(ept()).absolutePath(), QCoreApplication::applicationDirPath());
    }

    void everyReportIsAppendedBeforeTheDialogShows()
    {
        // Content that is there beforehand shows that a report is added at the end and does not
        // replace the file.
        const QByteArray earlier = "an earlier protocol, kept\r\n\r\n";
        QFile f(ept());
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(earlier) == earlier.size());
        f.close();

        // Filled while each dialog is open and before a button is clicked, so what is in it was
        // written before the dialog came up.
        QByteArray fileAtShow[2];
        QString protocol[2];
        ModalDialogs script;
        // The loop index is captured by value because the scripts run later, inside report(), when
        // the loop variable no longer exists.
        for (int i = 0; i < 2; ++i)
            script.on<ErrPtnr>([&, i](ErrPtnr *dialog) {
                fileAtShow[i] = readFile(ept());
                // Built while the clock still stands at the time of the report, so it must equal
                // what was written to the file.
                protocol[i] = dialog->BuildProtocol();
                click(child<QPushButton>(dialog, "cmdContinue1"));
            });
        report(Failure{70, QStringLiteral("Zugriff verweigert: Schülerbild")}, 20, "frmPreview",
               "filPics_Click");
        // 61 seconds change both the minute and the second: 14:07:09 becomes 14:08:10.
        m_now = m_now.addSecs(61);
        report(Failure::fileNotFound(), 140, "frmDraw", "Form_Resize");
        QVERIFY(script.done());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));

        // BuildProtocol ends with the dashes and one line end; the file gets one more, which
        // leaves an empty line between protocols.
        const QByteArray first = cp1252(protocol[0] + "\r\n");
        const QByteArray second = cp1252(protocol[1] + "\r\n");
        QCOMPARE(fileAtShow[0], earlier + first);
        QCOMPARE(fileAtShow[1], earlier + first + second);
        // Read again after both dialogs are closed: closing them adds nothing.
        QCOMPARE(readFile(ept()), earlier + first + second);

        const QByteArray dashes(70, '-');
        for (const QByteArray &p : {first, second})
            QVERIFY(p.endsWith(dashes + "\r\n\r\n"));
        QVERIFY(first.contains("Modul:\tfrmPreview\r\n"));
        QVERIFY(first.contains("Prozedur / procedure:\tfilPics_Click\r\n"));
        // The byte is written out here because cp1252() would repeat a mistake of the program's
        // encoder on both sides of the comparison.
        QVERIFY(first.contains("70 (Zugriff verweigert: Sch\xFC"
                               "lerbild)\r\n")); // Windows-1252, one byte for the umlaut
        QVERIFY(first.contains("03-05-2024 / 14:07:09\r\n"));
        QVERIFY(second.contains("Modul:\tfrmDraw\r\n"));
        QVERIFY(second.contains("Zeile / Line:\t140\r\n"));
        QVERIFY(second.contains("03-05-2024 / 14:08:10\r\n"));
        // Once the CR LF pairs are taken out, a line feed that is left would be one without its
        // carriage return.
        QVERIFY(!readFile(ept()).replace("\r\n", "").contains('\n'));
    }

    void savingTwiceAsksAndNoKeepsTheFile()
    {
        QString confirmation, question, secondQuestion, secondConfirmation;
        QByteArray afterFirst, afterNo;
        bool openAfterwards = false;
        ModalDialogs script;
        // The windows in the order they come: the first click finds no file and only confirms, the
        // second asks and gets No, the third asks, gets Yes and confirms.
        script
            .on<ErrPtnr>([&](ErrPtnr *dialog) {
                click(child<QPushButton>(dialog, "cmdProtocol1"));
                afterFirst = readFile(err());
                // The saved file holds this one protocol alone, unlike the .EPT file, which grows
                // with each report.
                QCOMPARE(afterFirst, cp1252(dialog->BuildProtocol() + "\r\n"));
                m_now = m_now.addSecs(3600); // a later protocol differs from the saved one
                click(child<QPushButton>(dialog, "cmdProtocol1"));
                afterNo = readFile(err());
                click(child<QPushButton>(dialog, "cmdProtocol1"));
                // Equality with the new protocol alone shows that Yes replaced the earlier one and
                // did not append to it.
                QCOMPARE(readFile(err()), cp1252(dialog->BuildProtocol() + "\r\n"));
                openAfterwards = dialog->isVisible();
                click(child<QPushButton>(dialog, "cmdContinue2"));
            })
            .answer(QMessageBox::Ok, &confirmation)
            .answer(QMessageBox::No, &question)
            .answer(QMessageBox::Yes, &secondQuestion)
            .answer(QMessageBox::Ok, &secondConfirmation);
        // cmdContinue2 gives the answer 2, as cmdContinue0 gives 0 and cmdContinue1 gives 1 in the
        // other tests.
        QCOMPARE(report(Failure::overflow(), 10, "frmColor", "Form_Resize"), qint16(2));
        QVERIFY(script.done());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));

        const QString path = QDir::toNativeSeparators(err());
        // The texts are compared character by character, spelling and the blank before the
        // question mark below included, so a change of wording in the program needs the same
        // change here.
        QCOMPARE(confirmation, "Das Fehlerprotokoll wurde in die Datei '" + path +
                                   "' geschrieben!\r\nError protocoll was written to file '" +
                                   path + "'!");
        QCOMPARE(question, "Vorhandene Datei '" + path + "' überschreiben?\r\nOverwrite file '" +
                               path + "' ?");
        QCOMPARE(afterNo, afterFirst);
        QVERIFY(afterFirst.contains("14:07:09"));
        // After No nothing else showed: the next box was the third click's question.
        QCOMPARE(secondQuestion, question);
        QCOMPARE(secondConfirmation, confirmation);
        // One hour after 14:07:09, the time set between the first and the second click.
        QVERIFY(readFile(err()).contains("15:07:09"));
        QVERIFY(openAfterwards);
    }

    void mailPutsTheProtocolOnTheClipboardAndOpensTheServiceAddress()
    {
        // Known other content, so the comparison below cannot pass on something left on the
        // clipboard from before.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QString notice, protocol, clipboard;
        bool openAfterwards = false;
        ModalDialogs script;
        script
            .on<ErrPtnr>([&](ErrPtnr *dialog) {
                click(child<QPushButton>(dialog, "cmdProtocol2"));
                // The clock has not moved since the click, so this builds the same text that the
                // button put on the clipboard.
                protocol = dialog->BuildProtocol();
                clipboard = QGuiApplication::clipboard()->text();
                openAfterwards = dialog->isVisible();
                click(child<QPushButton>(dialog, "cmdContinue1"));
            })
            .answer(QMessageBox::Ok, &notice);
        report(Failure::typeMismatch(), 30, "Allgemein", "LoadConfig");
        QVERIFY(script.done());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));

        // Neighbouring literals without a comma between them form one line of the message; the
        // blanks at the ends of the last two lines belong to the text.
        const QStringList lines = {
            "Es wird jetzt Ihr Standard-Email-Programm aufgerufen. Die Fehlerbeschreibung sowie "
            "das Fehlerprotokoll",
            "wurden zu Ihrer Bequemlichkeit in die Zwischenablage kopiert.",
            "",
            "Bitte fügen Sie den Inhalt der Zwischenablage in Ihre Email ein, indem Sie in Ihrem "
            "Email-Programm",
            "die Tasten [Strg] und [Einfg] gleichzeitig betätigen. Alternativ können Sie den "
            "Inhalt in die EMail",
            "einfügen, indem Sie den Befehl 'Einfügen' aus dem Menü 'Bearbeiten' ausführen.",
            "",
            "",
            "Your email application will be started. The error description will be copied to "
            "the clipboard.",
            "",
            "Please insert the contents of the clipboard into the message body by using Ctrl + V "
            "or ",
            "use the menu or toolbar command of your email program. ",
        };
        QCOMPARE(notice, lines.join("\r\n"));
        QCOMPARE(clipboard, protocol);
        QVERIFY(protocol.contains("Prozedur / procedure:\tLoadConfig\r\n"));
        // Exactly one address was opened. Blanks around the constant must not get into the mailto
        // address, hence trimmed().
        QCOMPARE(m_opened, QList<QUrl>{QUrl("mailto:" + QString(Maker::kSupportMail).trimmed())});
        QVERIFY(openAfterwards);
    }

    void wwwPutsTheProtocolOnTheClipboardAndOpensTheWebPageWithoutAMessage()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QString protocol, clipboard;
        bool openAfterwards = false;
        ModalDialogs script;
        // Only the dialog is in the script, so a message box would turn up in unexpected() and
        // fail the test.
        script.on<ErrPtnr>([&](ErrPtnr *dialog) {
            click(child<QPushButton>(dialog, "cmdProtocol3"));
            protocol = dialog->BuildProtocol();
            clipboard = QGuiApplication::clipboard()->text();
            openAfterwards = dialog->isVisible();
            click(child<QPushButton>(dialog, "cmdContinue1"));
        });
        report(Failure::invalidPicture(), 50, "frmPreview", "ResizePreview");
        QVERIFY(script.done());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
        QCOMPARE(clipboard, protocol);
        QVERIFY(protocol.contains("Modul:\tfrmPreview\r\n"));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QString(Maker::kWebPage))});
        QVERIFY(openAfterwards);
    }

    void printWithoutAPrinterSaysSoAndKeepsTheDialogOpen()
    {
        // With a printer at hand the button would take another path and the expected message would
        // not come.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a default printer is reachable in spite of the blocked print server");
        QString message;
        bool openAfterwards = false;
        ModalDialogs script;
        script
            .on<ErrPtnr>([&](ErrPtnr *dialog) {
                click(child<QPushButton>(dialog, "cmdProtocol0"));
                openAfterwards = dialog->isVisible();
                click(child<QPushButton>(dialog, "cmdContinue1"));
            })
            .answer(QMessageBox::Ok, &message);
        QCOMPARE(report(Failure::invalidCall(), 10, "frmDraw", "vbeButton_Click"), qint16(1));
        QVERIFY(script.done());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
        QCOMPARE(message, "Es ist kein Drucker eingerichtet. Das Fehlerprotokoll wurde nicht "
                          "gedruckt.\r\nNo printer is set up. The error protocol was not printed.");
        QVERIFY(openAfterwards);
        // The missing printer is told in a message box and does not count as a failure of its own.
        QCOMPARE(m_reports, 1);
    }

    void aWriteProtectedProgramFolderStillShowsTheReport()
    {
        // Permissions do not stop root, a disk that is read-only does; where root cannot mount
        // one, nobody creates files in /proc either (it answers that there is no such file).
        QString folder = m_dir->path() + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(folder));
        // Without the owner's write permission the folder can still be entered and read, but no
        // file can be created in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // The error number expected in the message: 70 where writing is refused, by permissions or
        // by a read-only disk, and 76 for /proc, where the path counts as not found.
        int number = 70;
        // Declared outside the block so that the disk is still mounted while the report is made.
        std::unique_ptr<WriteFailures::SmallDisk> disk;
        if (geteuid() == 0) {
            disk = std::make_unique<WriteFailures::SmallDisk>(folder, 64);
            if (!disk->makeReadOnly())
                folder = QStringLiteral("/proc"), number = 76;
        }
        ProgramFolders::setProgramFolder(folder);

        QString message;
        QString shown;
        ModalDialogs script;
        script
            .on<ErrPtnr>([&](ErrPtnr *dialog) {
                // The label must show the error that was reported, not the failed write of the
                // .EPT file that came before the dialog.
                shown = child<QLabel>(dialog, "lblError0")->text();
                click(child<QPushButton>(dialog, "cmdProtocol1"));
                click(child<QPushButton>(dialog, "cmdContinue0"));
            })
            .answer(QMessageBox::Ok, &message);
        QCOMPARE(report(Failure::permissionDenied(), 60, "Allgemein", "SaveConfig"), qint16(0));
        QVERIFY(script.done());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
        QCOMPARE(shown, QStringLiteral("70 (Permission denied)"));
        QCOMPARE(m_reports, 1); // the failed writes reported nothing
        QVERIFY(!QFile::exists(ept()));
        QVERIFY(!QFile::exists(err()));
        QCOMPARE(message, notWrittenMessage(QDir::toNativeSeparators(err()), number));
        // The path is spelled out again because folder may be /proc by now. The owner gets write
        // permission back before cleanup removes the temporary folder.
        QFile::setPermissions(m_dir->path() + QStringLiteral("/program"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void aFullDiskLeavesTheProtocolFileAsItWas()
    {
        const QByteArray earlier(100, 'e');
        QFile f(ept());
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(earlier) == earlier.size());
        f.close();
        // The disk is full 200 bytes further on: a protocol starts to go in, then fails.
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Going over the file size limit raises SIGXFSZ, which by default ends the process.
        // Ignored, it lets the write fail with an error that the program can handle.
        const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
        rlimit full = old;
        // Only the soft limit is lowered, so the process may raise it again afterwards. The file
        // already has 100 bytes, which leaves room for 200 of the 300.
        full.rlim_cur = 300;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
        bool shown = false;
        ModalDialogs script;
        script.on<ErrPtnr>([&](ErrPtnr *dialog) {
            shown = true;
            click(child<QPushButton>(dialog, "cmdContinue1"));
        });
        const qint16 answer = report(Failure::outOfMemory(), 10, "frmDraw", "Form_Load");
        // Limit and signal are put back before the next check, because a failing check leaves the
        // function at once and the later tests would run with the limit.
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldSignal);
        QCOMPARE(answer, qint16(1));
        QVERIFY(shown);
        QVERIFY(script.done());
        QCOMPARE(m_reports, 1);
        // The part of the new protocol that did fit must have been taken back.
        QCOMPARE(readFile(ept()), earlier);
    }

    // The protocol files' folder on a real small disk, full to its last byte: Save says the
    // protocol was not written, and the protocol saved before stays byte for byte.
    void aFullRealDiskKeepsTheSavedProtocolAndSaysSo()
    {
        const QString folder = m_dir->path() + QStringLiteral("/disk");
        QVERIFY(QDir().mkpath(folder));
        // Mounted before anything is put into the folder, so that the old protocol and the filler
        // lie on the small disk.
        WriteFailures::SmallDisk disk(folder, 64);
        if (!disk.mounted())
            QSKIP("only root can mount a small disk here");
        ProgramFolders::setProgramFolder(folder);
        const QByteArray old = "the protocol saved before\r\n";
        QVERIFY(WriteFailures::writeFile(err(), old));
        QFile filler(folder + QStringLiteral("/filler"));
        // Unbuffered, so that the result of each write comes from the disk and not from a buffer
        // in QFile.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        // Whole blocks fill the disk quickly until one no longer fits; the single bytes after them
        // use up what is left.
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("f", 1) == 1) {
        }
        filler.close();
        // Taken with the disk full and before the report, as the state that must be found again
        // afterwards.
        const QStringList before = WriteFailures::treeOf(folder);

        QString question, message;
        ModalDialogs script;
        // The old .ERR file exists, so Save asks first; only after Yes does it try to write and
        // fail.
        script
            .on<ErrPtnr>([&](ErrPtnr *dialog) {
                click(child<QPushButton>(dialog, "cmdProtocol1"));
                click(child<QPushButton>(dialog, "cmdContinue1"));
            })
            .answer(QMessageBox::Yes, &question)
            .answer(QMessageBox::Ok, &message);
        report(Failure::outOfMemory(), 10, "frmDraw", "Form_Load");
        QVERIFY(script.done());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
        const QString path = QDir::toNativeSeparators(err());
        QVERIFY(question.startsWith(QStringLiteral("Vorhandene Datei")));
        QCOMPARE(message, notWrittenMessage(path, 75));
        QCOMPARE(WriteFailures::contentOf(err()), old);
        // The report could not leave an .EPT file on the full disk either, as it would show up
        // here as a new entry.
        QCOMPARE(WriteFailures::treeOf(folder), before); // no temporary file stays
    }

    // A protocol file that someone replaced by a symbolic link or a named pipe: the report and
    // Save never write through the link nor open the pipe (which would block without a reader);
    // the dialog shows as always, Save says that the file was not written (75), and the link,
    // what it leads to and the pipe stay as they were.
    void protocolFilesThatAreNoRegularFilesAreLeftAlone_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("kind");
        // Two extensions with four kinds make eight rows, such as ".EPT a pipe nobody reads". The
        // test picks its branches by the beginnings and ends of these texts, so their wording has
        // to match the checks there.
        for (const char *extension : {".EPT", ".ERR"})
            for (const char *kind : {"a link to a file elsewhere", "a link to nothing",
                                     "a pipe someone reads", "a pipe nobody reads"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(extension, kind)))
                    << QString::fromLatin1(extension) << QString::fromLatin1(kind);
    }
    void protocolFilesThatAreNoRegularFilesAreLeftAlone()
    {
        QFETCH(QString, extension);
        QFETCH(QString, kind);
        const QString file = ProtocolFiles::path(extension);
        const QString target = m_dir->path() + QStringLiteral("/elsewhere/precious.txt");
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        const QByteArray precious = "a parent's letter";
        int reader = -1;
        if (kind.startsWith(QStringLiteral("a link"))) {
            if (kind.endsWith(QStringLiteral("elsewhere")))
                QVERIFY(WriteFailures::writeFile(target, precious));
            // Creates the link at the protocol's path, leading to target. In the "nothing" rows
            // target does not exist, and a write through the link would create it.
            QVERIFY(QFile::link(target, file));
        } else {
            QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
            // O_NONBLOCK lets the reading end open at once although nobody writes; without it the
            // test itself would wait here.
            if (kind == QStringLiteral("a pipe someone reads"))
                reader = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK);
        }
        const QStringList before = WriteFailures::treeOf(m_dir->path());

        // A program that blocks on the pipe ends here, and the test with it.
        alarm(30);
        QString message;
        bool shown = false;
        ModalDialogs script;
        script.on<ErrPtnr>([&](ErrPtnr *dialog) {
            shown = true;
            // The .EPT file is touched by the report alone, but .ERR is only written when Save is
            // clicked.
            if (extension == QStringLiteral(".ERR"))
                click(child<QPushButton>(dialog, "cmdProtocol1"));
            click(child<QPushButton>(dialog, "cmdContinue1"));
        });
        if (extension == QStringLiteral(".ERR"))
            script.answer(QMessageBox::Ok, &message); // no question whether to overwrite
        report(Failure::fileNotFound(), 20, "frmPreview", "filPics_Click");
        // Cancels the alarm, which would otherwise end the process during a later test.
        alarm(0);
        QVERIFY(shown);
        QVERIFY(script.done());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
        if (extension == QStringLiteral(".ERR"))
            QCOMPARE(message, notWrittenMessage(QDir::toNativeSeparators(file), 75));

        QStringList after = WriteFailures::treeOf(m_dir->path());
        // In the .ERR rows an ordinary .EPT file has appeared since the first listing. In the .EPT
        // rows nothing is left out, so there the folder must be exactly as before.
        if (extension == QStringLiteral(".ERR")) // the report's own protocol went into .EPT
            after.removeIf([](const QString &e) { return e.contains(QStringLiteral(".EPT")); });
        QCOMPARE(after, before);
        if (kind.startsWith(QStringLiteral("a link")))
            QCOMPARE(QFileInfo(file).symLinkTarget(), target);
        if (kind.endsWith(QStringLiteral("elsewhere")))
            QCOMPARE(WriteFailures::contentOf(target), precious);
        // Neither a link nor a regular file: the pipe was not replaced by a newly written file.
        if (kind.startsWith(QStringLiteral("a pipe")))
            QVERIFY(QFileInfo(file).isSymLink() == false && !QFileInfo(file).isFile());
        if (reader >= 0) {
            char byte = 0;
            // With no writer the read returns 0, the end of the data. Bytes written would give 1,
            // and a writing end still open would give -1.
            QCOMPARE(::read(reader, &byte, 1), ssize_t(0)); // nothing went into the pipe
            ::close(reader);
        }
    }

    void aSecondReportWhileTheDialogIsOpenIsLoggedAndLeft()
    {
        bool left = false;
        QString shownModule;
        bool openAfterwards = false;
        ModalDialogs script;
        script.on<ErrPtnr>([&](ErrPtnr *dialog) {
            // Fails while the first dialog is still open, as an event handler running behind it
            // could. It goes through the same handler and so into OnError a second time.
            Procedure behind("frmColor", "Form_Resize");
            behind.step(30, [] { throw Failure::overflow(); });
            left = behind.left();
            // The open dialog keeps the module of the first failure; the second one must not
            // change its labels.
            shownModule = child<QLabel>(dialog, "lblError1")->text();
            openAfterwards = dialog->isVisible();
            click(child<QPushButton>(dialog, "cmdContinue1"));
        });
        // The inner call has set its own answer by then; the 1 comes from the outer dialog, which
        // closes last.
        QCOMPARE(report(Failure::fileNotFound(), 140, "frmDraw", "Form_Resize"), qint16(1));
        QVERIFY(script.done());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
        QCOMPARE(m_reports, 2);
        QVERIFY(left);
        QCOMPARE(shownModule, QStringLiteral("frmDraw"));
        QVERIFY(openAfterwards);

        const QByteArray log = readFile(ept());
        // The first protocol was written before its dialog came up, so the second must stand after
        // it. The lines that belong to it are checked from this position on.
        const qsizetype second = log.indexOf("Modul:\tfrmColor");
        QVERIFY(log.indexOf("Modul:\tfrmDraw") >= 0);
        QVERIFY(second > log.indexOf("Modul:\tfrmDraw"));
        QVERIFY(log.mid(second).startsWith("Modul:\tfrmColor\r\n          Prozedur / procedure:"
                                           "\tForm_Resize\r\n          Zeile / Line:\t30\r\n"));
        QVERIFY(log.contains("Fehler-Nr / error :\t6 (Overflow)\r\n"));
        // Each protocol ends with one such line of dashes, so two of them mean two complete
        // protocols.
        QCOMPARE(log.count(QByteArray(70, '-') + "\r\n\r\n"), 2);
        // After closing, the dialog still carries the first error, 53, and not the overflow, 6,
        // which only went into the file.
        QCOMPARE(child<QLabel>(ErrPtnr::load(), "lblError0")->text(),
                 QStringLiteral("53 (File not found)"));
    }
};

// Supplies main() with the application object that the widgets and the clipboard need, and runs
// the private slots as tests. The .moc file included after it holds the code that Q_OBJECT calls
// for in a class defined in a source file.
QTEST_MAIN(TestProtocolButtons)
#include "tst_protocolbuttons.moc"
