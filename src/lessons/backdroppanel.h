#pragma once

#include <QPixmap>
#include <QWidget>

// A button panel of the lesson window. It shows the piece of the window's background that lies
// under it, copied once per layout, so that the panel looks transparent.
class BackdropPanel final : public QWidget
{
    Q_OBJECT
public:
    explicit BackdropPanel(QWidget *parent = nullptr);

    // Copies the part of `windowBackground` under the panel, which starts at `source`, 1:1.
    void setBackdrop(const QPixmap &windowBackground, QPoint source);
    const QPixmap &backdrop() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
};
