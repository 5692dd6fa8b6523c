#include "drawing/toolbarshortcuts.h"

#include "controls/vbebutton.h"
#include "drawing/drawplacement.h"
#include "drawing/frmdraw.h"

#include <QShortcut>

namespace ToolbarShortcuts {

const std::array<Key, 5> &commandKeys()
{
    static const std::array<Key, 5> keys = {{
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ToolButton::Undo},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ToolButton::Save},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ToolButton::Open},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ToolButton::Print},
        {QKeySequence(Qt::Key_F1), ToolButton::Help},
    }};
    return keys;
}

QKeySequence fullScreenKey()
{
    return QKeySequence(Qt::Key_F11);
}

QKeySequence nextWindowKey()
{
    return QKeySequence(Qt::Key_F6);
}

void install(frmDraw &form)
{
    // A window shortcut of the drawing window also works while a tool window it owns (the lesson
    // or the palette window) is active, and never while a modal dialog or a menu is open.
    for (const Key &key : commandKeys()) {
        auto *shortcut = new QShortcut(key.keys, &form);
        shortcut->setContext(Qt::WindowShortcut);
        // A held key would repeat a command that opens a dialog or a print job.
        shortcut->setAutoRepeat(false);
        const ToolButton which = key.button;
        QObject::connect(shortcut, &QShortcut::activated, &form, [&form, which] {
            if (form.button(which)->isEnabled())
                form.vbeButton_Click(int(which));
        });
    }
    auto *full = new QShortcut(fullScreenKey(), &form);
    full->setContext(Qt::WindowShortcut);
    full->setAutoRepeat(false);
    QObject::connect(full, &QShortcut::activated, &form.placement(),
                     &DrawPlacement::switchFullScreen);
    auto *next = new QShortcut(nextWindowKey(), &form);
    next->setContext(Qt::WindowShortcut);
    QObject::connect(next, &QShortcut::activated, &form.placement(),
                     &DrawPlacement::activateNextWindow);
}

} // namespace ToolbarShortcuts
