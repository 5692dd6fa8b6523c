#include "lessons/frmpreview.h"

#include "app/allgemein.h"
#include "app/config.h"
#include "app/conversions.h"
#include "app/getlang.h"
#include "app/langtable.h"
#include "app/playwav.h"
#include "base/artcolors.h"
#include "base/procedure.h"
#include "base/stringresource.h"
#include "controls/vbebutton.h"
#include "lessons/backdroppanel.h"
#include "lessons/filelistbox.h"
#include "lessons/lessonlayout.h"
#include "lessons/pictureload.h"
#include "lessons/previewbox.h"
#include "platform/programfolders.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

using namespace LessonLayout;

namespace {

QString &picturesFolderOverride()
{
    static QString folder;
    return folder;
}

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

LessonOwner &frmPreview::owner()
{
    static LessonOwner link;
    return link;
}

void frmPreview::setOwner(LessonOwner link)
{
    owner() = std::move(link);
}

QString frmPreview::picturesFolder()
{
    const QString &folder = picturesFolderOverride();
    return folder.isEmpty() ? ProgramFolders::picturesFolder() : folder;
}

void frmPreview::setPicturesFolder(const QString &folder)
{
    picturesFolderOverride() = folder;
}

frmPreview::frmPreview() : QWidget(owner().window, Qt::Tool | Qt::FramelessWindowHint), FormOf(this)
{
    setObjectName(QStringLiteral("frmPreview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(435, 426);
    m_imgBG.load(QStringLiteral(":/art/texture.jpg"));
    m_picPreview = new PreviewBox(this);
    m_picPreview->move(kPreviewPlace);
    m_picPreview->setOuterSize(previewOuterSize(true));
    buildPanels();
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
    connect(m_filPics, &FileListBox::currentRowChanged, this, [this](int row) {
        if (row >= 0)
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
        // A shared copy makes the user's pictures folder at the first save.
        m_filPics->setMissingIsEmpty(ProgramFolders::isShared());
        m_filPics->setPath(picturesFolder());
    });
    proc.step(30, [this] { loadLesson(); });
    proc.step(40, [&] {
        const LessonOwner &o = owner();
        const double ownerWidth = o.window ? o.window->frameGeometry().width() : 0;
        const double toolbarTop = o.toolbarTop ? o.toolbarTop() : 0;
        fallback = defaultPositionTwips(ownerWidth * twipsPerPixel(), toolbarTop, twipsPerPixel(),
                                        height() * twipsPerPixel());
    });
    proc.step(50, [&] { left = toInt32(GetOption("PLeft", QString::number(fallback.x()))); });
    proc.step(60, [&] { top = toInt32(GetOption("PTop", QString::number(fallback.y()))); });
    proc.step(70, [&] {
        move(int(roundHalfEven(left / twipsPerPixel())), int(roundHalfEven(top / twipsPerPixel())));
    });
    proc.step(80, [this] { ResizePreview(); });
    proc.step(90, [this] { m_picPanel[0]->show(); });
    proc.step(100, [] {
        if (SoundOn)
            PlayWAV(107);
    });
}

void frmPreview::Form_Unload()
{
    Allgemein::SaveOption("PLeft", QString::number(roundHalfEven(x() * twipsPerPixel())));
    Allgemein::SaveOption("PTop", QString::number(roundHalfEven(y() * twipsPerPixel())));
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
        resize(windowSize(large));
        keepOnScreen();
    });
}

void frmPreview::Form_Resize()
{
    Procedure proc("frmPreview", "Form_Resize");
    proc.step(10, [this] {
        QPixmap backdrop(size());
        backdrop.fill(QColor(ArtColors::kGold));
        if (!m_imgBG.isNull()) {
            QPainter p(&backdrop);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(rect(), m_imgBG);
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
}

void frmPreview::showStep(int step)
{
    m_picPreview->paintPicture(m_clpPicture.graphicCell(step), m_picPreview->innerSize());
}

void frmPreview::loadLesson()
{
    m_clpPicture.setPicture(PictureLoad::loadBitmapResource(100 + Allgemein::lessonNumber));
}

double frmPreview::twipsPerPixel() const
{
    const QScreen *s = screen();
    return s && s->logicalDotsPerInchY() > 0 ? 1440.0 / s->logicalDotsPerInchY() : 15.0;
}

void frmPreview::keepOnScreen()
{
    const QRect here(pos(), size());
    QScreen *s = QGuiApplication::screenAt(here.center());
    if (!s && owner().window)
        s = owner().window->screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (s)
        move(keepInside(here, s->availableGeometry()));
}

void frmPreview::Form_MouseDown(QPointF globalPosition, Qt::MouseButton button)
{
    Procedure proc("frmPreview", "Form_MouseDown");
    proc.step(10, [&] {
        // The move starts once the mouse moves with the button held: a window manager asked on
        // the press of a quick click may miss the release and go on moving the window.
        m_pressPending = true;
        m_pressButton = button;
        m_pressAt = globalPosition.toPoint();
    });
}

void frmPreview::startMove()
{
    m_pressPending = false;
    // Window managers follow a move they start with the left button only.
    if (m_pressButton == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove())
        return;
    // Otherwise the window follows the mouse itself until the release.
    m_ownMove = true;
    // The press's own place in the window: the window's position as last reported can still be
    // the one before the window manager placed it.
    m_moveOffset = m_pressInWindow ? *m_pressInWindow : m_pressAt - pos();
    grabMouse();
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
        p.drawPixmap(event->rect(), m_backdrop, event->rect());
}

void frmPreview::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressInWindow = event->position().toPoint();
    Form_MouseDown(event->globalPosition(), event->button());
}

void frmPreview::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->globalPosition().toPoint();
    if (m_pressPending && (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
        startMove();
    if (m_ownMove)
        move(at - m_moveOffset);
}

void frmPreview::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton)
        return;
    m_pressPending = false;
    if (!m_ownMove)
        return;
    m_ownMove = false;
    releaseMouse();
}
