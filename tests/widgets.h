#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The control of type T named `name` among the children of `parent` (any depth), as the tests
// reach the windows' controls. A control that is not there ends the test with its name: a
// renamed or missing control shows at once instead of as a crash later.
template <class T> T *child(const QObject *parent, const QString &name)
{
    T *found = parent ? parent->findChild<T *>(name) : nullptr;
    if (!found)
        qFatal("no %s named \"%s\" in %s", T::staticMetaObject.className(), qPrintable(name),
               parent ? qPrintable(parent->objectName()) : "no window");
    return found;
}

template <class T> T *child(const QObject *parent, const char *name)
{
    return child<T>(parent, QString::fromLatin1(name));
}
