#pragma once

#include <QImage>
#include <QWidget>

// The lesson preview: a white picture area inside a two-pixel sunken border. What is painted
// into the area stays until it is painted over; the grid overlay lies on top of it.
class PreviewBox final : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewBox(QWidget *parent = nullptr);

    // Sets the outer size, border included.
    void setOuterSize(QSize size);
    QSize innerSize() const;

    // Paints `picture` stretched to `size` with its top left at the inner area's (0, 0); what
    // reaches past the inner area is cut off.
    void paintPicture(const QImage &picture, QSize size);
    // The inner area as it is shown, without the grid.
    const QImage &image() const { return m_image; }

    QWidget *imgGitter() const { return m_imgGitter; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QWidget *m_area;
    QWidget *m_imgGitter;
    QImage m_image;
};
