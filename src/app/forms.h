#pragma once

#include <QList>

class QWidget;

// A loaded window of the program. Windows register in the order they are loaded, so that shutdown
// can unload them from the most recently loaded to the first.
class Form
{
public:
    explicit Form(QWidget *window);
    virtual ~Form();
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    QWidget *window() const { return m_window; }

    // Runs the window's own unload step, takes it off the list of loaded windows, hides it and
    // deletes it once control returns to the event loop.
    void unload();

    static QList<Form *> loaded();

protected:
    virtual void Form_Unload() {}

private:
    QWidget *m_window;
};
