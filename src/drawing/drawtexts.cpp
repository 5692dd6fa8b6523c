// The drawing window's texts in the current language, its logo, and the language flags.
#include "drawing/frmdraw.h"

#include "app/accessibility.h"
#include "app/accessibletexts.h"
#include "app/allgemein.h"
#include "app/config.h"
#include "app/getlang.h"
#include "app/langtable.h"
#include "app/playwav.h"
#include "base/procedure.h"
#include "controls/vbebutton.h"
#include "drawing/drawingcanvas.h"
#include "drawing/helpmenu.h"
#include "drawing/peninput.h"
#include "lessons/frmpreview.h"

#include <QAction>
#include <QLabel>

namespace {

// The tooltip of each toolbar button, in button order.
constexpr qint16 kButtonTips[kToolButtonCount] = {
    TextId::TipClear, TextId::TipUndo,  TextId::TipOpen, TextId::SaveTitle, TextId::TipPalette,
    TextId::TipPrint, TextId::TipSound, TextId::TipHelp, TextId::TipWeb,    TextId::TipEnd};

} // namespace

void frmDraw::Sprache()
{
    Procedure proc("frmDraw", "Sprache");
    for (int i = 0; i < kToolButtonCount; ++i)
        proc.step(10, [&] { m_vbeButton[i]->setToolTipText(Allgemein::GetLang(kButtonTips[i])); });
    proc.step(20, [&] { m_mnuHelp->setTitle(Allgemein::GetLang(TextId::TipHelp)); });
    proc.step(21, [&] { m_mnuHelp->mnuHilfe()->setText(Allgemein::GetLang(TextId::MenuHelp)); });
    proc.step(22, [&] { m_mnuHelp->mnuUeber()->setText(Allgemein::GetLang(TextId::MenuAbout)); });
    proc.step(30, [&] { switchOtherWindowsTexts(); });
    proc.step(40, [&] {
        const bool german = Allgemein::LangIndex == 0;
        m_imgLogo[0]->setVisible(german);
        m_imgLogo[1]->setVisible(!german);
    });
    proc.step(50, [&] {
        // How the keyboard pen is used, read with the canvas's name.
        m_picBild->setAccessibleDescription(
            m_pen->mode() == PenMode::Keys
                ? AccessibleTexts::text(AccessibleTexts::Phrase::CanvasKeys, Allgemein::LangIndex)
                : QString());
    });
    proc.step(60, [&] { Accessibility::namesChanged(); });
}

// The lesson window's tooltips change with this window's texts; the lesson window loads here if
// it is not loaded yet.
void frmDraw::switchOtherWindowsTexts()
{
    frmPreview::load()->Sprache();
}

void frmDraw::imgLang_Click(int index)
{
    Procedure proc("frmDraw", "imgLang_Click");
    proc.step(10, [] {
        if (Allgemein::SoundOn)
            Allgemein::PlayWAV(101);
    });
    Allgemein::chooseLanguage(proc, index, 30, [this] { Sprache(); });
}

void frmDraw::Form_Activate()
{
    // An error dialog that Sprache opens hands the activation back while Sprache still runs.
    if (m_inSprache)
        return;
    m_inSprache = true;
    Sprache();
    m_inSprache = false;
}
