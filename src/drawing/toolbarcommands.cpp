#include "drawing/toolbarcommands.h"

#include "app/allgemein.h"
#include "app/getlang.h"
#include "app/langtable.h"
#include "app/playwav.h"
#include "app/systemsettings.h"
#include "base/artcolors.h"
#include "base/maker.h"
#include "base/procedure.h"
#include "controls/vbebutton.h"
#include "drawing/classroomrules.h"
#include "drawing/drawingcanvas.h"
#include "drawing/helpmenu.h"
#include "drawing/recoverycopy.h"
#include "drawing/savedrawing.h"
#include "drawing/toolbutton.h"
#include "lessons/frmpreview.h"
#include "platform/desktop.h"
#include "platform/outsidefile.h"
#include "platform/programfolders.h"
#include "print/printpage.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

// The dialogs' buttons speak the program's language, like the texts above them; without a
// language, Qt's own words.
const LangTable::DialogWords *buttonWords()
{
    const LangTable::Language *language = LangTable::find(Allgemein::LangIndex);
    return language ? &language->words : nullptr;
}

void nameYesNo(QMessageBox &box)
{
    if (const LangTable::DialogWords *words = buttonWords()) {
        box.button(QMessageBox::Yes)->setText(QString::fromUtf8(words->yes));
        box.button(QMessageBox::No)->setText(QString::fromUtf8(words->no));
    }
}

} // namespace

ToolbarCommands::ToolbarCommands(ToolbarOwner owner) : m_owner(std::move(owner)) {}

void ToolbarCommands::applyClassroom()
{
    const SystemSettings::Classroom &rules = SystemSettings::classroom();
    m_owner.toolButton(ToolButton::Web)->setEnabled(!rules.noWeb);
    m_prints = new ClassroomRules::PrintAllowance(rules.prints, rules.printPause, m_owner.window);
    vbeButton *print = m_owner.toolButton(ToolButton::Print);
    print->setEnabled(m_prints->allowed());
    QObject::connect(m_prints, &ClassroomRules::PrintAllowance::allowedChanged, print,
                     &vbeButton::setEnabled);
}

void ToolbarCommands::vbeButton_Click(int index)
{
    Procedure proc("frmDraw", "vbeButton_Click");
    proc.step(10, [] {
        if (Allgemein::SoundOn)
            Allgemein::PlayWAV(101);
    });
    switch (ToolButton(index)) {
    case ToolButton::Clear:
        clearCanvas(proc);
        break;
    case ToolButton::Undo:
        undo(proc);
        break;
    case ToolButton::Open:
        openDrawing(proc);
        break;
    case ToolButton::Save:
        saveDrawing(proc);
        break;
    case ToolButton::Palette:
        showPalette(proc);
        break;
    case ToolButton::Print:
        printDrawing(proc);
        break;
    case ToolButton::Sound:
        switchSound(proc);
        break;
    case ToolButton::Help:
        showHelpMenu(proc);
        break;
    case ToolButton::Web:
        openWebPage(proc);
        break;
    case ToolButton::End:
        endProgram(proc);
        break;
    }
}

void ToolbarCommands::clearCanvas(Procedure &proc)
{
    proc.step(100, [] {
        if (Allgemein::SoundOn)
            Allgemein::PlayWAV(107);
    });
    // The undo snapshot stays, but a clear cannot be undone: the canvas says so, and the undo
    // button follows.
    proc.step(120, [this] { m_owner.canvas->clear(); });
}

void ToolbarCommands::undo(Procedure &proc)
{
    // One level: the undo button follows the canvas, which can undo no further.
    proc.step(200, [this] { m_owner.canvas->undo(); });
}

void ToolbarCommands::saveDrawing(Procedure &proc)
{
    // Asked at each save, once, so that every step of it names the same folder.
    const QString folder = ProgramFolders::picturesFolder();
    QString name;
    bool go = true;
    proc.step(300, [&] { name = askName(); });
    proc.step(310, [&] {
        if (name.isEmpty()) {
            Allgemein::currentPicturePath.clear();
            go = false;
        }
    });
    proc.step(320, [&] {
        if (!go)
            return;
        // A name the user typed never decides where a file goes outside the pictures folder;
        // a refused name is not kept either.
        if (!SaveDrawing::isSafePictureName(name)) {
            go = false;
            Allgemein::currentPicturePath.clear();
            throw Failure::badFileName();
        }
        name = SaveDrawing::withBmpExtension(name);
        Allgemein::currentPicturePath = name;
    });
    proc.step(330, [&] {
        // A link of that name is never written through, so there is nothing to ask about: the
        // write below reports it.
        const QString path = QDir(folder).filePath(name);
        if (go && SystemSettings::classroom().newName) {
            // A classroom never replaces a drawing: the save takes the next free name.
            const QString free = SaveDrawing::freeName(folder, name);
            if (free.isEmpty()) {
                go = false;
                throw Failure::badFileName();
            }
            name = free;
            Allgemein::currentPicturePath = name;
        } else if (go && !OutsideFile::isSymbolicLink(path) && QFileInfo::exists(path)) {
            go = askReplace();
        }
    });
    proc.step(335, [&] {
        if (go)
            ProgramFolders::makeBeforeWriting(folder);
    });
    proc.step(340, [&] {
        // A school's folder is checked again here, where another user might have put one of
        // theirs in its way since the start.
        if (go && ProgramFolders::picturesFolderChosen() &&
            !ProgramFolders::isUsersOwnOrMissing(folder))
            throw Failure::permissionDenied();
        if (go)
            SaveDrawing::writeBitmap(m_owner.canvas->image(), folder, name);
    });
}

QString ToolbarCommands::askName()
{
    QInputDialog box(m_owner.window);
    box.setObjectName(QStringLiteral("nameBox"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(Allgemein::GetLang(TextId::SaveTitle));
    // The prompt comes from a language file: its label shows it as plain text.
    box.setLabelText(QString());
    if (auto *label = box.findChild<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    box.setLabelText(Allgemein::GetLang(TextId::SavePrompt));
    box.setTextValue(QString());
    if (const LangTable::DialogWords *words = buttonWords()) {
        box.setOkButtonText(QString::fromUtf8(words->ok));
        box.setCancelButtonText(QString::fromUtf8(words->cancel));
    }
    // Room for a long name; a box of fixed size, as a question is.
    if (auto *edit = box.findChild<QLineEdit *>())
        edit->setMinimumWidth(320);
    box.layout()->setSizeConstraint(QLayout::SetFixedSize);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

bool ToolbarCommands::askReplace()
{
    QMessageBox box(QMessageBox::Question, Allgemein::GetLang(TextId::SavePrompt), QString(),
                    QMessageBox::Yes | QMessageBox::No, m_owner.window);
    box.setTextFormat(Qt::PlainText);
    box.setText(Allgemein::GetLang(TextId::ReplaceLine1) + QLatin1Char('\n') +
                Allgemein::GetLang(TextId::ReplaceLine2));
    box.setObjectName(QStringLiteral("replaceQuestion"));
    nameYesNo(box);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void ToolbarCommands::printDrawing(Procedure &proc)
{
    if (m_prints && !m_prints->allowed())
        return;
    const Drucker::Margins margins = m_owner.measuredMargins();
    Drucker::PrintPage page(m_owner.notice->font().family());
    proc.step(500, [&] { page.takeDefaultPrinter(); });
    proc.step(510, [&] { page.adjustSettings(); });
    proc.step(520, [&] { page.drawPicture(m_owner.canvas->image(), margins); });
    proc.step(530, [&] { page.setFooterPosition(margins); });
    proc.step(540, [&] { page.setFooterFont(); });
    proc.step(550, [&] { page.printFooter(m_owner.notice->text()); });
    proc.step(560, [&] {
        page.endDocument();
        if (m_prints)
            m_prints->printed();
    });
}

void ToolbarCommands::switchSound(Procedure &proc)
{
    proc.step(600, [] { Allgemein::SoundOn = VbBool(~Allgemein::SoundOn); });
    proc.step(610, [this] {
        m_owner.toolButton(ToolButton::Sound)
            ->setForeColor(QColor(Allgemein::SoundOn ? ArtColors::kBlack : ArtColors::kRed));
    });
}

void ToolbarCommands::showHelpMenu(Procedure &proc)
{
    proc.step(700, [this] { m_owner.helpMenu->popup(QCursor::pos()); });
}

void ToolbarCommands::openDrawing(Procedure &proc)
{
    // The lesson window's file panel takes the place of whichever panel it shows, in front.
    proc.step(250, [this] { m_owner.showAbove(frmPreview::load()); });
    proc.step(260, [] { frmPreview::load()->showFilePanel(); });
}

void ToolbarCommands::showPalette(Procedure &proc)
{
    proc.step(400, [this] {
        if (m_owner.showPaletteWindow)
            m_owner.showPaletteWindow();
    });
    proc.step(410, [] { Allgemein::PaletteShown = kTrue; });
}

void ToolbarCommands::openWebPage(Procedure &proc)
{
    // Whether a browser opened the page is not known and not reported.
    proc.step(800, [] { Desktop::openUrl(QUrl(QString::fromLatin1(Maker::kWebPage))); });
}

void ToolbarCommands::endProgram(Procedure &proc)
{
    bool yes = false;
    // In a classroom the teacher's PIN comes before the question.
    proc.step(900, [&] {
        yes = (!SystemSettings::classroom().noEnd || ClassroomRules::askEndPin(m_owner.window)) &&
              askToEnd();
    });
    proc.step(910, [&] {
        if (yes)
            Allgemein::ExitProgram();
    });
}

bool ToolbarCommands::askToEnd()
{
    // A second close request while the question is open is the same question.
    if (m_askingToEnd)
        return false;
    QScopedValueRollback<bool> asking(m_askingToEnd, true);
    QMessageBox box(QMessageBox::Question, Allgemein::GetLang(TextId::Title), QString(),
                    QMessageBox::Yes | QMessageBox::No, m_owner.window);
    box.setTextFormat(Qt::PlainText);
    box.setText(Allgemein::GetLang(TextId::EndQuestion));
    box.setObjectName(QStringLiteral("endQuestion"));
    nameYesNo(box);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return false;
    // The program's own end: the next start opens with the empty canvas.
    if (RecoveryCopy *copy = m_owner.recovery())
        copy->discard();
    return true;
}
