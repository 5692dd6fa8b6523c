#pragma once

#include "base/artcolors.h"

#include <QAbstractButton>
#include <QColor>

// The program's image button: a golden face with a single symbol as its caption, raised when
// idle, lighter under the pointer, sunken while pressed, greyed when disabled. Buttons of one
// window form an array; Click carries the button's index.
class vbeButton final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit vbeButton(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }

    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor &color);
    // The tooltip is also the button's accessible name: a screen reader names the symbol by it.
    // It comes from a language file, so it is shown as plain text, never read as markup.
    void setToolTipText(const QString &text)
    {
        setToolTip(text.isEmpty() ? QString()
                                  : QStringLiteral("<p style=\"white-space:pre\">") +
                                        text.toHtmlEscaped() + QStringLiteral("</p>"));
        setAccessibleName(text);
    }
    QString ToolTipText() const { return accessibleName(); }

    static QColor faceColor() { return QColor(ArtColors::kGold); }
    // The greyed face and caption of a disabled button.
    static QColor disabledFaceColor() { return QColor(206, 201, 190); }
    static QColor disabledCaptionColor() { return QColor(140, 135, 126); }
    // The symbol font of the captions, and the heavy sans of the help button's "?".
    static QFont symbolFont();
    static QFont heavyFont();

    QSize sizeHint() const override { return QSize(49, 33); }

Q_SIGNALS:
    void Click(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_index;
    QColor m_foreColor = Qt::black;
    bool m_hover = false;
};
