/*
 * Keeps the loaded windows in load order: construction adds one, unloading or destruction removes
 * it, and a second unload does nothing.
 */
#include "base/forms.h"

#include <QWidget>

namespace {
QList<Form *> &registry()
{
    static QList<Form *> forms;
    return forms;
}
} // namespace

Form::Form(QWidget *window) : m_window(window)
{
    registry().append(this);
}

Form::~Form()
{
    registry().removeOne(this);
}

bool Form::isLoaded() const
{
    return registry().contains(this);
}

void Form::unload()
{
    if (!isLoaded())
        return;
    Form_Unload();
    registry().removeOne(this);
    forget();
    m_window->hide();
    m_window->deleteLater();
}

QList<Form *> Form::loaded()
{
    // Returns a copy, so a caller can unload windows while walking it.
    return registry();
}
