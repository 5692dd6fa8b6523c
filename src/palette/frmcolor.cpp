/*
 * Runs the floating palette window, where the pen's colour and width are chosen. Input goes one
 * way round: the colour field and the slider write to CurrentPen, whose changed signal calls
 * showPen(), and that brings the two labels up to date from Allgemein's values. Form_Load() shows
 * the pen and puts the window at its stored or default place, and Form_Unload() stores the place
 * again, in twips. Form_Resize() prepares m_backdrop, from which paintEvent() copies the parts
 * that need drawing. Most handlers run their work as numbered steps of a Procedure, sharing local
 * variables between the steps.
 */
#include "palette/frmcolor.h"

#include "app/accessibility.h"
#include "app/accessibletexts.h"
#include "app/allgemein.h"
#include "app/config.h"
#include "app/conversions.h"
#include "app/getlang.h"
#include "app/langtable.h"
#include "app/playwav.h"
#include "base/artcolors.h"
#include "base/failure.h"
#include "base/opaquepicture.h"
#include "base/procedure.h"
#include "base/vbcolor.h"
#include "controls/cpvslider.h"
#include "controls/propertybag.h"
#include "controls/vbebutton.h"
#include "controls/windowmover.h"
#include "controls/windowplace.h"
#include "drawing/arrangement.h"
#include "drawing/currentpen.h"
#include "palette/colorfield.h"
#include "palette/palettegeometry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <limits>

using namespace PaletteGeometry;

namespace {

constexpr QSize kClientSize = kPaletteClientSize;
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
    // Only a starting value, like the "3" on the width label: Form_Load() replaces both with
    // Allgemein::PenWidth.
    bag.WriteProperty("Value", 5);
    return bag;
}

QLabel *label(QWidget *parent, const QRect &geometry, const QColor &text, const QColor &back)
{
    auto *l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the label would not paint its Window colour, and for the colour label that
    // colour is the whole content.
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
    // drawLine() takes in both end points, so a = (1, 1) and b = (3, 3) outline a square of 3 by 3
    // pixels.
    p.setPen(color);
    p.drawLine(a.x(), a.y(), b.x(), a.y());
    p.drawLine(a.x(), b.y(), b.x(), b.y());
    p.drawLine(a.x(), a.y(), a.x(), b.y());
    p.drawLine(b.x(), a.y(), b.x(), b.y());
}

} // namespace

WindowPlace::Surroundings frmColor::surroundings() const
{
    const PaletteOwner &o = owner();
    // Both the window and the callback are needed to know what lies around; with either one
    // absent, only the screen counts.
    return o.window && o.surroundings ? o.surroundings(this) : WindowPlace::screenOnly(screen());
}

frmColor::frmColor() : QWidget(owner().window, Qt::Tool | Qt::FramelessWindowHint), FormOf(this)
{
    setObjectName(QStringLiteral("frmColor"));
    setWindowTitle(QStringLiteral("Palette"));
    // Qt no longer clears the background with this set, so paintEvent() has to cover every pixel
    // it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kClientSize);
    m_mover = new WindowMover(this);

    m_picCol = new ColorField(this);
    m_picCol->setObjectName(QStringLiteral("picCol"));
    // The size follows from the swatches: 19 * 25 + 2 * 2 = 479 wide and 6 * 22 + 2 * 2 = 136
    // high. It is set before the picture, because setPicture() renders at the size the field has
    // then.
    m_picCol->setGeometry(24, 16, 479, 136);
    m_picCol->setPicture(QImage(QStringLiteral(":/art/palette.bmp")));
    m_picCol->setToolTip(QStringLiteral("Color Palette"));
    connect(m_picCol, &ColorField::pressed, this, &frmColor::picCol_MouseDown);

    m_cpvSlider = new cpvSlider(this);
    m_cpvSlider->setObjectName(QStringLiteral("cpvSlider"));
    m_cpvSlider->setGeometry(520, 16, 18, 137);
    m_cpvSlider->ReadProperties(sliderDesign());
    // Connected after ReadProperties(), so that loading the designed value of 5 cannot change the
    // pen.
    connect(m_cpvSlider, &cpvSlider::ValueChanged, this, &frmColor::cpvSlider_ValueChanged);

    m_lblWidth = label(this, QRect(560, 16, 40, 25), QColor(255, 192, 128), Qt::black);
    m_lblWidth->setObjectName(QStringLiteral("lblWidth"));
    m_lblWidth->setAlignment(Qt::AlignCenter);
    QFont bold = m_lblWidth->font();
    bold.setPointSize(12);
    bold.setBold(true);
    m_lblWidth->setFont(bold);
    m_lblWidth->setText(QStringLiteral("3"));

    m_lblFCol = label(this, QRect(560, 48, 40, 41), Qt::black, QColor(128, 128, 128));
    m_lblFCol->setObjectName(QStringLiteral("lblFCol"));

    m_vbeButton = new vbeButton(0, this);
    m_vbeButton->setGeometry(560, 112, 40, 40);
    m_vbeButton->setText(QString::fromUcs4(&kCloseCaption, 1));
    connect(m_vbeButton, &vbeButton::Click, this, &frmColor::vbeButton_Click);
    connect(m_picCol, &ColorField::keyPicked, this, &frmColor::picCol_KeyPick);
    // Changes to the pen that come from outside the palette reach the labels by this signal too.
    connect(&CurrentPen::instance(), &CurrentPen::changed, this, &frmColor::showPen);
    nameForAssistiveTechnology();
}

void frmColor::nameForAssistiveTechnology()
{
    using AccessibleTexts::Phrase;
    // Functions are handed over instead of finished texts, so that the language is looked up
    // whenever a name is asked for. The inner one copies `p`, which is gone once the outer one
    // returns.
    const auto phrase = [](Phrase p) {
        return [p] { return AccessibleTexts::text(p, Allgemein::LangIndex); };
    };
    Accessibility::nameBy(this, [] { return Allgemein::GetLang(TextId::TipPalette); });
    Accessibility::nameBy(m_picCol, phrase(Phrase::Colours));
    Accessibility::nameBy(m_cpvSlider, phrase(Phrase::PenWidth));
    Accessibility::nameBy(m_lblWidth, [this] {
        return AccessibleTexts::text(Phrase::PenWidth, Allgemein::LangIndex) +
               QStringLiteral(": ") + m_lblWidth->text();
    });
    // The name is made from the label's Window colour, the same palette entry that setShownColor()
    // writes.
    Accessibility::nameBy(m_lblFCol, [this] {
        return AccessibleTexts::text(Phrase::PenColour, Allgemein::LangIndex) +
               QStringLiteral(": ") +
               AccessibleTexts::colourName(m_lblFCol->palette().color(QPalette::Window),
                                           Allgemein::LangIndex);
    });
    Accessibility::nameBy(m_vbeButton, phrase(Phrase::Close));
}

void frmColor::showOwned()
{
    frmColor *palette = load();
    // Owned by the drawing window, so that it floats above it.
    const PaletteOwner &o = owner();
    if (!o.window || !o.showOwned) {
        palette->show();
        return;
    }
    // setParent() hides the window and can move it, so the position is kept and put back, and
    // showing comes last. The flags are passed along because without them the palette would become
    // an ordinary child inside the drawing window.
    if (palette->parentWidget() != o.window) {
        const QPoint at = palette->pos();
        palette->setParent(o.window, palette->windowFlags());
        palette->move(at);
    }
    o.showOwned(palette);
}

qint32 frmColor::twipsPerPixel(Qt::Orientation orientation) const
{
    return WindowPlace::twipsPerPixel(screen(), orientation);
}

// 80 % of the drawing window's free width and half the palette's height below the top of its
// client area; above or below the drawing window where the screen has room, else clear of its
// title bar and toolbar.
QPoint frmColor::defaultPlace() const
{
    using namespace WindowPlace;
    // A place given by the surroundings goes before anything worked out here.
    const Surroundings around = surroundings();
    if (around.palettePlace)
        return *around.palettePlace;
    const qint32 tppX = twipsPerPixel(Qt::Horizontal);
    const qint32 tppY = twipsPerPixel(Qt::Vertical);
    // The calculation knows only the width of the client area, not where it lies, so its result is
    // an offset. The client area's top left is added after the conversion to pixels.
    const QPoint twips = PaletteGeometry::defaultPosition(around.client.width() * tppX,
                                                          width() * tppX, height() * tppY);
    const QPoint designed = around.client.topLeft() + pixelsFromTwips(twips, screen());
    static constexpr Side kSides[] = {Side::Above, Side::Below, Side::Right, Side::Left};
    return WindowPlace::defaultPlace(size(), designed, kSides, around);
}

void frmColor::Form_Load()
{
    Procedure proc("frmColor", "Form_Load");
    const qint32 tppX = twipsPerPixel(Qt::Horizontal);
    const qint32 tppY = twipsPerPixel(Qt::Vertical);
    // These stand outside the steps because later ones read what earlier ones wrote: 50 sets
    // `place`, 60 and 61 use it as the fallback for `left` and `top`, and 70 uses all three.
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
    proc.step(50, [&] { place = defaultPlace(); });
    proc.step(60, [&] {
        left = toInt32(Allgemein::GetOption("CLeft", QString::number(place.x() * tppX)));
    });
    proc.step(61, [&] {
        top = toInt32(Allgemein::GetOption("CTop", QString::number(place.y() * tppY)));
    });
    proc.step(70, [&] {
        // Options hold twips. At 15 twips a pixel, for example, a stored CLeft of 1500 becomes x =
        // 100. keptOnScreen() comes last, so that it also covers the default place where that has
        // replaced the stored one.
        QRect window(WindowPlace::pixelsFromTwips(QPoint(left, top), screen()), size());
        // A place stored on another screen that would now lie over the canvas gives way to the
        // default.
        if (owner().window &&
            WindowPlace::storedPlaceGivesWay(window, Allgemein::GetOption("Screen", QString()),
                                             screen(), surroundings().canvas))
            window.moveTopLeft(place);
        // A place off every screen (a monitor no longer there, an edited setting) would leave
        // the child without a palette: keep the window inside the screen's available area.
        m_mover->placeAt(WindowPlace::keptOnScreen(window));
    });
}

void frmColor::Form_Resize()
{
    Procedure proc("frmColor", "Form_Resize");
    // One painter serves steps 10 and 20. It is begun only after m_backdrop has its new image,
    // since an image must not be replaced while it is being painted on.
    QPainter p;
    proc.step(10, [&] {
        m_backdrop = opaquePicture(size(), QColor(ArtColors::kGold));
        p.begin(&m_backdrop);
        // The picture is decoded for each pass rather than kept (0.6 MB).
        p.drawImage(rect(), QImage(QStringLiteral(":/art/colorbg.jpg")));
    });
    proc.step(20, [&] {
        const QRect s = m_cpvSlider->geometry();
        // With the slider at (520, 16), 18 by 137, the dark outline runs from (519, 15) to (539,
        // 154) and the white one from (518, 14) to (538, 153). White is drawn second and wins
        // where they cross, which makes the frame look engraved.
        const int L = s.x(), T = s.y(), W = s.width(), H = s.height();
        outline(p, QPoint(L - 1, T - 1), QPoint(L + W + 1, T + H + 1), QColor(64, 64, 0));
        outline(p, QPoint(L - 2, T - 2), QPoint(L + W, T + H), Qt::white);
    });
    // Not active if step 10 did not get as far as begin().
    if (p.isActive())
        p.end();
    proc.step(30, [this] { update(); });
}

void frmColor::cpvSlider_ValueChanged()
{
    Procedure proc("frmColor", "cpvSlider_ValueChanged");
    proc.step(10, [this] {
        const qint32 width = m_cpvSlider->Value();
        // The pen's width has 16 bits: 40000 would turn into -25536 in the cast. The throw comes
        // before setWidth(), so the pen keeps its old width.
        if (width < std::numeric_limits<qint16>::min() ||
            width > std::numeric_limits<qint16>::max())
            throw Failure::overflow();
        // The label and the canvas follow the pen.
        CurrentPen::setWidth(qint16(width));
    });
}

void frmColor::picCol_MouseDown(Qt::MouseButton button, QPoint at, QPointF globalPosition)
{
    // `at` counts from the field's corner, as pictureArea() does, while Form_MouseDown() expects
    // window coordinates. With the field at (24, 16), mapTo() turns (30, 26) into (54, 42). Any
    // button picks a colour, and the press is then handed to the mover as well.
    Procedure proc("frmColor", "picCol_MouseDown");
    // The border around the picture offers no colour; a press there only moves the window.
    if (m_picCol->pictureArea().contains(at))
        pickColor(proc, at);
    proc.step(40,
              [&] { Form_MouseDown(button, QPointF(m_picCol->mapTo(this, at)), globalPosition); });
}

void frmColor::picCol_KeyPick(QPoint at)
{
    // Same way to the colour as a mouse press, but without Form_MouseDown(), so a key never starts
    // moving the window.
    Procedure proc("frmColor", "picCol_MouseDown");
    pickColor(proc, at);
}

// Works within the caller's Procedure, so its step 10 belongs to the handler that called it. The
// caller sees to it that `at` lies on the picture, because colorAt() would also answer with a
// border pixel.
void frmColor::pickColor(Procedure &proc, QPoint at)
{
    // The label and the canvas follow the pen.
    proc.step(10, [&] { CurrentPen::setColor(vbFromColor(m_picCol->colorAt(at))); });
}

void frmColor::Form_MouseDown(Qt::MouseButton button, QPointF at, QPointF globalPosition)
{
    Procedure proc("frmColor", "Form_MouseDown");
    proc.step(10, [&] { m_mover->press(button, globalPosition, at); });
}

void frmColor::vbeButton_Click(int)
{
    if (Allgemein::SoundOn)
        Allgemein::PlayWAV(105);
    // Cleared before hide(), so that whatever reacts to the hiding already finds the palette
    // marked as not wanted. The window is only hidden and keeps its state.
    Allgemein::PaletteShown = kFalse;
    hide();
}

// The check for visibility keeps a close that reaches an already hidden palette from playing the
// sound and clearing PaletteShown.
void frmColor::closeEvent(QCloseEvent *event)
{
    // The window manager's close (Alt+F4) is the close button's: the palette is no longer
    // wanted, so a layout pass of the drawing window does not bring it up again, the toolbar
    // does.
    if (isVisible())
        vbeButton_Click(0);
    event->accept();
}

void frmColor::Form_Unload()
{
    // A window system that keeps its windows' places to itself has none to store.
    if (!WindowMover::placesKnown())
        return;
    // Written in the units and under the names that Form_Load() reads. The screen is stored with
    // them, so that the next load can tell a place from another screen.
    Allgemein::SaveOption("CLeft", QString::number(x() * twipsPerPixel(Qt::Horizontal)));
    Allgemein::SaveOption("CTop", QString::number(y() * twipsPerPixel(Qt::Vertical)));
    Allgemein::SaveOption("Screen", WindowPlace::screenText(screen()));
}

void frmColor::setShownColor(const QColor &color)
{
    QPalette colors = m_lblFCol->palette();
    colors.setColor(QPalette::Window, color);
    m_lblFCol->setPalette(colors);
}

void frmColor::showPen()
{
    // Reads Allgemein's values, not anything carried by the signal. The names are announced last
    // because their texts are made from the labels, which must already show the new pen.
    setShownColor(colorFromVb(Allgemein::PenColor));
    m_lblWidth->setText(QString::number(Allgemein::PenWidth));
    Accessibility::nameChanged(m_lblFCol);
    Accessibility::nameChanged(m_lblWidth);
}

void frmColor::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // There is no backdrop until the first resize event; the plain gold then keeps the promise of
    // an opaque window.
    if (m_backdrop.isNull())
        p.fillRect(event->rect(), QColor(ArtColors::kGold));
    else
        drawPicturePart(p, event->rect(), m_backdrop, event->rect());
}

// Qt sends a resize event before a window is first shown, so the backdrop gets built although the
// size is fixed.
void frmColor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmColor::mousePressEvent(QMouseEvent *event)
{
    // A press on the colour field does not arrive here, as the field accepts it and reports it by
    // signal; the mover therefore gets each press once.
    event->accept();
    Form_MouseDown(event->button(), event->position(), event->globalPosition());
}
