#include "controls/windowmover.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowMover::WindowMover(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("windowMover"));
    m_place = window->pos();
    window->installEventFilter(this);
}

WindowMover *WindowMover::of(const QWidget *window)
{
    return window ? window->findChild<WindowMover *>(QStringLiteral("windowMover"),
                                                     Qt::FindDirectChildrenOnly)
                  : nullptr;
}

bool WindowMover::placesKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QRect WindowMover::geometry() const
{
    return QRect(m_place, m_window->size());
}

void WindowMover::placeAt(QPoint place)
{
    m_systemMove = false;
    m_place = place;
    m_window->move(place);
}

void WindowMover::setGeometry(const QRect &geometry)
{
    m_systemMove = false;
    m_place = geometry.topLeft();
    // Position and size in one request, from the place known: a resize alone would send the
    // position the window system last reported with it.
    m_window->setGeometry(geometry);
}

void WindowMover::press(Qt::MouseButton button, QPointF globalPosition, QPointF inWindow)
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    m_pending = true;
    m_ownMove = false;
    m_systemMove = false;
    m_button = button;
    m_pressAt = globalPosition.toPoint();
    m_grab = inWindow.toPoint();
    // The move and the release may reach any of the window's controls: watch them all.
    qApp->installEventFilter(this);
}

void WindowMover::startMove(QPoint at)
{
    m_pending = false;
    // Where the program can place its windows, the window follows the pointer itself: the move
    // then starts from the first movement, ends exactly at the release, and the place is known
    // without waiting for the window manager. Where it cannot (Wayland), the window system
    // moves it; window systems follow a move they start with the left button only.
    QWindow *w = m_window->windowHandle();
    if (!placesKnown() && m_button == Qt::LeftButton && w && w->startSystemMove()) {
        m_systemMove = true;
        qApp->removeEventFilter(this);
        return;
    }
    m_ownMove = true;
    m_window->grabMouse();
    m_place = at - m_grab;
    m_window->move(m_place);
}

void WindowMover::end()
{
    m_pending = false;
    if (m_ownMove) {
        m_ownMove = false;
        m_window->releaseMouse();
    }
    qApp->removeEventFilter(this);
}

bool WindowMover::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
        // Where the window system moved the window for the user.
        if (watched == m_window && (m_systemMove || !m_window->isVisible()))
            m_place = m_window->pos();
        break;
    case QEvent::MouseMove:
        if (m_pending || m_ownMove) {
            const auto *e = static_cast<QMouseEvent *>(event);
            const QPoint at = e->globalPosition().toPoint();
            if (!(e->buttons() & m_button)) {
                end(); // the release went elsewhere
            } else if (m_pending) {
                if ((at - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
                    startMove(at);
            } else {
                m_place = at - m_grab;
                m_window->move(m_place);
            }
            return m_ownMove || watched == m_window;
        }
        break;
    case QEvent::MouseButtonRelease:
        if ((m_pending || m_ownMove) &&
            static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            end();
        break;
    default:
        break;
    }
    return false;
}
