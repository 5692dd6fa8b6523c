#include "drawing/frmdraw.h"

#include "app/accessibility.h"
#include "app/accessibletexts.h"
#include "app/allgemein.h"
#include "app/commandline.h"
#include "app/playwav.h"
#include "app/systemsettings.h"
#include "base/artcolors.h"
#include "base/opaquepicture.h"
#include "base/procedure.h"
#include "base/vbcolor.h"
#include "controls/languageflag.h"
#include "controls/vbebutton.h"
#include "controls/windowmover.h"
#include "drawing/drawingcanvas.h"
#include "drawing/drawlayout.h"
#include "drawing/helpmenu.h"
#include "drawing/pencilcursor.h"
#include "drawing/peninput.h"
#include "drawing/recoverycopy.h"
#include "drawing/toolbarcommands.h"
#include "drawing/toolbarpanel.h"
#include "drawing/toolbarshortcuts.h"
#include "lessons/frmpreview.h"
#include "print/drucker.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

using namespace Allgemein;

namespace {

const QColor kBackColor(ArtColors::kOlive);

// The captions of the toolbar, a symbol each, in button order: clear, undo, open, save,
// palette, print, sound, help, web page, end.
const char32_t kCaptions[kToolButtonCount] = {0x25A1, 0x2B8C, 0x1F5C1, 0x1F5AB, 0x270F,
                                              0x2353, 0x2706, U'?',    0x262F,  0x1F5F5};

// Flags on the panel: language index, left, top.
struct FlagPlace
{
    int index, left, top;
};
const FlagPlace kFlags[6] = {{0, 36, 234}, {1, 68, 234}, {4, 100, 234},
                             {6, 36, 254}, {2, 68, 254}, {3, 100, 254}};

} // namespace

frmDraw::frmDraw()
    : QWidget(nullptr), FormOf(this), m_commands(std::make_unique<ToolbarCommands>(*this))
{
    setObjectName(QStringLiteral("frmDraw"));
    setWindowTitle(QString::fromLatin1(kAppTitle));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kSmallestClientSize);
    m_settleTimer = new QTimer(this);
    m_settleTimer->setSingleShot(true);
    m_settleTimer->setInterval(150);
    connect(m_settleTimer, &QTimer::timeout, this, &frmDraw::clearIfSettled);
    openOnScreen();

    m_lblRahmen = new QLabel(this);
    m_lblRahmen->setAutoFillBackground(true);
    QPalette frame = m_lblRahmen->palette();
    frame.setColor(QPalette::Window, QColor(ArtColors::kGold));
    m_lblRahmen->setPalette(frame);

    m_picBild = new DrawingCanvas(this);
    m_pen = new PenInput(m_picBild, {[this](QPointF at) { picBild_MouseDown(at); },
                                     [this](QPointF at) { picBild_MouseMove(at); },
                                     [this](QPointF at) { picBild_MouseUp(at); },
                                     [this] { return m_drawActive == 1; }});
    connect(m_picBild, &DrawingCanvas::mousePressed, m_pen, &PenInput::pressed);
    connect(m_picBild, &DrawingCanvas::mouseMoved, m_pen, &PenInput::moved);
    connect(m_picBild, &DrawingCanvas::mouseReleased, m_pen, &PenInput::released);
    // The canvas is the first stop of Tab and has the focus when the window opens: the keys
    // the keyboard pen uses go to it, and no button is pressed by a stray Space.
    m_picBild->setFocusPolicy(Qt::StrongFocus);
    m_picBild->setFocus();
    m_picBild->installEventFilter(this);
    Accessibility::install();
    Accessibility::nameBy(m_picBild, [] {
        return AccessibleTexts::text(AccessibleTexts::Phrase::Canvas, Allgemein::LangIndex);
    });

    for (int i = 0; i < 2; ++i) {
        m_imgLogo[i] = new QLabel(this);
        m_imgLogo[i]->setObjectName(QStringLiteral("imgLogo%1").arg(i));
        m_imgLogo[i]->setPixmap(QPixmap(QStringLiteral(":/art/logo%1.jpg").arg(i)));
        m_imgLogo[i]->resize(kLogoSize.toSize());
        m_imgLogo[i]->setAccessibleName(QStringLiteral("Malvora"));
        m_imgLogo[i]->hide();
    }
    m_imgLogo[LangIndex == 0 ? 0 : 1]->setVisible(!m_imgLogo[0]->pixmap().isNull());

    m_lblCopyright = new QLabel(QStringLiteral("\u00A9 2026 Malvora"), this);
    QFont notice(QStringLiteral("Times New Roman"));
    notice.setPointSizeF(8.25);
    m_lblCopyright->setFont(notice);
    QPalette noticeColors = m_lblCopyright->palette();
    noticeColors.setColor(QPalette::WindowText, QColor(ArtColors::kDarkOlive));
    m_lblCopyright->setPalette(noticeColors);
    m_lblCopyright->adjustSize();
    m_lblCopyright->hide();

    buildPanel();
    m_commands->applyClassroom();
    if (SystemSettings::classroom().fullScreen || CommandLine::options().fullScreen)
        setWindowState(windowState() | Qt::WindowFullScreen);
    m_mnuHelp = new HelpMenu(this);
    ToolbarShortcuts::install(*this);
    linkLessonWindow();
}

void frmDraw::linkLessonWindow()
{
    // A saved drawing painted over the canvas is taken back by undo, as a stroke is.
    frmPreview::setOwner({this, [this](const QWidget *except) { return surroundings(except); },
                          [this](const QImage &drawing) {
                              keepForUndo(m_picBild->image());
                              m_picBild->paintPicture(drawing);
                              canvasChanged();
                          }});
}

void frmDraw::keepForUndo(const QImage &picture)
{
    m_picOld = picture;
    button(ToolButton::Undo)->setEnabled(true);
}

void frmDraw::keepRecoveryCopy(const QString &path)
{
    const QImage kept = RecoveryCopy::take(path);
    m_recovery = std::make_unique<RecoveryCopy>(
        RecoveryCopy::Canvas{[this] { return m_picBild->keptImage(); },
                             [this] { return m_drawActive == 1; }},
        path);
    if (kept.isNull())
        return;
    // Undo takes it back to the empty canvas that the program starts with.
    keepForUndo(QImage());
    m_picBild->restoreWhole(kept);
}

void frmDraw::canvasChanged()
{
    if (m_recovery)
        m_recovery->canvasChanged();
}

frmDraw::~frmDraw() = default;

void frmDraw::buildPanel()
{
    m_picPanel = new ToolbarPanel(this);
    m_picPanel->resize(kPanelSize.toSize());
    m_picPanel->hide();
    for (int i = 0; i < kToolButtonCount; ++i) {
        auto *b = new vbeButton(i, m_picPanel);
        b->setText(QString::fromUcs4(&kCaptions[i], 1));
        if (i == int(ToolButton::Help))
            b->setFont(vbeButton::heavyFont());
        b->move(i % 2 == 0 ? 32 : 88, 24 + 40 * (i / 2));
        connect(b, &vbeButton::Click, this, &frmDraw::vbeButton_Click);
        m_vbeButton[i] = b;
    }
    for (const FlagPlace &f : kFlags) {
        auto *flag = new LanguageFlag(f.index, m_picPanel);
        flag->move(f.left, f.top);
        connect(flag, &LanguageFlag::Click, this, &frmDraw::imgLang_Click);
        m_imgLang[f.index] = flag;
    }
}

void frmDraw::Form_Load()
{
    Procedure proc("frmDraw", "Form_Load");
    proc.step(10, [] { setStartPointer(Qt::WaitCursor); });
    // The printer's margins are measured at the first print (measureMarginsOnce): querying the
    // printer loads the print support, which a drawing window that never prints does not need.
    proc.step(30, [] { setStartPointer(Qt::ArrowCursor); });
    proc.step(40, [this] { m_picBild->setCursor(pencilCursor()); });
    proc.step(50, [this] { button(ToolButton::Undo)->setEnabled(false); });
    proc.step(60, [this] {
        if (!SoundOn)
            button(ToolButton::Sound)->setForeColor(QColor(ArtColors::kRed));
    });
    proc.step(70, [this] { m_picBild->setPenColor(colorFromVb(PenColor)); });
    proc.step(80, [this] { m_picBild->setPenWidth(PenWidth); });
    proc.step(90, [] { setStartPointer(Qt::ArrowCursor); });
    proc.step(100, [this] { m_pen->setMode(PenModes::chosen()); });
}

void frmDraw::measureMarginsOnce()
{
    if (m_marginsMeasured)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Drucker::GetPrinterMargins(MarginLeft, MarginRight, MarginTop, MarginBottom);
    QGuiApplication::restoreOverrideCursor();
    // A measurement that did not come to its end (no printer, a print server that did not
    // answer in time) is made again at the next print. The bottom margin is measured last, and
    // is at least 1 once it is.
    m_marginsMeasured = MarginBottom != 0;
}

void frmDraw::picBild_MouseDown(QPointF position)
{
    Procedure proc("frmDraw", "picBild_MouseDown");
    proc.step(10, [this] { m_picOld = m_picBild->image(); });
    proc.step(20, [this] {
        if (!button(ToolButton::Undo)->isEnabled())
            button(ToolButton::Undo)->setEnabled(true);
    });
    proc.step(30, [] {
        if (SoundOn)
            PlayWAV(102);
    });
    proc.step(40, [this] { m_drawActive = 1; });
    proc.step(50, [this, position] { m_picBild->dotAt(position); });
}

void frmDraw::picBild_MouseMove(QPointF position)
{
    if (m_drawActive == 1)
        m_picBild->lineTo(position);
}

void frmDraw::picBild_MouseUp(QPointF)
{
    const bool stroke = m_drawActive == 1;
    m_drawActive = 0;
    if (stroke)
        canvasChanged();
}

void frmDraw::vbeButton_Click(int index)
{
    m_commands->vbeButton_Click(index);
}

void frmDraw::Form_Resize()
{
    Procedure proc("frmDraw", "Form_Resize");
    DrawLayout l;
    proc.step(10, [&] {
        // Stretched once, at the screen's own pixels, so that a scaled screen shows it sharp. The
        // picture is decoded again when the size changes rather than kept (3 MB).
        const qreal dpr = devicePixelRatioF();
        if (m_backdrop.size() != size() * dpr || m_backdrop.devicePixelRatio() != dpr) {
            const QImage background(QStringLiteral(":/art/background.jpg"));
            if (!background.isNull()) {
                m_backdrop =
                    background.scaled(size() * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(kOpaquePictureFormat);
                m_backdrop.setDevicePixelRatio(dpr);
            }
        }
    });
    proc.step(20, [&] {
        l = computeDrawLayout(width(), height(), m_imgLogo[0]->size(), m_logosStretched,
                              m_lblCopyright->height());
    });
    const QPoint panelAt = l.panel.topLeft().toPoint();
    proc.step(30, [&] { m_picPanel->move(panelAt); });
    proc.step(40, [&] { m_picPanel->decorate(m_backdrop, panelAt + QPoint(150, 0)); });
    proc.step(70, [&] { m_picPanel->show(); });
    // A client area too small for any canvas (a minimised window) leaves canvas and frame as
    // they are.
    const bool canvasFits = l.canvas.width() >= 1 && l.canvas.height() >= 1;
    proc.step(110, [&] {
        if (canvasFits)
            m_picBild->setGeometry(l.canvas.toRect());
    });
    proc.step(130, [&] {
        if (canvasFits)
            m_lblRahmen->setGeometry(l.frame.toRect());
    });
    proc.step(140, [&] { m_picBild->setPenColor(colorFromVb(PenColor)); });
    proc.step(150, [&] {
        m_logosStretched = l.stretchLogos;
        for (QLabel *logo : m_imgLogo) {
            logo->setScaledContents(m_logosStretched);
            logo->setGeometry(l.logo.toRect());
        }
    });
    proc.step(160, [&] { m_lblCopyright->move(l.copyright.toPoint()); });
    proc.step(165, [&] { m_lblCopyright->show(); });
    proc.step(170, [this] { showOwned(frmPreview::load()); });
    proc.step(180, [] {
        if (PaletteShown && showPalette)
            showPalette();
    });
    update();
    clearWhenSettled();
}

void frmDraw::switchFullScreen()
{
    if (SystemSettings::classroom().fullScreen && isFullScreen())
        return; // a classroom's window stays full screen
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void frmDraw::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        // A window manager may pass through the normal state between full screen and
        // maximised: the normal window's place, and the floating windows' by it, are those
        // before the first change since the window last settled in the normal state.
        if (!(change->oldState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && !m_leftNormal) {
            m_leftNormal = true;
            m_normalPlace = normalGeometry();
            for (QWidget *w : floatingWindows())
                if (w->isVisible())
                    m_placesBeforeFill.insert(w, WindowMover::of(w)->place());
        }
        m_clearPending = true;
        clearWhenSettled();
        // A window manager's own key may take a classroom's window out of full screen.
        if (SystemSettings::classroom().fullScreen && !isFullScreen() && isVisible())
            QTimer::singleShot(0, this,
                               [this] { setWindowState(windowState() | Qt::WindowFullScreen); });
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The floating windows stay above this one whatever came between: a dialog, a
        // question, a click on this window.
        for (QWidget *w : floatingWindows())
            if (w->isVisible())
                w->raise();
        Form_Activate();
    }
}

void frmDraw::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_openedMaximised && isVisible() && size() != m_openedSize)
        m_openedMaximised = false;
    Form_Resize();
}

void frmDraw::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    clearWhenSettled();
}

void frmDraw::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (m_backdrop.isNull())
        p.fillRect(event->rect(), kBackColor);
    else
        drawPicturePart(p, QRectF(event->rect()), m_backdrop,
                        QRectF(QRectF(event->rect()).topLeft() * m_backdrop.devicePixelRatio(),
                               QSizeF(event->rect().size()) * m_backdrop.devicePixelRatio()));
}

void frmDraw::closeEvent(QCloseEvent *event)
{
    // The window's own close control asks the end command's question, so that a child cannot
    // end the program by accident, and ends the same way.
    if (m_closing) {
        event->accept();
        return;
    }
    event->ignore();
    // In a classroom only the end button, with the teacher's PIN, ends the program.
    if (SystemSettings::classroom().noEnd)
        return;
    if (!m_commands->askToEnd())
        return;
    m_closing = true;
    ExitProgram();
}
