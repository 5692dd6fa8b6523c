#include "palette/frmcolor.h"

#include "app/allgemein.h"
#include "app/config.h"
#include "app/conversions.h"
#include "app/playwav.h"
#include "base/artcolors.h"
#include "base/failure.h"
#include "base/procedure.h"
#include "base/vbcolor.h"
#include "controls/cpvslider.h"
#include "controls/propertybag.h"
#include "controls/vbebutton.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "palette/colorfield.h"
#include "palette/palettegeometry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <limits>

using namespace PaletteGeometry;

namespace {

constexpr QSize kClientSize(626, 169);
constexpr char32_t kCloseCaption = 0x1F5F4; // a cross mark

// The slider as designed on the palette.
PropertyBag sliderDesign()
{
    PropertyBag bag;
    bag.WriteProperty("BackColor", vbFromColor(QColor(ArtColors::kGold)));
    bag.WriteProperty("SliderIcon", QImage(QStringLiteral(":/art/knob.png")));
    bag.WriteProperty("RailPicture", QImage(QStringLiteral(":/art/rail.png")));
    bag.WriteProperty("RailStyle", 99);
    bag.WriteProperty("Min", 1);
    bag.WriteProperty("Max", 50);
    bag.WriteProperty("Value", 5);
    return bag;
}

QLabel *label(QWidget *parent, const QRect &geometry, const QColor &text, const QColor &back)
{
    auto *l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAutoFillBackground(true);
    QPalette colors = l->palette();
    colors.setColor(QPalette::WindowText, text);
    colors.setColor(QPalette::Window, back);
    l->setPalette(colors);
    return l;
}

// A one-pixel rectangle outline with both corners included.
void outline(QPainter &p, QPoint a, QPoint b, const QColor &color)
{
    p.setPen(color);
    p.drawLine(a.x(), a.y(), b.x(), a.y());
    p.drawLine(a.x(), b.y(), b.x(), b.y());
    p.drawLine(a.x(), a.y(), a.x(), b.y());
    p.drawLine(b.x(), a.y(), b.x(), b.y());
}

DrawingCanvas *canvas()
{
    const frmDraw *draw = frmDraw::loadedInstance();
    return draw ? draw->picBild() : nullptr;
}

} // namespace

frmColor::frmColor()
    : QWidget(frmDraw::loadedInstance(), Qt::Tool | Qt::FramelessWindowHint), FormOf(this)
{
    setObjectName(QStringLiteral("frmColor"));
    setWindowTitle(QStringLiteral("Palette"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kClientSize);
    m_imgBg.load(QStringLiteral(":/art/colorbg.jpg"));

    m_picCol = new ColorField(this);
    m_picCol->setGeometry(24, 16, 479, 136);
    m_picCol->setPicture(QImage(QStringLiteral(":/art/palette.bmp")));
    m_picCol->setToolTip(QStringLiteral("Color Palette"));
    connect(m_picCol, &ColorField::pressed, this, &frmColor::picCol_MouseDown);

    m_cpvSlider = new cpvSlider(this);
    m_cpvSlider->setGeometry(520, 16, 18, 137);
    m_cpvSlider->ReadProperties(sliderDesign());
    connect(m_cpvSlider, &cpvSlider::ValueChanged, this, &frmColor::cpvSlider_ValueChanged);

    m_lblWidth = label(this, QRect(560, 16, 40, 25), QColor(255, 192, 128), Qt::black);
    m_lblWidth->setAlignment(Qt::AlignCenter);
    QFont bold = m_lblWidth->font();
    bold.setPointSize(12);
    bold.setBold(true);
    m_lblWidth->setFont(bold);
    m_lblWidth->setText(QStringLiteral("3"));

    m_lblFCol = label(this, QRect(560, 48, 40, 41), Qt::black, QColor(128, 128, 128));

    m_vbeButton = new vbeButton(0, this);
    m_vbeButton->setGeometry(560, 112, 40, 40);
    m_vbeButton->setText(QString::fromUcs4(&kCloseCaption, 1));
    connect(m_vbeButton, &vbeButton::Click, this, &frmColor::vbeButton_Click);
}

void frmColor::showOwned()
{
    frmColor *palette = load();
    // Owned by the drawing window, so that it floats above it.
    QWidget *owner = frmDraw::loadedInstance();
    if (owner && palette->parentWidget() != owner) {
        const QPoint at = palette->pos();
        palette->setParent(owner, palette->windowFlags());
        palette->move(at);
    }
    if (owner && !owner->isVisible()) {
        // The drawing window's first layout runs before it is on screen; a window it owns that
        // is mapped before it ends up below it. Show the palette once the drawing window is up.
        QMetaObject::invokeMethod(
            palette,
            [palette] {
                palette->show();
                palette->raise();
            },
            Qt::QueuedConnection);
        return;
    }
    palette->show();
    palette->raise();
}

qint32 frmColor::twipsPerPixel() const
{
    return PaletteGeometry::twipsPerPixel(screen());
}

void frmColor::Form_Load()
{
    Procedure proc("frmColor", "Form_Load");
    const qint32 tpp = twipsPerPixel();
    QPoint place;
    qint32 left = 0;
    qint32 top = 0;
    proc.step(10, [] {
        if (Allgemein::SoundOn)
            Allgemein::PlayWAV(106);
    });
    proc.step(20, [this] { m_lblWidth->setText(QString::number(Allgemein::PenWidth)); });
    proc.step(30, [this] { m_cpvSlider->setValue(Allgemein::PenWidth); });
    proc.step(40, [this] { setShownColor(colorFromVb(Allgemein::PenColor)); });
    proc.step(50, [&] {
        const QScreen *s = QGuiApplication::primaryScreen();
        const qint32 screenWidth = s ? s->geometry().width() * tpp : 0;
        place = defaultPosition(screenWidth, width() * tpp, height() * tpp);
    });
    proc.step(60,
              [&] { left = toInt32(Allgemein::GetOption("CLeft", QString::number(place.x()))); });
    proc.step(61, [&] { top = toInt32(Allgemein::GetOption("CTop", QString::number(place.y()))); });
    proc.step(70, [&] {
        const QRect window(
            QPoint(int(roundHalfEven(double(left) / tpp)), int(roundHalfEven(double(top) / tpp))),
            size());
        // A place off every screen (a monitor no longer there, an edited setting) would leave
        // the child without a palette: keep the window inside the screen's available area.
        QScreen *s = QGuiApplication::screenAt(window.center());
        if (!s)
            s = QGuiApplication::primaryScreen();
        move(s ? keptInside(window, s->availableGeometry()) : window.topLeft());
    });
}

void frmColor::Form_Resize()
{
    Procedure proc("frmColor", "Form_Resize");
    QPainter p;
    proc.step(10, [&] {
        m_backdrop = QPixmap(size());
        m_backdrop.fill(QColor(ArtColors::kGold));
        p.begin(&m_backdrop);
        p.drawImage(rect(), m_imgBg);
    });
    proc.step(20, [&] {
        const QRect s = m_cpvSlider->geometry();
        const int L = s.x(), T = s.y(), W = s.width(), H = s.height();
        outline(p, QPoint(L - 1, T - 1), QPoint(L + W + 1, T + H + 1), QColor(64, 64, 0));
        outline(p, QPoint(L - 2, T - 2), QPoint(L + W, T + H), Qt::white);
    });
    if (p.isActive())
        p.end();
    proc.step(30, [this] { update(); });
    proc.step(40, [this] {
        Allgemein::PenColor = vbFromColor(m_lblFCol->palette().color(QPalette::Window));
    });
}

void frmColor::cpvSlider_ValueChanged()
{
    Procedure proc("frmColor", "cpvSlider_ValueChanged");
    proc.step(10, [this] {
        const qint32 width = m_cpvSlider->Value();
        if (width < std::numeric_limits<qint16>::min() ||
            width > std::numeric_limits<qint16>::max())
            throw Failure::overflow();
        Allgemein::PenWidth = qint16(width);
    });
    proc.step(20, [this] { m_lblWidth->setText(QString::number(Allgemein::PenWidth)); });
    proc.step(30, [] {
        if (DrawingCanvas *c = canvas())
            c->setPenWidth(Allgemein::PenWidth);
    });
}

void frmColor::picCol_MouseDown(Qt::MouseButton button, QPoint at, QPointF)
{
    Procedure proc("frmColor", "picCol_MouseDown");
    // The border around the picture offers no colour; a press there only moves the window.
    if (m_picCol->pictureArea().contains(at)) {
        proc.step(10, [&] { Allgemein::PenColor = vbFromColor(m_picCol->colorAt(at)); });
        proc.step(20, [this] { setShownColor(colorFromVb(Allgemein::PenColor)); });
        proc.step(30, [] {
            if (DrawingCanvas *c = canvas())
                c->setPenColor(colorFromVb(Allgemein::PenColor));
        });
    }
    proc.step(40, [&] { Form_MouseDown(button, QPointF(m_picCol->mapTo(this, at))); });
}

void frmColor::Form_MouseDown(Qt::MouseButton button, QPointF at)
{
    Procedure proc("frmColor", "Form_MouseDown");
    proc.step(10, [] {
        if (QWidget *grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
    });
    proc.step(20, [&] {
        // The window manager moves the window with the pointer; where it cannot, we do. A
        // system move follows the left button only (under X11 it would go on after another
        // button's release), so the other buttons always move the window themselves.
        QWindow *w = windowHandle();
        m_ownMove = button != Qt::LeftButton || !w || !w->startSystemMove();
        // Where the window was grabbed, from the press itself: the window's position as last
        // reported may lag behind the screen while the window manager is busy.
        m_moveGrab = at;
    });
}

void frmColor::vbeButton_Click(int)
{
    if (Allgemein::SoundOn)
        Allgemein::PlayWAV(105);
    Allgemein::PaletteShown = kFalse;
    hide();
}

void frmColor::Form_Unload()
{
    const qint32 tpp = twipsPerPixel();
    Allgemein::SaveOption("CLeft", QString::number(x() * tpp));
    Allgemein::SaveOption("CTop", QString::number(y() * tpp));
}

void frmColor::setShownColor(const QColor &color)
{
    QPalette colors = m_lblFCol->palette();
    colors.setColor(QPalette::Window, color);
    m_lblFCol->setPalette(colors);
}

void frmColor::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (m_backdrop.isNull())
        p.fillRect(event->rect(), QColor(ArtColors::kGold));
    else
        p.drawPixmap(event->rect(), m_backdrop, event->rect());
}

void frmColor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmColor::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    Form_MouseDown(event->button(), event->position());
}

void frmColor::mouseMoveEvent(QMouseEvent *event)
{
    if (m_ownMove && event->buttons() != Qt::NoButton)
        move((event->globalPosition() - m_moveGrab).toPoint());
}

void frmColor::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        m_ownMove = false;
}
