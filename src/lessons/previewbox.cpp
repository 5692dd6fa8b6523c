#include "lessons/previewbox.h"

#include "base/sharpscale.h"
#include "controls/drawedge.h"
#include "controls/focusmark.h"
#include "lessons/lessonlayout.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// The inner area: paints the kept image and nothing else.
class PreviewArea final : public QWidget
{
public:
    PreviewArea(const QImage &image, QWidget *parent) : QWidget(parent), m_image(image)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        const QRectF r(event->rect());
        const qreal dpr = m_image.devicePixelRatio();
        p.drawImage(r, m_image, QRectF(r.topLeft() * dpr, r.size() * dpr));
    }

private:
    const QImage &m_image;
};

// The grid over the inner area, stretched to the overlay's size. The picture is kept as its file
// holds it, 8-bit indexed (0.1 MB), and stretched at each paint, which is rare: a label showing
// it kept it as 32-bit pixels, and copies of its own to stretch it from.
class GridOverlay final : public QWidget
{
public:
    explicit GridOverlay(QWidget *parent)
        : QWidget(parent), m_grid(QStringLiteral(":/art/grid.gif"))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_grid.isNull() || size().isEmpty())
            return;
        const qreal dpr = devicePixelRatioF();
        QImage stretched =
            m_grid.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                .scaled(size() * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        stretched.setDevicePixelRatio(dpr);
        QPainter p(this);
        p.drawImage(rect(), stretched);
    }

private:
    QImage m_grid;
};

constexpr int kBorder = LessonLayout::kPreviewBorder;

} // namespace

PreviewBox::PreviewBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picPreview"));
    m_area = new PreviewArea(m_image, this);
    m_area->move(kBorder, kBorder);
    m_imgGitter = new GridOverlay(m_area);
    m_imgGitter->setObjectName(QStringLiteral("imgGitter"));
    m_imgGitter->hide();
    // Reached with Tab, so that a screen reader reads which lesson and step it shows.
    setFocusPolicy(Qt::TabFocus);
}

void PreviewBox::focusInEvent(QFocusEvent *event)
{
    FocusMark::focusIn(event);
    QWidget::focusInEvent(event);
    update();
}

void PreviewBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void PreviewBox::setOuterSize(QSize size)
{
    resize(size);
    const QSize inner = innerSize();
    m_area->resize(inner);
    // Kept at the screen's own pixels, so that a scaled screen shows the step pictures sharp.
    const qreal dpr = devicePixelRatioF();
    if (m_image.size() != inner * dpr || m_image.devicePixelRatio() != dpr) {
        QImage image(inner * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::white);
        m_image = image;
    }
    m_area->update();
}

QSize PreviewBox::innerSize() const
{
    return (size() - QSize(2 * kBorder, 2 * kBorder)).expandedTo(QSize(0, 0));
}

void PreviewBox::paintPicture(const QImage &picture, QSize size)
{
    QPainter p(&m_image);
    p.setRenderHint(
        QPainter::SmoothPixmapTransform,
        !scalesByWholeNumbers(QSizeF(size) * m_image.devicePixelRatio(), picture.size()));
    p.drawImage(QRect(QPoint(0, 0), size), picture);
    p.end();
    m_area->update();
}

void PreviewBox::paintEvent(QPaintEvent *)
{
    // A sunken edge: dark above and left, light below and right, two lines of each.
    static const QPalette kEdge = edgeColors(QColor(255, 255, 255), QColor(212, 208, 200),
                                             QColor(128, 128, 128), QColor(64, 64, 64));
    QPainter p(this);
    DrawEdge(p, rect(), Edge::EDGE_SUNKEN, Edge::BF_RECT, kEdge);
    if (FocusMark::shown(this)) {
        p.setPen(QPen(Qt::black, 2, Qt::DotLine));
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}
