/*
 * Limits printing by a count and a pause after each print, and asks for a PIN. The counter and the
 * running timer together decide whether printing is allowed; a print updates both, and the timer's
 * end reports the state again.
 */
#include "drawing/classroomrules.h"

#include "app/allgemein.h"
#include "app/endpin.h"
#include "app/getlang.h"
#include "app/langtable.h"
#include "app/systemsettings.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace ClassroomRules {

PrintAllowance::PrintAllowance(int prints, int pauseSeconds, QObject *parent)
    : QObject(parent), m_left(prints)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseSeconds * 1000);
    connect(&m_pause, &QTimer::timeout, this, [this] { Q_EMIT allowedChanged(allowed()); });
}

bool PrintAllowance::allowed() const
{
    return m_left != 0 && !m_pause.isActive();
}

void PrintAllowance::printed()
{
    // A negative count is not lowered and so never reaches 0, which makes it unlimited.
    if (m_left > 0)
        --m_left;
    // Started before the signal below, so that the signal already carries false during a pause.
    if (m_pause.interval() > 0)
        m_pause.start();
    Q_EMIT allowedChanged(allowed());
}

bool askEndPin(QWidget *owner)
{
    const QString stored = SystemSettings::classroom().endPin;
    if (stored.isEmpty()) {
        QApplication::beep();
        return false;
    }
    QInputDialog box(owner);
    box.setObjectName(QStringLiteral("pinBox"));
    box.setInputMode(QInputDialog::TextInput);
    box.setTextEchoMode(QLineEdit::Password);
    box.setWindowTitle(Allgemein::GetLang(TextId::Title));
    box.setLabelText(QStringLiteral("PIN"));
    // Cancelling is refused silently; a wrong PIN also beeps.
    if (box.exec() != QDialog::Accepted)
        return false;
    if (EndPin::pinMatches(box.textValue(), stored))
        return true;
    QApplication::beep();
    return false;
}

} // namespace ClassroomRules
