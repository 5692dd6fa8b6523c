#pragma once

#include <QLabel>

// One of the language flags (imgLang): the country's flag, 32 x 20 pixels, with the language's
// own name as its tooltip in every language. Its index is the language index it chooses; a click
// with the left button raises Click with that index.
class LanguageFlag final : public QLabel
{
    Q_OBJECT
public:
    // `picture` is the flag's resource, `name` the language's own name.
    LanguageFlag(int index, const QString &name, const QString &picture, QWidget *parent = nullptr);

    int index() const { return m_index; }

    // The flag's click, from the keyboard or assistive technology.
    void click() { Q_EMIT Click(m_index); }

Q_SIGNALS:
    void Click(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    bool m_pressed = false;
};
