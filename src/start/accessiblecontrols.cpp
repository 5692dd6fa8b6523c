/*
 * Gives assistive technology a description of the program's own widgets through Qt's accessibility
 * interfaces. install() registers the factory, which Qt asks when it needs an interface for an
 * object; the factory picks a wrapper by the widget's type, or declines and leaves the choice to
 * Qt. The wrappers hold next to no state and read the live widget at each query, so their answers
 * follow its changes. The colour field is the special case: its swatches are no widgets, so its
 * wrapper creates, registers and finally deletes an interface for them itself.
 */
#include "start/accessiblecontrols.h"

#include "app/accessibility.h"
#include "app/accessibletexts.h"
#include "app/allgemein.h"
#include "controls/cpvslider.h"
#include "controls/languageflag.h"
#include "controls/vbebutton.h"
#include "drawing/drawingcanvas.h"
#include "lessons/previewbox.h"
#include "palette/colorfield.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <utility>
#include <vector>

namespace AccessibleControls {

namespace {

// A control of the program: its name given by nameBy, else the one Qt keeps for it.
class ControlAccessible : public QAccessibleWidget
{
public:
    ControlAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override
    {
        // The given name wins; an empty one falls through to Qt's own, so a widget without a given
        // name still answers.
        if (t == QAccessible::Name) {
            const QString given = Accessibility::givenName(widget());
            if (!given.isEmpty())
                return given;
        }
        return QAccessibleWidget::text(t);
    }
};

// A picture the program paints: no parts of its own for assistive technology.
class PictureAccessible final : public ControlAccessible
{
public:
    explicit PictureAccessible(QWidget *widget) : ControlAccessible(widget, QAccessible::Graphic) {}
    // QAccessibleWidget would list the child widgets; these four overrides agree with each other
    // in reporting none.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

// A button: its press is the button's click.
class PressableAccessible : public ControlAccessible
{
public:
    PressableAccessible(QWidget *widget, std::function<void()> press)
        : ControlAccessible(widget, QAccessible::Button), m_press(std::move(press))
    {
    }

    QStringList actionNames() const override
    {
        // The press comes first, ahead of what the base class offers, such as taking the focus.
        return QStringList(pressAction()) + ControlAccessible::actionNames();
    }
    void doAction(const QString &action) override
    {
        // A press on a disabled button goes to the base class and does not reach m_press.
        if (action == pressAction() && widget()->isEnabled())
            m_press();
        else
            ControlAccessible::doAction(action);
    }

private:
    std::function<void()> m_press;
};

// The pen-width slider: its value from Min to Max, which assistive technology may also set.
class SliderAccessible final : public ControlAccessible, public QAccessibleValueInterface
{
public:
    explicit SliderAccessible(cpvSlider *slider) : ControlAccessible(slider, QAccessible::Slider) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast comes before the conversion to void *: the value interface is the second base
        // and lies at another address than the object itself, so a plain `this` would be misread
        // by the caller.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return ControlAccessible::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        // The value as text, from the same source as currentValue(), so that both agree.
        if (t == QAccessible::Value)
            return QString::number(slider()->Value());
        return ControlAccessible::text(t);
    }

    QVariant currentValue() const override { return slider()->Value(); }
    void setCurrentValue(const QVariant &value) override
    {
        // Values from outside are brought into the range: with Min 1 and Max 10, 25 sets 10, and a
        // text that is no number counts as 0 and sets 1.
        slider()->setValue(std::clamp(value.toInt(), slider()->Min(), slider()->Max()));
    }
    QVariant maximumValue() const override { return slider()->Max(); }
    QVariant minimumValue() const override { return slider()->Min(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    // The cast needs no check, as the constructor takes nothing but a cpvSlider.
    cpvSlider *slider() const { return static_cast<cpvSlider *>(widget()); }
};

// One swatch of the palette's field: no widget of its own, a part of the field's picture.
class SwatchAccessible final : public QAccessibleInterface
{
public:
    SwatchAccessible(ColorField *field, int index) : m_field(field), m_index(index) {}

    // The interface can be asked after the field is gone, when m_field has become null, or after
    // the field has fewer swatches. The methods that read a swatch check this first.
    bool isValid() const override { return m_field && m_index < m_field->swatchCount(); }
    // With no QObject behind it, Qt cannot tie this interface to an object's lifetime;
    // ColorFieldAccessible deletes it by its id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        // The handle belongs to the top-level window and is null until that window has a native
        // one.
        return m_field ? m_field->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_field.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return QString();
        // Swatches are counted from 0 here but named from 1. The language is read at each call, so
        // a name follows a change of language.
        return AccessibleTexts::swatchName(m_field->swatchColor(m_index), m_index + 1,
                                           Allgemein::LangIndex);
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = m_field->swatchRect(m_index);
        // Assistive technology expects screen coordinates; moving the corner is enough, as the
        // size stays the same.
        return QRect(m_field->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = true;
        s.selectable = true;
        // The current swatch stays selected when the field loses the focus, but is focused only
        // while the field has it. With swatch 3 current and the focus elsewhere, 3 is selected and
        // no swatch is focused.
        const bool current = m_field->currentSwatch() == m_index;
        s.focused = current && m_field->hasFocus();
        s.selected = current;
        s.invisible = !m_field->isVisible();
        return s;
    }

private:
    QPointer<ColorField> m_field;
    int m_index;
};

// The field of swatches: a list whose items are the swatches.
class ColorFieldAccessible final : public ControlAccessible, public Accessibility::NamedParts
{
public:
    explicit ColorFieldAccessible(ColorField *field) : ControlAccessible(field, QAccessible::List)
    {
    }
    ~ColorFieldAccessible() override
    {
        // The swatches were registered by hand in child(), so they are released by hand; otherwise
        // they would stay registered after the field.
        for (QAccessible::Id id : m_swatches)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return field()->swatchCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Swatches are created on demand and in order, so that position i in m_swatches is swatch
        // i. Asking for child 5 first registers 0 to 5; asking for child 2 afterwards creates
        // nothing and returns the same interface as before.
        while (int(m_swatches.size()) <= index)
            m_swatches.push_back(QAccessible::registerAccessibleInterface(
                new SwatchAccessible(field(), int(m_swatches.size()))));
        return QAccessible::accessibleInterface(m_swatches[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Searches the swatches already handed out and creates none; an interface of another
        // parent gives -1.
        for (std::size_t i = 0; i < m_swatches.size(); ++i)
            if (QAccessible::accessibleInterface(m_swatches[i]) == child)
                return int(i);
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point comes in screen coordinates, while swatchAt works in the field's own; a
        // negative index means that no swatch lies there.
        const int index = field()->swatchAt(field()->mapFromGlobal(QPoint(x, y)));
        return index < 0 ? nullptr : child(index);
    }
    QAccessibleInterface *focusChild() const override
    {
        // child() checks the range, so a current index outside the swatches gives null.
        return field()->hasFocus() ? child(field()->currentSwatch()) : nullptr;
    }
    // Tells of the new names of the swatches assistive technology has met: only those it can
    // have kept.
    void partNamesChanged() const override
    {
        for (QAccessible::Id id : m_swatches) {
            // The event may live on the stack, as updateAccessibility does not take ownership of
            // it.
            QAccessibleEvent event(QAccessible::accessibleInterface(id), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }

private:
    ColorField *field() const { return static_cast<ColorField *>(widget()); }
    // Ids in swatch order, without gaps. Mutable because child() is const in Qt's interface yet
    // fills the list.
    mutable std::vector<QAccessible::Id> m_swatches;
};

// A question or a message: an alert, named by its title, whose text is what a screen reader reads
// out with it, as the box shows it.
class MessageBoxAccessible final : public ControlAccessible
{
public:
    explicit MessageBoxAccessible(QMessageBox *box)
        : ControlAccessible(box, QAccessible::AlertMessage)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // The name still comes from the base class; only the description is replaced.
        if (t == QAccessible::Description)
            return static_cast<QMessageBox *>(widget())->text();
        return ControlAccessible::text(t);
    }
};

QAccessibleInterface *factory(const QString &key, QObject *object)
{
    // Qt asks with the object's class name and then with those of its base classes. Answering for
    // the first alone settles the choice at once, and after a refusal the later rounds are left to
    // Qt's own factories.
    if (!object || !object->isWidgetType() ||
        key != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // The casts also accept derived classes, and the first match wins. Qt deletes the interface
    // when its widget is destroyed, so the captured pointer does not outlive the button.
    if (auto *button = qobject_cast<vbeButton *>(widget))
        return new PressableAccessible(button, [button] { button->click(); });
    if (auto *flag = qobject_cast<LanguageFlag *>(widget))
        return new PressableAccessible(flag, [flag] { flag->click(); });
    if (auto *slider = qobject_cast<cpvSlider *>(widget))
        return new SliderAccessible(slider);
    if (auto *field = qobject_cast<ColorField *>(widget))
        return new ColorFieldAccessible(field);
    if (auto *box = qobject_cast<QMessageBox *>(widget))
        return new MessageBoxAccessible(box);
    // A picture: what lies on it (the grid, the pen mark) is part of it.
    if (qobject_cast<DrawingCanvas *>(widget) || qobject_cast<PreviewBox *>(widget))
        return new PictureAccessible(widget);
    // Windows and labels named by nameBy; a widget Qt gives more (a list) keeps that.
    if (Accessibility::isNamed(widget) && widget->isWindow())
        return new ControlAccessible(widget, QAccessible::Window);
    if (Accessibility::isNamed(widget) && qobject_cast<QLabel *>(widget))
        return new ControlAccessible(widget, QAccessible::StaticText);
    // Null is no failure: Qt goes on to its other factories and the base classes.
    return nullptr;
}

} // namespace

void install()
{
    static bool installed = false;
    // exchange sets the flag and returns its old value, so later calls do nothing.
    if (!std::exchange(installed, true))
        QAccessible::installFactory(factory);
}

} // namespace AccessibleControls
