#pragma once

#include <QString>
#include <functional>

class QWidget;

// What assistive technology (a screen reader, a switch) is told of the program's own controls:
// their interfaces, made by one factory, and names that follow the current language.
namespace Accessibility {

// Registers the factory of the interfaces of the controls the program draws itself; once, before
// the first window is made.
void install();

// Names `widget` by `name`, asked again each time the name is read, so that it follows the
// language. Replaces an earlier name of the widget; ends with the widget.
void nameBy(QWidget *widget, std::function<QString()> name);
// The name given by nameBy, or "" where there is none.
QString givenName(const QWidget *widget);

// Tells assistive technology that the names given by nameBy may read otherwise now (the language
// changed).
void namesChanged();
// Tells it that the name of `widget` may read otherwise now.
void nameChanged(QWidget *widget);

} // namespace Accessibility
