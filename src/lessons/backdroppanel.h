#pragma once

#include <QImage>
#include <QWidget>

// A button panel of the lesson window. It shows the piece of the window's background that lies
// under it, copied once per layout, so that the panel looks transparent.
class BackdropPanel final : public QWidget
{
    Q_OBJECT
public:
    explicit BackdropPanel(QWidget *parent = nullptr);

    // Copies the part of `windowBackground` under the panel, which starts at `source`, 1:1.
    void setBackdrop(const QImage &windowBackground, QPoint source);
    const QImage &backdrop() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
