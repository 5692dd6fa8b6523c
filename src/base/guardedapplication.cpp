#include "base/guardedapplication.h"

#include "base/procedure.h"

#include <QMetaEnum>
#include <QThread>
#include <QWidget>

namespace {

// The class of the window an object lies in, or its own where it lies in none.
const QMetaObject *windowClass(QObject *object)
{
    for (QObject *o = object; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<QWidget *>(o)->window()->metaObject();
    return object->metaObject();
}

QString eventName(QEvent::Type type)
{
    const char *key = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    return key ? QString::fromLatin1(key) : QString::number(int(type));
}

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Only the interface thread shows the error dialog; the program's other threads trap their
    // own failures.
    if (!receiver || QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    // Taken before the delivery: the receiver may be gone when a failure is reported. One
    // reference is all each function holds, so that neither allocates.
    struct Delivery
    {
        QObject *receiver;
        QEvent *event;
        const QMetaObject *window;
        const QMetaObject *kind;
        QEvent::Type type;
        bool handled = false;
    } d{receiver, event, windowClass(receiver), receiver->metaObject(), event->type()};
    Procedure::guard([this, &d] { d.handled = QApplication::notify(d.receiver, d.event); },
                     [&d] {
                         return std::pair(QString::fromLatin1(d.window->className()),
                                          QString::fromLatin1(d.kind->className()) +
                                              QLatin1Char('_') + eventName(d.type));
                     });
    return d.handled;
}
