#pragma once

#include "app/langtable.h"
#include "base/forms.h"

#include <QDialog>
#include <QString>
#include <array>

class LanguageFlag;
class QLabel;
class QPushButton;
class QTimer;

// The start and about window. At start-up it greets the user with the start picture, the title
// and version and the six language flags, and after 2.5 seconds closes itself and shows the
// drawing window; later, from the help menu, it is the about window: modal, without flags, with
// an OK button. Each showing loads the window afresh and each closing unloads it.
class frmInfo final : public QDialog, public FormOf<frmInfo>
{
    Q_OBJECT
public:
    // The start role: shown without waiting; the about role: modal over `owner` until OK.
    static void showStart();
    static void showAbout(QWidget *owner);

    void Sprache();
    void imgLang_Click(int index);
    void cmdOK_Click();
    void Timer1_Timer();
    void lblHomepage_Click();
    void lblHomepage_MouseDown();
    void lblHomepage_MouseUp();

    // The version line: major, "." minor with two digits, "." revision with four ("5.01.0012").
    static QString versionLine(int major, int minor, int revision);
    // The title: text 100, two blanks, the edition mark, CR LF, the version line.
    static QString titleCaption(const QString &title, const QString &edition,
                                const QString &version);

    void reject() override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FormOf<frmInfo>;
    frmInfo();
    void Form_Load() override;
    void Form_Activate();
    void setLinkColor(const QColor &color);

    QLabel *m_image2 = nullptr;
    QLabel *m_label0 = nullptr;
    QLabel *m_lblHomepage = nullptr;
    QWidget *m_flagBoard = nullptr;                            // behind the flags, shown with them
    std::array<LanguageFlag *, LangTable::kSlots> m_imgLang{}; // by language index
    QPushButton *m_cmdOK = nullptr;
    QTimer *m_timer1 = nullptr;
};
