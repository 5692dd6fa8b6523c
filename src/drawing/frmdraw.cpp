#include "drawing/frmdraw.h"

#include "app/accessibility.h"
#include "app/accessibletexts.h"
#include "app/allgemein.h"
#include "app/commandline.h"
#include "app/langtable.h"
#include "app/playwav.h"
#include "app/systemsettings.h"
#include "base/artcolors.h"
#include "base/opaquepicture.h"
#include "base/procedure.h"
#include "controls/focusmark.h"
#include "controls/languageflag.h"
#include "controls/vbebutton.h"
#include "drawing/currentpen.h"
#include "drawing/drawingcanvas.h"
#include "drawing/drawlayout.h"
#include "drawing/drawplacement.h"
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
constexpr FlagPlace kFlags[] = {{0, 36, 234}, {1, 68, 234}, {4, 100, 234},
                                {6, 36, 254}, {2, 68, 254}, {3, 100, 254}};
static_assert(LangTable::eachLanguageOnce(kFlags));

} // namespace

frmDraw::frmDraw() : QWidget(nullptr), FormOf(this)
{
    setObjectName(QStringLiteral("frmDraw"));
    setWindowTitle(QString::fromLatin1(kAppTitle));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kSmallestClientSize);
    m_placement = std::make_unique<DrawPlacement>(DrawPlacement::Window{
        this,
        [this](QSize client) {
            return computeDrawLayout(client.width(), client.height(), m_imgLogo[0]->size(),
                                     m_logosStretched, m_lblCopyright->height());
        },
        [this] {
            return std::array{m_picPanel->geometry(), m_lblRahmen->geometry(),
                              m_imgLogo[0]->geometry()};
        },
        [this] {
            create();
            return windowHandle();
        }});
    m_placement->openOnScreen();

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
    // The keyboard pen's mark, filled with the pen's colour, follows the pen.
    connect(&CurrentPen::instance(), &CurrentPen::changed, m_pen,
            [this] { m_pen->mark()->update(); });
    // The canvas is the first stop of Tab and has the focus when the window opens: the keys
    // the keyboard pen uses go to it, and no button is pressed by a stray Space.
    m_picBild->setFocusPolicy(Qt::StrongFocus);
    m_picBild->setFocus();
    m_picBild->installEventFilter(this);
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
    m_lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    QFont notice(QStringLiteral("Times New Roman"));
    notice.setPointSizeF(8.25);
    m_lblCopyright->setFont(notice);
    QPalette noticeColors = m_lblCopyright->palette();
    noticeColors.setColor(QPalette::WindowText, QColor(ArtColors::kDarkOlive));
    m_lblCopyright->setPalette(noticeColors);
    m_lblCopyright->adjustSize();
    m_lblCopyright->hide();

    buildPanel();
    // The undo button shows whether the canvas can undo; the recovery copy follows every
    // change of the picture.
    connect(m_picBild, &DrawingCanvas::edited, this, &frmDraw::canvasChanged);
    connect(m_picBild, &DrawingCanvas::canUndoChanged, button(ToolButton::Undo),
            &vbeButton::setEnabled);
    m_mnuHelp = new HelpMenu(this);
    m_commands = std::make_unique<ToolbarCommands>(toolbarOwner());
    m_commands->applyClassroom();
    if (SystemSettings::classroom().fullScreen || CommandLine::options().fullScreen)
        setWindowState(windowState() | Qt::WindowFullScreen);
    ToolbarShortcuts::install(*this);
    linkLessonWindow();
}

void frmDraw::linkLessonWindow()
{
    // A saved drawing painted over the canvas is taken back by undo, as a stroke is.
    frmPreview::setOwner(
        {this, [this](const QWidget *except) { return m_placement->surroundings(except); },
         [this](const QImage &drawing) {
             m_picBild->keepForUndo();
             m_picBild->paintPicture(drawing);
         }});
}

ToolbarOwner frmDraw::toolbarOwner()
{
    ToolbarOwner owner;
    owner.window = this;
    owner.canvas = m_picBild;
    owner.helpMenu = m_mnuHelp;
    owner.notice = m_lblCopyright;
    owner.toolButton = [this](ToolButton which) { return button(which); };
    // Querying the printer loads the print support, which a drawing window that never prints
    // does not need: the margins are measured at the first print.
    owner.measuredMargins = [this] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const Drucker::Margins margins = m_margins.measured();
        QGuiApplication::restoreOverrideCursor();
        return margins;
    };
    owner.showAbove = [this](QWidget *window) { m_placement->showOwned(window); };
    owner.showPaletteWindow = [] {
        if (showPalette)
            showPalette();
    };
    owner.recovery = [this] { return m_recovery.get(); };
    return owner;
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
    m_picBild->keepForUndo(QImage());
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
        auto *flag = new LanguageFlag(f.index, LangTable::nameOf(f.index),
                                      LangTable::flagResource(f.index), m_picPanel);
        flag->move(f.left, f.top);
        connect(flag, &LanguageFlag::Click, this, &frmDraw::imgLang_Click);
        m_imgLang[f.index] = flag;
    }
}

void frmDraw::Form_Load()
{
    Procedure proc("frmDraw", "Form_Load");
    proc.step(10, [] { setStartPointer(Qt::WaitCursor); });
    // The printer's margins are measured at the first print (toolbarOwner).
    proc.step(30, [] { setStartPointer(Qt::ArrowCursor); });
    proc.step(40, [this] { m_picBild->setCursor(pencilCursor()); });
    proc.step(50, [this] { button(ToolButton::Undo)->setEnabled(m_picBild->canUndo()); });
    proc.step(60, [this] {
        if (!SoundOn)
            button(ToolButton::Sound)->setForeColor(QColor(ArtColors::kRed));
    });
    proc.step(90, [] { setStartPointer(Qt::ArrowCursor); });
    proc.step(100, [this] { m_pen->setMode(PenModes::chosen()); });
}

void frmDraw::picBild_MouseDown(QPointF position)
{
    Procedure proc("frmDraw", "picBild_MouseDown");
    // The undo button follows the canvas.
    proc.step(10, [this] { m_picBild->keepForUndo(); });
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
    proc.step(150, [&] {
        m_logosStretched = l.stretchLogos;
        for (QLabel *logo : m_imgLogo) {
            logo->setScaledContents(m_logosStretched);
            logo->setGeometry(l.logo.toRect());
        }
    });
    proc.step(160, [&] { m_lblCopyright->move(l.copyright.toPoint()); });
    proc.step(165, [&] { m_lblCopyright->show(); });
    proc.step(170, [this] { m_placement->showOwned(frmPreview::load()); });
    proc.step(180, [] {
        if (PaletteShown && showPalette)
            showPalette();
    });
    update();
    m_placement->placeChanged();
}

void frmDraw::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        m_placement->stateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState());
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_placement->activated();
        Form_Activate();
    }
}

void frmDraw::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_placement->resized();
    Form_Resize();
}

void frmDraw::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    m_placement->placeChanged();
}

// The canvas's focus mark is its frame, dark while the keyboard is on the canvas.
bool frmDraw::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != m_picBild)
        return QWidget::eventFilter(watched, event);
    if (type == QEvent::FocusIn)
        FocusMark::focusIn(static_cast<QFocusEvent *>(event));
    if (type == QEvent::MouseButtonPress)
        FocusMark::keyboardUsed() = false;
    if (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::MouseButtonPress) {
        const QColor shown(type != QEvent::FocusOut && FocusMark::shown(m_picBild)
                               ? QColor(Qt::black)
                               : QColor(ArtColors::kGold));
        QPalette frame = m_lblRahmen->palette();
        if (frame.color(QPalette::Window) != shown) {
            frame.setColor(QPalette::Window, shown);
            m_lblRahmen->setPalette(frame);
        }
    }
    return QWidget::eventFilter(watched, event);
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
