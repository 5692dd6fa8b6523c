#pragma once

#include <QImage>
#include <QWidget>

// The toolbar panel of the drawing window: its background is a piece of the window's background
// picture with a raised two-line edge, painted once per layout pass and kept.
class ToolbarPanel final : public QWidget
{
    Q_OBJECT
public:
    explicit ToolbarPanel(QWidget *parent = nullptr);

    // Copies the part of `windowBackground` that starts at `source` into the panel and draws the
    // edge over it; with no picture the panel keeps the window's back colour.
    void decorate(const QImage &windowBackground, QPoint source);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
