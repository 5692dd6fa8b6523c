// The classic scribble next to the floor: the bare widget, but each mouse move of a drag paints
// its segment into a stored image with a painter of its own and asks for a repaint of the
// segment's rectangle, which Qt then paints from the image. Run: floor_scribble (a window
// "Floor scribble", 800 x 600).
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

class ScribbleWidget final : public QWidget
{
public:
    ScribbleWidget() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (m_image.size() == size())
            return;
        m_image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::white);
    }
    void mousePressEvent(QMouseEvent *event) override { m_last = event->position(); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPointF to = event->position();
        QPainter painter(&m_image);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(m_last, to);
        update(QRectF(m_last, to).normalized().toAlignedRect().adjusted(-2, -2, 2, 2));
        m_last = to;
    }
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.drawImage(event->rect(), m_image, event->rect());
    }

private:
    QImage m_image;
    QPointF m_last;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    ScribbleWidget widget;
    widget.setWindowTitle(QStringLiteral("Floor scribble"));
    widget.resize(800, 600);
    widget.show();
    return app.exec();
}
