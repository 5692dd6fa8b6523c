// A page that really comes out of a printer: a print server of our own (cupsd) with a virtual
// PDF printer (cups-pdf) as the default printer; the toolbar's print command prints the
// drawing, and the PDF that arrives is rendered (pdftoppm). Skipped where the server cannot
// start.
#include "app/allgemein.h"
#include "childprocess.h"
#include "controls/vbebutton.h"
#include "drawing/currentpen.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "errors/protocolprinter.h"
#include "print/drucker.h"
#include "printserverfixture.h"
#include "reportrecorder.h"
#include "widgets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

void malvoraInitResources();

namespace {

constexpr double kPointsPerMm = 72 / 25.4;
constexpr int kScale = 2; // pages are rendered at 144 dots per inch, two pixels per point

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

// The widths of the runs of blank columns between inked ones in `line`.
QList<int> inkGaps(const QImage &line)
{
    QList<int> gaps;
    int blank = -1; // none before the first ink
    for (int x = 0; x < line.width(); ++x) {
        bool inked = false;
        for (int y = 0; y < line.height() && !inked; ++y)
            inked = qGray(line.pixel(x, y)) < 160;
        if (!inked) {
            if (blank >= 0)
                ++blank;
        } else {
            if (blank > 0)
                gaps.append(blank);
            blank = 0;
        }
    }
    return gaps;
}

// Counts the paints of a widget: the window goes on drawing while it waits for the printer.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override { m_widget->removeEventFilter(this); }
    int count = 0;
    // Asked for a paint every 50 ms, the widget painted at least at every other request for
    // `ms` milliseconds.
    bool drewWhile(qint64 ms) const { return count >= ms / 100 - 1; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }

private:
    QWidget *m_widget;
};

// A printer that does not answer is given up after a few seconds (four, and one more for the
// next call while the first is still held): well within this.
constexpr qint64 kFewSecondsMs = 8000;

} // namespace

class TestLivePrintServer : public QObject
{
    Q_OBJECT

    PrintServer m_server;
    QTemporaryDir m_config;
    ReportRecorder m_recorder; // nothing here may report a failure
    frmDraw *m_form = nullptr;
    bool m_up = false;

    // The page of `pdf` rendered at kScale pixels per point, or `fine` times that and only
    // the part `part` of the page at kScale.
    QImage render(const QString &pdf, int fine = 1, QRect part = QRect())
    {
        const QString prefix = pdf + QStringLiteral(".render");
        QStringList arguments{QStringLiteral("-r"), QString::number(72 * kScale * fine)};
        if (!part.isNull()) {
            part = QRect(part.topLeft() * fine, part.size() * fine);
            arguments << QStringLiteral("-x") << QString::number(part.x()) << QStringLiteral("-y")
                      << QString::number(part.y()) << QStringLiteral("-W")
                      << QString::number(part.width()) << QStringLiteral("-H")
                      << QString::number(part.height());
        }
        arguments << QStringLiteral("-png") << QStringLiteral("-singlefile") << pdf << prefix;
        if (ChildProcess::run(QStringLiteral("pdftoppm"), arguments) != 0)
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
        const Drucker::Margins margins = m_form->printMargins();
        QCOMPARE(margins.left + margins.right + margins.top + margins.bottom, 0);
    }

    void thePrintedPageShowsTheWholeDrawingInItsProportions()
    {
        DrawingCanvas *canvas = m_form->picBild();
        canvas->restore(quarters(canvas->image().size()));
        QTest::mouseClick(m_form->button(ToolButton::Print), Qt::LeftButton);
        QVERIFY2(m_recorder.reports().isEmpty(), qPrintable(m_recorder.briefs().join(", ")));
        // Each margin is the printer's border in whole millimetres plus 1: never 0 with a
        // printer, and measured by the time the page is drawn.
        const Drucker::Margins margins = m_form->printMargins();
        for (qint16 margin : {margins.left, margins.right, margins.top, margins.bottom})
            QVERIFY2(margin >= 1 && margin < 30, qPrintable(QString::number(margin)));
        const QStringList pdfs = m_server.waitForPages(1);
        QVERIFY2(pdfs.size() == 1, qPrintable(m_server.logTail()));
        const QImage sheet = render(pdfs[0]);
        QVERIFY(!sheet.isNull());
        QCOMPARE(sheet.size(), QSize(595, 842) * kScale); // one sheet of A4
        // The drawing is wider than high, so the page is printed on its side, which the sheet
        // carries turned a quarter counter-clockwise: turned back, it reads as the page.
        const QImage page = sheet.transformed(QTransform().rotate(90));
        if (qEnvironmentVariableIsSet("MALVORA_KEEP_PAGE"))
            page.save(qEnvironmentVariable("MALVORA_KEEP_PAGE"));

        // The margins on the turned page: its left is the sheet's bottom, its top the sheet's
        // left. (Each lies a millimetre inside the printable area, so they alone bound the room.)
        const double px = kPointsPerMm * kScale;
        const double left = margins.bottom * px;
        const double right = page.width() - margins.top * px;
        const double top = margins.left * px;
        const double bottom = page.height() - margins.right * px;
        QPrinter measure(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        const QFont font(child<QLabel>(m_form, "lblCopyright")->font().family(), 6);
        const QFontMetricsF metrics(font, &measure);
        const double footerHeight = metrics.height() * 72 / measure.resolution() * kScale;

        // The picture's edges, along a row and a column that the footer does not reach.
        const int midY = page.height() / 4, midX = page.width() * 3 / 4;
        int firstX = 0, lastX = page.width() - 1, firstY = 0, lastY = page.height() - 1;
        while (firstX < lastX && isWhite(page.pixelColor(firstX, midY)))
            ++firstX;
        while (lastX > 0 && isWhite(page.pixelColor(lastX, midY)))
            --lastX;
        while (firstY < lastY && isWhite(page.pixelColor(midX, firstY)))
            ++firstY;
        while (lastY > 0 && isWhite(page.pixelColor(midX, lastY)))
            --lastY;
        const int width = lastX - firstX + 1, height = lastY - firstY + 1;
        const QSizeF drawing = canvas->image().deviceIndependentSize();
        const QString edges =
            QStringLiteral("picture %1..%2 x %3..%4 on %5 x %6, margins %7..%8 x %9..%10")
                .arg(firstX)
                .arg(lastX)
                .arg(firstY)
                .arg(lastY)
                .arg(page.width())
                .arg(page.height())
                .arg(left)
                .arg(right)
                .arg(top)
                .arg(bottom);
        // Its proportion is the drawing's, to a pixel or two.
        QVERIFY2(qAbs(width - height * drawing.width() / drawing.height()) <= 2, qPrintable(edges));
        // As high as the room above the footer allows, and centred across the page.
        QVERIFY2(qAbs(firstY - top) <= 2, qPrintable(edges));
        QVERIFY2(qAbs(lastY + 1 - (bottom - footerHeight)) <= 2,
                 qPrintable(edges + QStringLiteral(", footer %1 high").arg(footerHeight)));
        QVERIFY2(qAbs((firstX - left) - (right - lastX - 1)) <= 2, qPrintable(edges));
        QVERIFY2(firstX > left + 5 * px, qPrintable(edges)); // not stretched to the margins
        const QColor red(220, 0, 0), blue(0, 0, 220), green(0, 170, 0), yellow(240, 200, 0);
        const int x1 = firstX + width / 4, x3 = firstX + width * 3 / 4;
        const int y1 = firstY + height / 4, y3 = firstY + height * 3 / 4;
        QVERIFY(near(page.pixelColor(x1, y1), red));
        QVERIFY(near(page.pixelColor(x3, y1), blue));
        QVERIFY(near(page.pixelColor(x1, y3), green));
        QVERIFY(near(page.pixelColor(x3, y3), yellow));

        // The footer: one line of dark text below the picture, from the left margin, as long as
        // the footer's words in 6 points.
        QRect ink;
        for (int y = lastY + 1; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.red() < 120 && c.green() < 120 && c.blue() < 120)
                    ink |= QRect(x, y, 1, 1);
            }
        const QString footer =
            QStringLiteral("Malvora V  |  ") + child<QLabel>(m_form, "lblCopyright")->text();
        const double footerWidth =
            metrics.horizontalAdvance(footer) * 72 / measure.resolution() * kScale;
        const QString found = QStringLiteral("footer ink at %1,%2 %3x%4, expected x %5 width %6")
                                  .arg(ink.x())
                                  .arg(ink.y())
                                  .arg(ink.width())
                                  .arg(ink.height())
                                  .arg(left)
                                  .arg(footerWidth);
        QVERIFY2(!ink.isEmpty(), qPrintable(found));
        QVERIFY2(qAbs(ink.left() - left) <= 2 * kScale, qPrintable(found));
        QVERIFY2(ink.bottom() <= bottom + kScale, qPrintable(found));
        QVERIFY2(ink.height() <= 8 * kScale, qPrintable(found)); // one line of 6 points
        QVERIFY2(qAbs(ink.width() - footerWidth) <= footerWidth * 0.2, qPrintable(found));
        // Its words are there: runs of ink apart by gaps as wide as a blank at least, seen
        // at four times the resolution. (The glyphs of a turned page do not read back as words
        // from the file.)
        constexpr int kFine = 4;
        const QRect onSheet(ink.top(), sheet.height() - 1 - ink.right(), ink.height(), ink.width());
        const QImage line = render(pdfs[0], kFine, onSheet.adjusted(-2, -2, 2, 2))
                                .transformed(QTransform().rotate(90));
        QVERIFY(!line.isNull());
        const QList<int> gaps = inkGaps(line);
        const double blank =
            metrics.horizontalAdvance(u' ') * 72 / measure.resolution() * kScale * kFine;
        const int words = 1 + int(std::count_if(gaps.begin(), gaps.end(),
                                                [blank](int gap) { return gap >= blank * 0.6; }));
        QStringList widths;
        for (int gap : gaps)
            widths << QString::number(gap);
        QVERIFY2(words == int(footer.split(u' ', Qt::SkipEmptyParts).size()),
                 qPrintable(QStringLiteral("%1 words, gaps %2, a blank %3")
                                .arg(words)
                                .arg(widths.join(u' '))
                                .arg(blank)));
    }

    void twoPrintCommandsPrintTwoPagesOfThatMoment()
    {
        QDir(m_server.outFolder()).removeRecursively();
        QDir().mkpath(m_server.outFolder());
        DrawingCanvas *canvas = m_form->picBild();
        QImage white(canvas->image().size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        canvas->restore(white);
        CurrentPen::setColor(0xDC0000); // blue (0, 0, 220)
        CurrentPen::setWidth(40);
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

    void aQueueThatRejectsJobsIsAPrinterError()
    {
        QDir(m_server.outFolder()).removeRecursively();
        QDir().mkpath(m_server.outFolder());
        QVERIFY(m_server.rejectJobs());
        auto accept = qScopeGuard([this] { m_server.acceptJobs(); });
        // The page is drawn and sent; the server turns it away, which sending reports.
        QTest::mouseClick(m_form->button(ToolButton::Print), Qt::LeftButton);
        QCOMPARE(m_recorder.briefs(), QStringList{"vbeButton_Click:560:482"});
        m_recorder.clear();
        QVERIFY2(m_server.logTail().contains(QLatin1String("server-error-not-accepting-jobs")),
                 qPrintable(m_server.logTail()));
        // The error protocol's printout is not printed either, and says so.
        QCOMPARE(ProtocolPrinter::print({QStringLiteral("a line")}, QStringLiteral("protocol")),
                 ProtocolPrinter::Outcome::Failed);
        // Refused, no job was made: nothing is waiting to come out.
        QByteArray pending;
        QCOMPARE(ChildProcess::run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &pending), 0);
        QVERIFY(pending.trimmed().isEmpty());
        QVERIFY(QDir(m_server.outFolder()).isEmpty());

        // Taking jobs again, the queue prints the next page.
        accept.dismiss();
        QVERIFY(m_server.acceptJobs());
        QTest::mouseClick(m_form->button(ToolButton::Print), Qt::LeftButton);
        QVERIFY2(m_recorder.reports().isEmpty(), qPrintable(m_recorder.briefs().join(", ")));
        QCOMPARE(m_server.waitForPages(1).size(), 1);
    }

    void aPrintServerThatStopsAnsweringIsAPrinterErrorWithinSeconds()
    {
        // A drawing window of its own, whose margins are not measured yet: the first print
        // meets the frozen server.
        m_form->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_form = frmDraw::load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        // The server stops as a hung machine does: it takes connections and answers nothing.
        QVERIFY(m_server.freeze());
        auto thaw = qScopeGuard([this] { m_server.thaw(); });
        // A timer asks the canvas for a paint every 50 ms: the window goes on drawing.
        DrawingCanvas *canvas = m_form->picBild();
        PaintCounter paints(canvas);
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, canvas, qOverload<>(&QWidget::update));
        ticker.start(50);

        // The measurement of the first print gives up silently, the margins as they were.
        QElapsedTimer clock;
        clock.start();
        qint16 left = 7, right = 7, top = 7, bottom = 7;
        Drucker::GetPrinterMargins(left, right, top, bottom);
        const qint64 measuring = clock.elapsed();
        QCOMPARE(QList<int>({left, right, top, bottom}), QList<int>({7, 7, 7, 7}));
        QVERIFY(m_recorder.reports().isEmpty());
        QVERIFY2(measuring < kFewSecondsMs, qPrintable(QString::number(measuring)));
        QVERIFY2(paints.drewWhile(measuring),
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints.count).arg(measuring)));

        // The print is the printer error, reported within seconds; the window painted meanwhile.
        paints.count = 0;
        clock.restart();
        QTest::mouseClick(m_form->button(ToolButton::Print), Qt::LeftButton);
        const qint64 printing = clock.elapsed();
        QCOMPARE(m_recorder.briefs(), QStringList{"vbeButton_Click:500:482"});
        m_recorder.clear();
        QVERIFY2(printing < kFewSecondsMs, qPrintable(QString::number(printing)));
        QVERIFY2(paints.drewWhile(printing),
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints.count).arg(printing)));
        // The error protocol's printout fails as soon.
        clock.restart();
        QCOMPARE(ProtocolPrinter::print({QStringLiteral("a line")}, QStringLiteral("protocol")),
                 ProtocolPrinter::Outcome::Failed);
        QVERIFY2(clock.elapsed() < kFewSecondsMs, qPrintable(QString::number(clock.elapsed())));

        // Answering again, the server takes the next print, and nothing given up comes out.
        thaw.dismiss();
        QVERIFY(m_server.thaw());
        QVERIFY(m_server.answers());
        QDir(m_server.outFolder()).removeRecursively();
        QDir().mkpath(m_server.outFolder());
        QTest::mouseClick(m_form->button(ToolButton::Print), Qt::LeftButton);
        QVERIFY2(m_recorder.reports().isEmpty(), qPrintable(m_recorder.briefs().join(", ")));
        QCOMPARE(m_server.waitForPages(1).size(), 1);
        // The margins the frozen server kept from the first print are measured at this one.
        const Drucker::Margins margins = m_form->printMargins();
        for (qint16 margin : {margins.left, margins.right, margins.top, margins.bottom})
            QVERIFY2(margin >= 1 && margin < 30, qPrintable(QString::number(margin)));
    }
};

QTEST_MAIN(TestLivePrintServer)
#include "tst_live_printserver.moc"
