#pragma once

#include <QList>
#include <utility>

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
    bool isLoaded() const;

    // Runs the window's own unload step, takes it off the list of loaded windows, hides it and
    // deletes it once control returns to the event loop.
    void unload();

    static QList<Form *> loaded(); // in the order of loading

protected:
    virtual void Form_Load() {}
    virtual void Form_Unload() {}
    // The window is no longer the loaded instance of its kind (unloaded or destroyed).
    virtual void forget() {}

    void runLoad() { Form_Load(); }

private:
    QWidget *m_window;
};

// The one loaded instance of a window kind W, created with its load step at first use. W derives
// from QWidget (or a subclass) and from FormOf<W>, with a private constructor and this class as a
// friend:
//
//     class frmPreview final : public QWidget, public FormOf<frmPreview> { ... };
//     frmPreview::load()->show();
template <typename W> class FormOf : public Form
{
public:
    // Loads the window if it is not loaded (its load step runs then) and returns it.
    static W *load()
    {
        if (!s_instance) {
            W *window = new W;
            s_instance = window;
            window->runLoad();
        }
        return static_cast<W *>(s_instance);
    }
    static W *loadedInstance() { return static_cast<W *>(s_instance); } // nullptr when not loaded

protected:
    explicit FormOf(QWidget *window) : Form(window) {}
    ~FormOf() override { forget(); }
    void forget() override
    {
        if (s_instance == this)
            s_instance = nullptr;
    }

private:
    static inline Form *s_instance = nullptr;
};

// How a window the program shows beside another reaches the one it belongs to, in place of that
// window's insides: the start-up ties set the owner once, before the window is loaded.
template <typename Owner> class OwnedBy
{
public:
    static void setOwner(Owner owner) { link() = std::move(owner); }

protected:
    static Owner &owner() { return link(); }

private:
    static Owner &link()
    {
        static Owner value;
        return value;
    }
};
