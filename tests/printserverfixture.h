/*
 * Sets up a real print path for the tests: a private cupsd, its queue and a folder where the
 * printed PDF files can be read back. start() must succeed first; it checks what the machine
 * offers, writes the settings, launches the server and polls until both server and queue respond.
 * It also points CUPS_SERVER at the private socket, which is how the client tools run by the other
 * methods find this server. freeze(), thaw() and rejectJobs() then produce a server in trouble,
 * and waitForPages() collects the results. stop() undoes the setup and also runs from the
 * destructor.
 */
#pragma once

#include "childprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>

// cupsd with private folders and a socket of its own, and one cups-pdf queue writing into our
// folder. cups-pdf reads a queue's settings from /etc/cups only, so that one small file is
// written there for the time of the test.
class PrintServer
{
public:
    // Runs before the members go, so the server is told to end while its folders in m_dir still
    // exist.
    ~PrintServer() { stop(); }

    // On false, `why` holds the reason; it is written without a check, so it must not be null. A
    // late failure may leave the server running and the file in /etc/cups, which stop() clears
    // away.
    bool start(QString *why)
    {
        for (const char *tool :
             {"cupsd", "lpadmin", "lpstat", "cupsreject", "cupsaccept", "pdftoppm", "gs"}) {
            if (findTool(tool).isEmpty()) {
                *why = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
                return false;
            }
        }
        if (!QFile::exists(kBackend) || !QFile::exists(kPpd)) {
            *why = QStringLiteral("the cups-pdf printer driver is not installed");
            return false;
        }
        if (geteuid() != 0) {
            *why = QStringLiteral("cups-pdf runs only for a print server started as root");
            return false;
        }
        if (!m_dir.isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        // QFile::Permissions keeps one hex digit each for owner, user, group and other, so this is
        // mode 755. A QTemporaryDir is open to its owner alone, which would shut out the lp
        // account named in the settings.
        QFile::setPermissions(m_dir.path(), QFile::Permissions(0x7755));
        for (const char *sub : {"conf", "spool/tmp", "cache", "state", "log", "out", "pdfspool"})
            QDir().mkpath(path(sub));
        // The process id keeps test programs running side by side apart: process 4711 gets the
        // queue malvora-test-4711 and the file cups-pdf-malvora-test-4711.conf.
        m_queue = QStringLiteral("malvora-test-%1").arg(QCoreApplication::applicationPid());
        m_queueConf = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(m_queue);
        // The first write that fails skips the others. Out and AnonDirName name the same folder,
        // so a job lands where waitForPages() looks whoever sent it.
        const bool written =
            write(path("conf/cups-files.conf"),
                  QStringLiteral("ServerRoot %1\nRequestRoot %2\nTempDir %3\nCacheDir %4\n"
                                 "StateDir %5\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                 "AccessLog %6/access_log\nErrorLog %6/error_log\n"
                                 "PageLog %6/page_log\nUser lp\nGroup lp\nSystemGroup root\n")
                      .arg(path("conf"), path("spool"), path("spool/tmp"), path("cache"),
                           path("state"), path("log"))) &&
            write(path("conf/cupsd.conf"),
                  QStringLiteral("Listen %1\nBrowsing Off\nWebInterface No\nLogLevel warn\n"
                                 "DefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n"
                                 "</Location>\n<Policy default>\n<Limit All>\nOrder deny,allow\n"
                                 "</Limit>\n</Policy>\n")
                      .arg(socketPath())) &&
            write(m_queueConf, QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nLog %3\nLabel 1\n")
                                   .arg(path("out"), path("pdfspool"), path("log")));
        if (!written) {
            *why = QStringLiteral("cannot write the print server's settings (%1)").arg(m_queueConf);
            return false;
        }

        // -f keeps cupsd in the foreground, so m_cupsd remains the server itself: freeze() needs
        // its process id, and the loops below its state.
        m_cupsd.setProgram(findTool("cupsd"));
        m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), path("conf/cupsd.conf"),
                              QStringLiteral("-s"), path("conf/cups-files.conf")});
        m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ChildProcess::bindToParent(m_cupsd);
        // The clients, Qt's printer support among them, talk to our server only.
        qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
        m_cupsd.start();
        // This only tells that the process runs; whether it listens on its socket yet is found out
        // by the lpstat loop.
        if (!m_cupsd.waitForStarted(5000)) {
            *why = QStringLiteral("cupsd does not start: ") + m_cupsd.errorString();
            return false;
        }
        // One clock serves both loops. If the server needs 9 seconds to answer, 6 of the 15 are
        // left for setting up the queue.
        QElapsedTimer timer;
        timer.start();
        while (ChildProcess::run(QStringLiteral("lpstat"), {QStringLiteral("-r")}) != 0) {
            if (timer.elapsed() > 10000 || m_cupsd.state() == QProcess::NotRunning) {
                *why = QStringLiteral("the print server did not come up: ") + logTail();
                return false;
            }
            QTest::qWait(50);
        }
        // A server that has just come up may still drop its first connections under load: the
        // printer is set up again until it takes.
        QByteArray out;
        // Both calls must succeed in the same round: the first creates the queue, enabled and
        // accepting jobs, the second makes it the default. Repeating the first is harmless, as
        // lpadmin -p changes a queue that already exists.
        for (;;) {
            out.clear();
            if (ChildProcess::run(QStringLiteral("lpadmin"),
                                  {QStringLiteral("-p"), m_queue, QStringLiteral("-E"),
                                   QStringLiteral("-v"), QStringLiteral("cups-pdf:/") + m_queue,
                                   QStringLiteral("-P"), QString::fromLatin1(kPpd)},
                                  &out) == 0 &&
                ChildProcess::run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_queue},
                                  &out) == 0)
                return true;
            if (timer.elapsed() > 15000 || m_cupsd.state() == QProcess::NotRunning) {
                *why = QStringLiteral("the virtual PDF printer cannot be set up: ") +
                       QString::fromLocal8Bit(out);
                return false;
            }
            QTest::qWait(100);
        }
    }

    // Can be called again: once m_queueConf is empty there is no file left to remove.
    void stop()
    {
        thaw(); // a stopped server would not end when asked to
        ChildProcess::stop(m_cupsd);
        if (!m_queueConf.isEmpty())
            QFile::remove(m_queueConf);
        m_queueConf.clear();
    }

    QString queue() const { return m_queue; }

    // The server stops answering (as a machine that hangs) and answers again.
    bool freeze()
    {
        // The check for a positive id matters: kill() with process id 0 would signal the whole
        // process group, the test included.
        return m_cupsd.processId() > 0 && ::kill(pid_t(m_cupsd.processId()), SIGSTOP) == 0;
    }
    bool thaw()
    {
        // SIGCONT does nothing to a process that is running, so stop() can call this without
        // knowing whether freeze() came before.
        return m_cupsd.processId() > 0 && ::kill(pid_t(m_cupsd.processId()), SIGCONT) == 0;
    }
    // Once the server answers again: it has taken a request and given its answer.
    bool answers(int timeoutMs = 15000) const
    {
        return ChildProcess::run(findTool("lpstat"), {QStringLiteral("-r")}, nullptr, timeoutMs) ==
               0;
    }

    // The queue turns away every job from now on, or takes jobs again.
    bool rejectJobs() const { return ChildProcess::run(findTool("cupsreject"), {m_queue}) == 0; }
    bool acceptJobs() const { return ChildProcess::run(findTool("cupsaccept"), {m_queue}) == 0; }

    QString outFolder() const { return path("out"); }

    // The PDF files that have come out, once no job is waiting any more.
    QStringList waitForPages(int count, int timeoutMs = 30000) const
    {
        // Seeing enough files is not sufficient, since one may still be in the making; lpstat -o
        // must also list no job. When the time is up, whatever was found last is returned, so the
        // caller has to check the number.
        QElapsedTimer timer;
        timer.start();
        QStringList pdfs;
        while (timer.elapsed() < timeoutMs) {
            pdfs = QDir(outFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
            QByteArray pending;
            if (pdfs.size() >= count &&
                ChildProcess::run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &pending) ==
                    0 &&
                pending.trimmed().isEmpty())
                break;
            QTest::qWait(100);
        }
        for (QString &pdf : pdfs)
            pdf = QDir(outFolder()).filePath(pdf);
        return pdfs;
    }

    QString logTail() const
    {
        QFile log(path("log/error_log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(800))
                                             : QStringLiteral("(no log)");
    }

private:
    static constexpr const char *kBackend = "/usr/lib/cups/backend/cups-pdf";
    static constexpr const char *kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

    // Searches just these four folders and not PATH, which often lacks the sbin ones for ordinary
    // users. Empty when the tool is in none of them.
    static QString findTool(const char *name)
    {
        return QStandardPaths::findExecutable(QLatin1String(name),
                                              {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
    }
    static bool write(const QString &file, const QString &text)
    {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
    }
    QString path(const char *sub) const { return m_dir.filePath(QLatin1String(sub)); }
    // CUPS takes a name that starts with a slash as a local socket, both after Listen and in
    // CUPS_SERVER.
    QString socketPath() const { return path("cups.sock"); }

    // Declared first and therefore destroyed last, after the QProcess that works in it.
    QTemporaryDir m_dir;
    QString m_queue;
    QString m_queueConf;
    QProcess m_cupsd;
};
