#include "controls/windowmover.h"
#include "drawing/drawlayout.h"
#include "drawing/drawplacement.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <memory>

// A drawing window as the placement sees it: its parts where the layout pass puts them, its
// events handed on as the drawing window hands them.
class PlacedWindow final : public QWidget
{
public:
    PlacedWindow()
    {
        const auto layout = [](QSize client) {
            return computeDrawLayout(client.width(), client.height(), kLogoSize, false, 16);
        };
        placement = std::make_unique<DrawPlacement>(DrawPlacement::Window{
            this, layout,
            [this, layout] {
                const DrawLayout l = layout(size());
                return std::array{l.panel.toRect(), l.frame.toRect(), l.logo.toRect()};
            },
            [this] {
                create();
                return windowHandle();
            }});
    }
    std::unique_ptr<DrawPlacement> placement;

protected:
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange)
            placement->stateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState());
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placement->resized();
        placement->placeChanged();
    }
    void moveEvent(QMoveEvent *event) override
    {
        QWidget::moveEvent(event);
        placement->placeChanged();
    }
};

// Maximised or full screen, a floating window over the canvas moves off it; back as a normal
// window, it returns to where the child left it, whatever states came between.
class TestDrawPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theFloatingWindowComesBackToItsPlace_data()
    {
        QTest::addColumn<QList<Qt::WindowState>>("states");
        QTest::newRow("maximised and back") << QList<Qt::WindowState>{Qt::WindowMaximized};
        QTest::newRow("full screen and back") << QList<Qt::WindowState>{Qt::WindowFullScreen};
        QTest::newRow("maximised, then full screen, and back")
            << QList<Qt::WindowState>{Qt::WindowMaximized, Qt::WindowFullScreen};
        QTest::newRow("full screen, then maximised, and back")
            << QList<Qt::WindowState>{Qt::WindowFullScreen, Qt::WindowMaximized};
        // As a window manager may go from one to the other: by the normal state, at once.
        QTest::newRow("maximised, then full screen by way of the normal window, and back")
            << QList<Qt::WindowState>{Qt::WindowMaximized, Qt::WindowNoState, Qt::WindowFullScreen};
    }
    void theFloatingWindowComesBackToItsPlace()
    {
        QFETCH(QList<Qt::WindowState>, states);
        PlacedWindow draw;
        draw.setGeometry(QRect(QPoint(20, 30), kSmallestClientSize));
        auto *floating = new QWidget(&draw, Qt::Tool | Qt::FramelessWindowHint);
        floating->resize(200, 150);
        auto *mover = new WindowMover(floating);
        draw.show();
        QVERIFY(QTest::qWaitForWindowExposed(&draw));
        draw.placement->showOwned(floating);
        QTRY_VERIFY(floating->isVisible());
        // Clear of the normal window's title bar and toolbar, over the filled window's canvas.
        const QPoint left(480, 300);
        mover->placeAt(left);
        for (Qt::WindowState state : states) {
            draw.setWindowState(state);
            if (state == Qt::WindowNoState)
                continue; // passed through, not settled in
            QTRY_VERIFY(draw.windowState() & state);
            const auto clear = [&] {
                const DrawLayout l =
                    computeDrawLayout(draw.width(), draw.height(), kLogoSize, false, 16);
                const QRect canvas = l.frame.toRect().translated(draw.geometry().topLeft());
                return !mover->geometry().intersects(canvas);
            };
            QTRY_VERIFY(clear());
        }
        draw.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(mover->place(), left);
        QCOMPARE(floating->pos(), left);
    }
};

QTEST_MAIN(TestDrawPlacement)
#include "tst_drawplacement.moc"
