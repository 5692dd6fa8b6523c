#include "app/accessibility.h"

#include <QAccessible>
#include <QHash>
#include <QWidget>

namespace Accessibility {

namespace {

QHash<const QWidget *, std::function<QString()>> &givenNames()
{
    static QHash<const QWidget *, std::function<QString()>> names;
    return names;
}

} // namespace

void nameBy(QWidget *widget, std::function<QString()> name)
{
    if (!givenNames().contains(widget))
        QObject::connect(widget, &QObject::destroyed, [widget] { givenNames().remove(widget); });
    givenNames().insert(widget, std::move(name));
}

QString givenName(const QWidget *widget)
{
    const auto found = givenNames().constFind(widget);
    return found == givenNames().cend() ? QString() : (*found)();
}

bool isNamed(const QWidget *widget)
{
    return givenNames().contains(widget);
}

// As Qt's own controls do, the events go out whether a bridge is there or not: without one Qt
// drops them at once.
void namesChanged()
{
    for (auto it = givenNames().cbegin(); it != givenNames().cend(); ++it)
        nameChanged(const_cast<QWidget *>(it.key()));
}

void nameChanged(QWidget *widget)
{
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    if (auto *parts =
            dynamic_cast<const NamedParts *>(QAccessible::queryAccessibleInterface(widget)))
        parts->partNamesChanged();
}

} // namespace Accessibility
