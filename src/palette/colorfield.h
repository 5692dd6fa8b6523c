#pragma once

#include <QImage>
#include <QWidget>

// The palette's field of colour swatches (picCol): the palette picture inside a 2-pixel sunken
// border. A press of any button is reported with its place; moves and releases go on to the
// window, which moves with the pointer.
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

Q_SIGNALS:
    void pressed(Qt::MouseButton button, QPoint at, QPointF globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void render();

    QImage m_picture;
    QImage m_surface;
};
