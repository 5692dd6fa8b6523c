#pragma once

#include <QImage>
#include <QWidget>

// The palette's field of colour swatches (picCol): the palette picture inside a 2-pixel sunken
// border. A press of any button is reported with its place; moves and releases go on to the
// window, which moves with the pointer. The arrow keys go from swatch to swatch, picking each.
class ColorField final : public QWidget
{
    Q_OBJECT
public:
    explicit ColorField(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    // The pixel of the field at `at` as it is shown, border included.
    QColor colorAt(QPoint at) const;
    // Where the palette picture lies, inside the border: only there is a colour picked.
    QRect pictureArea() const;

    // The swatches, 19 columns by 6 rows, numbered row by row from the top left.
    static constexpr int kColumns = 19;
    static constexpr int kRows = 6;
    int swatchCount() const { return m_picture.isNull() ? 0 : kColumns * kRows; }
    QRect swatchRect(int index) const;
    QColor swatchColor(int index) const { return colorAt(swatchRect(index).center()); }
    int swatchAt(QPoint at) const; // -1 outside the swatches
    // The swatch the keyboard is on.
    int currentSwatch() const { return m_current; }

Q_SIGNALS:
    void pressed(Qt::MouseButton button, QPoint at, QPointF globalPosition);
    // A swatch picked with the keyboard, by a point inside it.
    void keyPicked(QPoint at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void render();
    void goTo(int index);

    QImage m_picture;
    QImage m_surface;
    int m_current = 0;
};
