#include "lessons/frmpreview.h"

#include "app/accessibility.h"
#include "app/accessibletexts.h"
#include "app/allgemein.h"
#include "app/config.h"
#include "app/conversions.h"
#include "app/getlang.h"
#include "app/langtable.h"
#include "app/playwav.h"
#include "base/artcolors.h"
#include "base/opaquepicture.h"
#include "base/procedure.h"
#include "base/stringresource.h"
#include "controls/vbebutton.h"
#include "controls/windowmover.h"
#include "lessons/backdroppanel.h"
#include "lessons/filelistbox.h"
#include "lessons/lessonlayout.h"
#include "lessons/pictureload.h"
#include "lessons/previewbox.h"
#include "platform/programfolders.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

using namespace LessonLayout;

namespace {

// The glyphs of the buttons in index order: back, choose lesson, forward, grid, size, previous
// lesson, take this lesson, next lesson, OK on the file panel.
const char32_t kGlyphs[9] = {0x2B9C, 0x264B,  0x27A2, 0x2316, 0x21F3,
                             0x2B9C, 0x1F5F9, 0x27A2, 0x1F5F9};

struct ButtonPlace
{
    int panel, left, top;
};
const ButtonPlace kButtonPlaces[9] = {{0, 48, 8},  {0, 104, 8},  {0, 160, 8},
                                      {0, 72, 48}, {0, 128, 48}, {1, 48, 8},
                                      {1, 104, 8}, {1, 160, 8},  {2, 192, 56}};

} // namespace

frmPreview::frmPreview() : QWidget(owner().window, Qt::Tool | Qt::FramelessWindowHint), FormOf(this)
{
    setObjectName(QStringLiteral("frmPreview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(435, 426);
    m_mover = new WindowMover(this);
    m_picPreview = new PreviewBox(this);
    m_picPreview->move(kPreviewPlace);
    m_picPreview->setOuterSize(previewOuterSize(true));
    buildPanels();
    Accessibility::nameBy(this, [] {
        return AccessibleTexts::text(AccessibleTexts::Phrase::LessonWindow, Allgemein::LangIndex);
    });
    Accessibility::nameBy(m_picPreview, [this] {
        return AccessibleTexts::previewName(Allgemein::lessonNumber, m_shownStep,
                                            Allgemein::LangIndex);
    });
}

void frmPreview::readPicturesFolder()
{
    // A shared copy, and a school's folder, make the user's pictures folder at the first save.
    m_filPics->setMissingIsEmpty(ProgramFolders::isShared() ||
                                 ProgramFolders::picturesFolderChosen());
    m_filPics->setPath(ProgramFolders::picturesFolder());
}

void frmPreview::buildPanels()
{
    for (int i = 0; i < 3; ++i) {
        m_picPanel[i] = new BackdropPanel(this);
        m_picPanel[i]->setObjectName(QStringLiteral("picPanel%1").arg(i));
        m_picPanel[i]->resize(kPanelSizes[i]);
        m_picPanel[i]->hide();
    }
    m_filPics = new FileListBox(m_picPanel[2]);
    m_filPics->setObjectName(QStringLiteral("filPics"));
    m_filPics->setGeometry(16, 8, 153, 84);
    // A click makes an entry current before it selects it: the choice is the selection.
    connect(m_filPics, &FileListBox::itemSelectionChanged, this, [this] {
        if (!m_filPics->fileName().isEmpty())
            filPics_Click();
    });
    for (int i = 0; i < 9; ++i) {
        auto *b = new vbeButton(i, m_picPanel[kButtonPlaces[i].panel]);
        b->setText(QString::fromUcs4(&kGlyphs[i], 1));
        b->setGeometry(kButtonPlaces[i].left, kButtonPlaces[i].top, 45, 33);
        connect(b, &vbeButton::Click, this, &frmPreview::vbeButton_Click);
        m_vbeButton[i] = b;
    }
}

void frmPreview::Form_Load()
{
    using namespace Allgemein;
    Procedure proc("frmPreview", "Form_Load");
    QPoint fallback;
    qint32 left = 0;
    qint32 top = 0;
    proc.step(10, [this] { m_vbeButton[0]->setEnabled(false); });
    proc.step(20, [this] {
        m_filPics->setPattern(QStringLiteral("*.bmp"));
        readPicturesFolder();
    });
    proc.step(30, [this] { loadLesson(); });
    proc.step(40, [&] { fallback = defaultPlace(); });
    proc.step(50, [&] {
        left = toInt32(
            GetOption("PLeft", QString::number(fallback.x() * twipsPerPixel(Qt::Horizontal))));
    });
    proc.step(60, [&] {
        top =
            toInt32(GetOption("PTop", QString::number(fallback.y() * twipsPerPixel(Qt::Vertical))));
    });
    proc.step(70, [&] {
        // A stored place is taken as it is; ResizePreview keeps the window on the screen. One
        // stored on another screen that would now lie over the canvas gives way to the default.
        const QPoint stored = WindowPlace::pixelsFromTwips(QPoint(left, top), screen());
        const QRect window(stored, windowSize(Allgemein::sizeFlag != 0));
        const bool moved = WindowPlace::storedPlaceGivesWay(window, GetOption("Screen", QString()),
                                                            screen(), surroundings().canvas);
        m_mover->placeAt(moved ? fallback : stored);
    });
    proc.step(80, [this] { ResizePreview(); });
    proc.step(90, [this] { showStepPanel(); });
    proc.step(100, [] {
        if (SoundOn)
            PlayWAV(107);
    });
}

void frmPreview::Form_Unload()
{
    // A window system that keeps its windows' places to itself has none to store.
    if (!WindowMover::placesKnown())
        return;
    Allgemein::SaveOption("PLeft", QString::number(x() * twipsPerPixel(Qt::Horizontal)));
    Allgemein::SaveOption("PTop", QString::number(y() * twipsPerPixel(Qt::Vertical)));
    Allgemein::SaveOption("Screen", WindowPlace::screenText(screen()));
}

WindowPlace::Surroundings frmPreview::surroundings() const
{
    const LessonOwner &o = owner();
    return o.surroundings ? o.surroundings(this) : WindowPlace::screenOnly(screen());
}

// Left at 8 % of the drawing window's width, and so high above its toolbar panel that the
// designed window fits 1.1 times between them, both from the drawing window's client area; then
// beside the drawing window where there is room, else clear of its title bar and toolbar.
QPoint frmPreview::defaultPlace() const
{
    using namespace WindowPlace;
    const Surroundings around = surroundings();
    if (around.lessonPlace)
        return *around.lessonPlace;
    const qint32 tppX = twipsPerPixel(Qt::Horizontal);
    const qint32 tppY = twipsPerPixel(Qt::Vertical);
    const QPoint twips =
        defaultPositionTwips(around.client.width() * tppX,
                             around.toolbar.top() - around.client.top(), tppY, height() * tppY);
    const QPoint designed = around.client.topLeft() + pixelsFromTwips(twips, screen());
    static constexpr Side kSides[] = {Side::Left, Side::Right, Side::Below, Side::Above};
    return WindowPlace::defaultPlace(windowSize(Allgemein::sizeFlag != 0), designed, kSides,
                                     around);
}

void frmPreview::Form_Activate()
{
    Procedure proc("frmPreview", "Form_Activate");
    bool lower = false;
    proc.step(10, [this] { m_highestLesson = toInt16(StringResource::load(100)); });
    proc.step(20, [&] { lower = Allgemein::lessonNumber > m_highestLesson; });
    if (!lower)
        return;
    proc.step(30, [this] { Allgemein::lessonNumber = m_highestLesson; });
    proc.step(40, [this] { vbeButton_Click(1); });
}

void frmPreview::ResizePreview()
{
    Procedure proc("frmPreview", "ResizePreview");
    const bool large = Allgemein::sizeFlag != 0;
    proc.step(10, [&] { m_picPreview->setOuterSize(previewOuterSize(large)); });
    proc.step(20, [&] {
        m_picPreview->imgGitter()->setGeometry(QRect(QPoint(0, 0), previewOuterSize(large)));
    });
    proc.step(30, [this] { m_picPreview->imgGitter()->setVisible(Allgemein::gridFlag != 0); });
    proc.step(40, [&] {
        // The top left corner stays where the program knows the window to be, kept on the screen.
        QRect window(m_mover->place(), windowSize(large));
        window.moveTopLeft(
            WindowPlace::keptOnScreen(window, owner().window ? owner().window->screen() : nullptr));
        m_mover->setGeometry(window);
    });
}

void frmPreview::Form_Resize()
{
    Procedure proc("frmPreview", "Form_Resize");
    proc.step(10, [this] {
        QImage backdrop = opaquePicture(size(), QColor(ArtColors::kGold));
        // The texture is decoded for each pass rather than kept (1 MB).
        const QImage texture(QStringLiteral(":/art/texture.jpg"));
        if (!texture.isNull()) {
            QPainter p(&backdrop);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(rect(), texture);
        }
        m_backdrop = backdrop;
        update();
    });
    proc.step(20, [this] { showStep(Allgemein::stepNumber); });
    for (BackdropPanel *panel : m_picPanel) {
        proc.step(30, [&] {
            const bool large = Allgemein::sizeFlag != 0;
            panel->move(panelLeft(width(), panel->width()), panelTop(large));
        });
        proc.step(40, [&] { panel->setBackdrop(m_backdrop, panel->pos()); });
    }
}

void frmPreview::Sprache()
{
    using Allgemein::GetLang;
    const QString tips[9] = {
        GetLang(TextId::TipBack), GetLang(TextId::TipChooseLesson), GetLang(TextId::TipForward),
        GetLang(TextId::TipGrid), GetLang(TextId::TipPreviewSize),  GetLang(TextId::TipBack),
        QStringLiteral("OK"),     GetLang(TextId::TipForward),      QStringLiteral("OK")};
    for (int i = 0; i < 9; ++i)
        m_vbeButton[i]->setToolTipText(tips[i]);
    m_filPics->setAccessibleName(
        AccessibleTexts::text(AccessibleTexts::Phrase::SavedPictures, Allgemein::LangIndex));
}

void frmPreview::showStep(int step)
{
    m_picPreview->paintPicture(m_clpPicture.graphicCell(step), m_picPreview->innerSize());
    m_shownStep = step;
    Accessibility::nameChanged(m_picPreview);
}

void frmPreview::loadLesson()
{
    m_clpPicture.setPicture(PictureLoad::loadBitmapResource(100 + Allgemein::lessonNumber));
}

qint32 frmPreview::twipsPerPixel(Qt::Orientation orientation) const
{
    return WindowPlace::twipsPerPixel(screen(), orientation);
}

void frmPreview::Form_MouseDown(QPointF globalPosition, QPointF inWindow, Qt::MouseButton button)
{
    Procedure proc("frmPreview", "Form_MouseDown");
    proc.step(10, [&] { m_mover->press(button, globalPosition, inWindow); });
}

void frmPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        Form_Activate();
    }
}

void frmPreview::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_shownOnce)
        Form_Activate();
}

void frmPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmPreview::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (m_backdrop.isNull())
        p.fillRect(event->rect(), QColor(ArtColors::kGold));
    else
        drawPicturePart(p, event->rect(), m_backdrop, event->rect());
}

void frmPreview::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    Form_MouseDown(event->globalPosition(), event->position(), event->button());
}

void frmPreview::closeEvent(QCloseEvent *event)
{
    // The window is the course itself and nothing would bring it back: a close asked for by
    // the window manager (Alt+F4) is refused. Shutdown unloads it without asking.
    event->ignore();
}
