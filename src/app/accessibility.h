#pragma once

#include <QString>
#include <functional>

class QWidget;

// Names that assistive technology (a screen reader, a switch) is told of the program's own
// controls, following the current language. The interfaces that read them are made by the
// factory that knows the controls (start/accessiblecontrols.h).
namespace Accessibility {

// Names `widget` by `name`, asked again each time the name is read, so that it follows the
// language. Replaces an earlier name of the widget; ends with the widget.
void nameBy(QWidget *widget, std::function<QString()> name);
// The name given by nameBy, or "" where there is none.
QString givenName(const QWidget *widget);
// Whether nameBy gave `widget` a name.
bool isNamed(const QWidget *widget);

// Tells assistive technology that the names given by nameBy may read otherwise now (the language
// changed).
void namesChanged();
// Tells it that the name of `widget` may read otherwise now.
void nameChanged(QWidget *widget);

// An interface with parts that have no widgets of their own (the palette's swatches) and whose
// names are made of the language's words: told with its widget's name.
class NamedParts
{
public:
    virtual void partNamesChanged() const = 0;

protected:
    ~NamedParts() = default;
};

} // namespace Accessibility
