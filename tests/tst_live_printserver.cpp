// A page that really comes out of a printer: a print server of our own (cupsd) with a virtual
// PDF printer (cups-pdf) as the default printer; the toolbar's print command prints the
// drawing, and the PDF that arrives is rendered (pdftoppm) and read (pdftotext). Skipped where
// the server cannot start.
#include "app/allgemein.h"
#include "childprocess.h"
#include "controls/vbebutton.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "reportrecorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

void malvoraInitResources();

namespace {

constexpr double kPointsPerMm = 72 / 25.4;
constexpr int kScale = 2; // pages are rendered at 144 dots per inch, two pixels per point

// cupsd with private folders and a socket of its own, and one cups-pdf queue writing into our
// folder. cups-pdf reads a queue's settings from /etc/cups only, so that one small file is
// written there for the time of the test.
class PrintServer
{
public:
    ~PrintServer() { stop(); }

    bool start(QString *why)
    {
        for (const char *tool : {"cupsd", "lpadmin", "lpstat", "pdftoppm", "pdftotext", "gs"}) {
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
        QFile::setPermissions(m_dir.path(), QFile::Permissions(0x7755));
        for (const char *sub : {"conf", "spool/tmp", "cache", "state", "log", "out", "pdfspool"})
            QDir().mkpath(path(sub));
        m_queue = QStringLiteral("malvora-test-%1").arg(QCoreApplication::applicationPid());
        m_queueConf = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(m_queue);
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

        m_cupsd.setProgram(findTool("cupsd"));
        m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), path("conf/cupsd.conf"),
                              QStringLiteral("-s"), path("conf/cups-files.conf")});
        m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ChildProcess::bindToParent(m_cupsd);
        // The clients, Qt's printer support among them, talk to our server only.
        qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
        m_cupsd.start();
        if (!m_cupsd.waitForStarted(5000)) {
            *why = QStringLiteral("cupsd does not start: ") + m_cupsd.errorString();
            return false;
        }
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

    void stop()
    {
        ChildProcess::stop(m_cupsd);
        if (!m_queueConf.isEmpty())
            QFile::remove(m_queueConf);
        m_queueConf.clear();
    }

    QString queue() const { return m_queue; }
    QString outFolder() const { return path("out"); }

    // The PDF files that have come out, once no job is waiting any more.
    QStringList waitForPages(int count, int timeoutMs = 30000) const
    {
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
    QString socketPath() const { return path("cups.sock"); }

    QTemporaryDir m_dir;
    QString m_queue;
    QString m_queueConf;
    QProcess m_cupsd;
};

// A picture in four coloured quarters, at the canvas's size.
QImage quarters(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = size.width() / 2, h = size.height() / 2;
    p.fillRect(0, 0, w, h, QColor(220, 0, 0));
    p.fillRect(w, 0, size.width() - w, h, QColor(0, 0, 220));
    p.fillRect(0, h, w, size.height() - h, QColor(0, 170, 0));
    p.fillRect(w, h, size.width() - w, size.height() - h, QColor(240, 200, 0));
    return image;
}

bool near(QColor a, QColor b, int tolerance = 50)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

bool isWhite(QColor c)
{
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}

} // namespace

class TestLivePrintServer : public QObject
{
    Q_OBJECT

    PrintServer m_server;
    QTemporaryDir m_config;
    ReportRecorder m_recorder; // nothing here may report a failure
    frmDraw *m_form = nullptr;
    bool m_up = false;

    // The page of `pdf` rendered at kScale pixels per point.
    QImage render(const QString &pdf)
    {
        const QString prefix = pdf + QStringLiteral(".render");
        if (ChildProcess::run(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QString::number(72 * kScale),
                               QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                               prefix}) != 0)
            return QImage();
        return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        if (!m_server.start(&why))
            QSKIP(qPrintable(QStringLiteral("no print server: ") + why));
        m_up = true;
        QVERIFY(!QPrinterInfo::defaultPrinter().isNull());
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), m_server.queue());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        malvoraInitResources();
        Allgemein::SoundOn = kFalse;
        Allgemein::PenWidth = 5;
        m_form = frmDraw::load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    void cleanupTestCase() { m_server.stop(); }

    void theDrawingWindowLoadsWithoutAskingThePrinter()
    {
        // The margins are measured at the first print, not when the window loads.
        QCOMPARE(
            m_form->MarginLeft + m_form->MarginRight + m_form->MarginTop + m_form->MarginBottom, 0);
    }

    void thePrintedPageShowsTheDrawingAndTheFooter()
    {
        DrawingCanvas *canvas = m_form->picBild();
        canvas->restore(quarters(canvas->image().size()));
        QTest::mouseClick(m_form->button(ToolButton::Print), Qt::LeftButton);
        QVERIFY2(m_recorder.reports().isEmpty(), qPrintable(m_recorder.briefs().join(", ")));
        // Each margin is the printer's border in whole millimetres plus 1: never 0 with a
        // printer, and measured by the time the page is drawn.
        for (qint16 margin :
             {m_form->MarginLeft, m_form->MarginRight, m_form->MarginTop, m_form->MarginBottom})
            QVERIFY2(margin >= 1 && margin < 30, qPrintable(QString::number(margin)));
        const QStringList pdfs = m_server.waitForPages(1);
        QVERIFY2(pdfs.size() == 1, qPrintable(m_server.logTail()));
        const QImage page = render(pdfs[0]);
        QVERIFY(!page.isNull());
        QCOMPARE(page.size(), QSize(595, 842) * kScale); // A4, one page
        if (qEnvironmentVariableIsSet("MALVORA_KEEP_PAGE"))
            page.save(qEnvironmentVariable("MALVORA_KEEP_PAGE"));

        // The picture: from the left and top margins to the printable width and height less
        // the right and bottom margins, in colour, stretched over the page.
        const QRectF printable = QPrinter(QPrinterInfo::defaultPrinter())
                                     .pageLayout()
                                     .paintRect(QPageLayout::Millimeter);
        const double px = kPointsPerMm * kScale;
        const double left = m_form->MarginLeft * px;
        const double top = m_form->MarginTop * px;
        const double right = (m_form->MarginLeft + printable.width() - m_form->MarginRight) * px;
        const double printableBottom = printable.bottom() * px;
        const int midY = page.height() / 4, midX = page.width() / 4;
        int firstX = 0, lastX = page.width() - 1, firstY = 0, lastY = page.height() - 1;
        while (firstX < lastX && isWhite(page.pixelColor(firstX, midY)))
            ++firstX;
        while (lastX > 0 && isWhite(page.pixelColor(lastX, midY)))
            --lastX;
        while (firstY < lastY && isWhite(page.pixelColor(midX, firstY)))
            ++firstY;
        while (lastY > 0 && isWhite(page.pixelColor(midX, lastY)))
            --lastY;
        const QString edges = QStringLiteral("picture %1..%2 x %3..%4, expected %5..%6 x %7..")
                                  .arg(firstX)
                                  .arg(lastX)
                                  .arg(firstY)
                                  .arg(lastY)
                                  .arg(left)
                                  .arg(right)
                                  .arg(top);
        QVERIFY2(qAbs(firstX - left) <= 3 && qAbs(lastX - right) <= 3, qPrintable(edges));
        QVERIFY2(qAbs(firstY - top) <= 3, qPrintable(edges));
        // It ends where the footer still fits above the printable area's bottom.
        QVERIFY2(lastY < printableBottom && lastY > printableBottom - 12 * kScale,
                 qPrintable(edges));
        const QColor red(220, 0, 0), blue(0, 0, 220), green(0, 170, 0), yellow(240, 200, 0);
        QVERIFY(near(page.pixelColor(page.width() / 4, page.height() / 4), red));
        QVERIFY(near(page.pixelColor(page.width() * 3 / 4, page.height() / 4), blue));
        QVERIFY(near(page.pixelColor(page.width() / 4, page.height() * 3 / 4), green));
        QVERIFY(near(page.pixelColor(page.width() * 3 / 4, page.height() * 3 / 4), yellow));

        // The footer: one line of dark text below the picture, from the left margin, as long as
        // the footer's words in 6 points.
        QRect ink;
        for (int y = lastY + 1; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.red() < 120 && c.green() < 120 && c.blue() < 120)
                    ink |= QRect(x, y, 1, 1);
            }
        const QString footer = QStringLiteral("Malvora V  |  ") + m_form->lblCopyright()->text();
        QPrinter measure(QPrinterInfo::defaultPrinter());
        const QFontMetricsF metrics(QFont(m_form->lblCopyright()->font().family(), 6), &measure);
        const double width = metrics.horizontalAdvance(footer) * 72 / measure.resolution() * kScale;
        const QString found = QStringLiteral("footer ink at %1,%2 %3x%4, expected x %5 width %6")
                                  .arg(ink.x())
                                  .arg(ink.y())
                                  .arg(ink.width())
                                  .arg(ink.height())
                                  .arg(left)
                                  .arg(width);
        QVERIFY2(!ink.isEmpty(), qPrintable(found));
        QVERIFY2(qAbs(ink.left() - left) <= 2 * kScale, qPrintable(found));
        QVERIFY2(ink.bottom() <= printableBottom + kScale, qPrintable(found));
        QVERIFY2(ink.height() <= 8 * kScale, qPrintable(found)); // one line of 6 points
        QVERIFY2(qAbs(ink.width() - width) <= width * 0.2, qPrintable(found));
        // The text's words are there (the font's glyphs may not map back to letters).
        QByteArray words;
        QCOMPARE(ChildProcess::run(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-bbox"), pdfs[0], QStringLiteral("-")}, &words),
                 0);
        QCOMPARE(int(words.count("<word ")), int(footer.split(u' ', Qt::SkipEmptyParts).size()));
    }

    void twoPrintCommandsPrintTwoPagesOfThatMoment()
    {
        QDir(m_server.outFolder()).removeRecursively();
        QDir().mkpath(m_server.outFolder());
        DrawingCanvas *canvas = m_form->picBild();
        QImage white(canvas->image().size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        canvas->restore(white);
        canvas->setPenColor(QColor(0, 0, 220));
        canvas->setPenWidth(40);
        canvas->dotAt(QPointF(canvas->width() / 4.0, canvas->height() / 2.0));
        QTest::mouseClick(m_form->button(ToolButton::Print), Qt::LeftButton);
        canvas->clear();
        QTest::mouseClick(m_form->button(ToolButton::Print), Qt::LeftButton);
        const QStringList pdfs = m_server.waitForPages(2);
        QCOMPARE(pdfs.size(), 2);
        QVERIFY(m_recorder.reports().isEmpty());
        int blueDots[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const QImage page = render(pdfs[i]);
            for (int y = 0; y < page.height(); y += 2)
                for (int x = 0; x < page.width(); x += 2)
                    blueDots[i] += near(page.pixelColor(x, y), QColor(0, 0, 220), 60);
        }
        // job_1 holds the dot, job_2 the cleared canvas.
        QVERIFY2(blueDots[0] > 50 && blueDots[1] == 0,
                 qPrintable(QStringLiteral("%1 %2").arg(blueDots[0]).arg(blueDots[1])));
    }
};

QTEST_MAIN(TestLivePrintServer)
#include "tst_live_printserver.moc"
