#include "errors/errptnr.h"

#include "base/maker.h"
#include "base/procedure.h"
#include "errors/protocol.h"
#include "errors/protocolfiles.h"
#include "errors/protocolmessages.h"
#include "errors/protocolprinter.h"
#include "platform/desktop.h"
#include "platform/outsidefile.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

// The program's title, as the drawing window carries it, heads the protocol's message boxes.
constexpr const char *kAppTitle = Maker::kProgramTitle;
const QString kCrLf = QStringLiteral("\r\n");

std::function<QDateTime()> &protocolClock()
{
    static std::function<QDateTime()> c;
    return c;
}

QDateTime now()
{
    return protocolClock() ? protocolClock()() : QDateTime::currentDateTime();
}

QString failureText(int number, const QString &description)
{
    return QString::number(number) + QStringLiteral(" (") + description + QLatin1Char(')');
}

QString failureText(const ErrorState &err)
{
    return failureText(err.number, err.description);
}

QMessageBox::StandardButton showMessage(QWidget *parent, QMessageBox::Icon icon,
                                        const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    // The texts hold paths, whose folder names anyone may choose: never read as markup.
    QMessageBox box(icon, QString::fromLatin1(kAppTitle), QString(), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // The texts are broken into lines already; a message box would break them again at half the
    // screen's width, leaving stray short lines. Its text is as wide as its widest line.
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (label->text() != text)
            continue;
        int widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, label->fontMetrics().horizontalAdvance(line.trimmed()));
        const QScreen *screen =
            parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
        const int limit = screen ? screen->availableGeometry().width() - 200 : widest;
        label->setMinimumWidth(qMin(widest + 8, limit));
    }
    return QMessageBox::StandardButton(box.exec());
}

void putOnClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

// Frame captions are red; the frame's contents keep the ordinary colours.
QGroupBox *makeFrame(QWidget *parent, const QString &caption, int height)
{
    auto *frame = new QGroupBox(caption, parent);
    frame->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(255, 0, 0); }"));
    frame->setGeometry(0, 0, 481, height);
    return frame;
}

QLabel *makeLabel(QWidget *parent, const QRect &geometry, const QString &text = QString())
{
    // Names of the program's file and of whatever failed are shown as written.
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Texts keep their words and inner blanks; where the font here is wider than the one the dialog
// was measured with, a text that would be cut off gets a smaller font instead.
void fitFont(QWidget *widget, const QString &text, bool wrap)
{
    QFont font = widget->font();
    font.setPixelSize(QFontInfo(font).pixelSize());
    const QString shown = QString(text).remove(QLatin1Char('&'));
    const QRect box(0, 0, widget->width() - (wrap ? 0 : 8), 10000);
    const int flags = wrap ? int(Qt::TextWordWrap) : 0;
    while (font.pixelSize() > 7 &&
           QFontMetrics(font).boundingRect(box, flags, shown).height() > widget->height())
        font.setPixelSize(font.pixelSize() - 1);
    while (!wrap && font.pixelSize() > 7 &&
           QFontMetrics(font).horizontalAdvance(shown) > box.width())
        font.setPixelSize(font.pixelSize() - 1);
    widget->setFont(font);
}

QPushButton *makeButton(QWidget *parent, int left, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(left, 16, 89, 33);
    button->setAutoDefault(false);
    button->setDefault(false);
    fitFont(button, caption, false);
    return button;
}

} // namespace

ErrPtnr::ErrPtnr() : QDialog(nullptr), FormOf(this)
{
    setWindowTitle(QStringLiteral("Fehler / Error! "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // The dialog is laid out in pixels; its texts take the pixel size of an 8.25-point font.
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    m_framComment = makeFrame(this, QString(), 65);
    m_lblComment = makeLabel(m_framComment, QRect(8, 16, 457, 41));
    m_framComment->setObjectName(QStringLiteral("framComment"));
    m_lblComment->setObjectName(QStringLiteral("lblComment"));
    m_lblComment->setWordWrap(true);

    m_framFehler = makeFrame(this, QStringLiteral("Fehlerbeschreibung / error description:"), 113);
    m_framFehler->setObjectName(QStringLiteral("framFehler"));
    const QStringList titles = {QStringLiteral("Fehler-Nr / error :"), QStringLiteral("Modul:"),
                                QStringLiteral("Prozedur / procedure:"),
                                QStringLiteral("Zeile / Line:")};
    const int tops[4] = {16, 64, 80, 96};
    QFont italic = font;
    italic.setItalic(true);
    for (int i = 0; i < 4; ++i) {
        m_lblErrTitel[i] = makeLabel(m_framFehler, QRect(8, tops[i], 120, 17), titles[i]);
        m_lblErrTitel[i]->setFont(italic);
        m_lblError[i] = makeLabel(m_framFehler, QRect(128, tops[i], 347, i == 0 ? 45 : 13));
        m_lblError[i]->setObjectName(QStringLiteral("lblError%1").arg(i));
    }
    m_lblError[0]->setWordWrap(true);

    m_framProgInfo = makeFrame(this, QStringLiteral("Programm-Info:"), 41);
    m_lblProgInfo = makeLabel(m_framProgInfo, QRect(2, 16, 474, 13));
    m_framProgInfo->setObjectName(QStringLiteral("framProgInfo"));
    m_lblProgInfo->setObjectName(QStringLiteral("lblProgInfo"));
    m_lblProgInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_framProtocol =
        makeFrame(this, QStringLiteral("Fehlerprotokoll ... / error protocoll..."), 57);
    m_framContinue =
        makeFrame(this, QStringLiteral("Weiterer Programmablauf... / Continue..."), 57);
    m_framProtocol->setObjectName(QStringLiteral("framProtocol"));
    m_framContinue->setObjectName(QStringLiteral("framContinue"));
    const QStringList protocol = {QStringLiteral("&Drucken/Print"),
                                  QStringLiteral("&Speichern/Save"), QStringLiteral("&EMail"),
                                  QStringLiteral("&WWW")};
    const QStringList answers = {
        QStringLiteral("Wieder&holen Retry"), QStringLiteral("&Ignorieren   Ignore"),
        QStringLiteral("&Abbrechen Cancel"), QStringLiteral("&Beenden       End")};
    const int lefts[4] = {16, 136, 256, 376};
    for (int i = 0; i < 4; ++i) {
        m_cmdProtocol[i] = makeButton(m_framProtocol, lefts[i], protocol[i]);
        m_cmdContinue[i] = makeButton(m_framContinue, lefts[i], answers[i]);
        m_cmdProtocol[i]->setObjectName(QStringLiteral("cmdProtocol%1").arg(i));
        m_cmdContinue[i]->setObjectName(QStringLiteral("cmdContinue%1").arg(i));
        connect(m_cmdProtocol[i], &QPushButton::clicked, this, [this, i] { cmdProtocol_Click(i); });
        connect(m_cmdContinue[i], &QPushButton::clicked, this, [this, i] { cmdContinue_Click(i); });
    }
    // Print, Save, EMail, WWW, then Retry, Ignore, Cancel, End.
    for (int i = 0; i < 7; ++i) {
        QWidget *from = i < 4 ? m_cmdProtocol[i] : m_cmdContinue[i - 4];
        QWidget *to = i < 3 ? m_cmdProtocol[i + 1] : m_cmdContinue[i - 3];
        setTabOrder(from, to);
    }
    // A screen reader reads the captions without the blanks that line their words up here.
    setAccessibleName(windowTitle().simplified());
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAccessibleName(button->text().remove(QLatin1Char('&')).simplified());
    m_cmdProtocol[0]->setFocus();
}

qint16 ErrPtnr::OnError(const QString &AktModul, const QString &AktProc)
{
    const ErrorState &err = Err();
    // A report that arrives while the dialog is already waiting for an answer (a repaint behind
    // it, say) cannot be shown on top of it: it goes into the protocol file, and that procedure
    // is left. The dialog keeps showing the first failure.
    if (m_showing) {
        ProtocolTexts texts = protocolTexts();
        texts.values = {failureText(err), AktModul, AktProc, QString::number(err.line)};
        appendToLog(texts);
        return 2;
    }

    m_lblError[0]->setText(failureText(err));
    m_lblError[1]->setText(AktModul);
    m_lblError[2]->setText(AktProc);
    m_lblError[3]->setText(QString::number(err.line));
    for (int i = 1; i < 4; ++i)
        m_lblError[i]->adjustSize();
    if (m_lblProgInfo->text().isEmpty())
        m_lblProgInfo->setText(defaultProgInfo());

    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    ArrangeDialog();
    WriteProtocolLog();
    QApplication::beep();

    m_showing = true;
    exec();
    m_showing = false;
    return m_answer;
}

void ErrPtnr::SetProgInfo(const QString &text)
{
    m_lblProgInfo->setText(text);
}

void ErrPtnr::cmdContinue_Click(int index)
{
    m_answer = qint16(index);
    hide();
    done(QDialog::Accepted);
}

void ErrPtnr::cmdProtocol_Click(int index)
{
    const QString protocol = BuildProtocol();
    switch (index) {
    case 0:
        printProtocol(protocol);
        break;
    case 1:
        saveProtocol(protocol);
        break;
    case 2:
        mailProtocol(protocol);
        break;
    case 3:
        putOnClipboard(protocol);
        Desktop::openUrl(QUrl(QString::fromUtf8(Maker::kWebPage)));
        break;
    default:
        break;
    }
}

QString ErrPtnr::BuildProtocol() const
{
    return ::BuildProtocol(protocolTexts(), now(), SystemFacts::current());
}

void ErrPtnr::setClock(std::function<QDateTime()> c)
{
    protocolClock() = std::move(c);
}

namespace {
bool g_endAllowed = true;
} // namespace

void ErrPtnr::setEndAllowed(bool allowed)
{
    g_endAllowed = allowed;
}

ProtocolTexts ErrPtnr::protocolTexts() const
{
    ProtocolTexts texts;
    texts.progInfoCaption = m_framProgInfo->title();
    texts.progInfo = m_lblProgInfo->text();
    texts.errorCaption = m_framFehler->title();
    for (int i = 0; i < 4; ++i) {
        texts.titles[i] = m_lblErrTitel[i]->text();
        texts.values[i] = m_lblError[i]->text();
    }
    return texts;
}

// Nothing in the failure path reports a failure of its own: a protocol that cannot be appended
// (a write-protected program folder, a full disk) leaves the file as it was and is noted on the
// diagnostic output; the dialog shows as always, and its buttons still print, save or send it.
void ErrPtnr::appendToLog(const ProtocolTexts &texts) const
{
    const QString path = ProtocolFiles::path(QStringLiteral(".EPT"));
    const QString protocol = ::BuildProtocol(texts, now(), SystemFacts::current());
    const WholeFile::Outcome outcome = ProtocolFiles::append(path, protocol + kCrLf);
    if (outcome != WholeFile::Outcome::Written)
        qWarning("The error protocol could not be added to %s: %s", qPrintable(path),
                 qPrintable(failureText(WholeFile::failureOf(outcome).number,
                                        WholeFile::failureOf(outcome).description)));
}

void ErrPtnr::printProtocol(const QString &protocol)
{
    switch (ProtocolPrinter::print(printerLines(protocol), QStringLiteral("Fehlerprotokoll"))) {
    case ProtocolPrinter::Outcome::Printed:
        break;
    case ProtocolPrinter::Outcome::NoPrinter:
        showMessage(this, QMessageBox::Warning, ProtocolMessages::noPrinter());
        break;
    case ProtocolPrinter::Outcome::Failed:
        showMessage(this, QMessageBox::Warning, ProtocolMessages::printFailed());
        break;
    }
}

void ErrPtnr::saveProtocol(const QString &protocol)
{
    const QString file = ProtocolFiles::path(QStringLiteral(".ERR"));
    const QString path = QDir::toNativeSeparators(file);
    // Only a file is asked about: a link or a pipe of that name is not written at all.
    if (!OutsideFile::isSymbolicLink(file) && OutsideFile::isRegularFile(file) &&
        showMessage(this, QMessageBox::Question, ProtocolMessages::overwriteQuestion(path),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // A file that could not be written is said so; a confirmation would report it as saved.
    const WholeFile::Outcome outcome = ProtocolFiles::replace(file, protocol + kCrLf);
    if (outcome == WholeFile::Outcome::Written)
        showMessage(this, QMessageBox::Information, ProtocolMessages::saved(path));
    else
        showMessage(this, QMessageBox::Warning,
                    ProtocolMessages::notWritten(path, WholeFile::failureOf(outcome)));
}

void ErrPtnr::mailProtocol(const QString &protocol)
{
    showMessage(this, QMessageBox::Information, ProtocolMessages::mailNotice());
    putOnClipboard(protocol);
    Desktop::openUrl(
        QUrl(QStringLiteral("mailto:") + QString::fromUtf8(Maker::kSupportMail).trimmed()));
}

void ErrPtnr::ArrangeDialog()
{
    // A classroom's machine may keep the child from ending the program and from the browser
    // and the mail program: the answers that would do it are not offered.
    m_cmdContinue[3]->setEnabled(g_endAllowed);
    m_cmdProtocol[2]->setEnabled(Desktop::webAllowed());
    m_cmdProtocol[3]->setEnabled(Desktop::webAllowed());
    m_lblComment->setText(
        QStringLiteral("There is a problem. Please contact the author if this problem appears "
                       "again.\r\nEs liegt ein Problem vor, mit dem Sie sich an den technischen "
                       "Support wenden sollten, falls es wiederholt auftritt."));
    fitFont(m_lblComment, m_lblComment->text(), true);
    qint32 top = 0;
    for (QGroupBox *frame : frames()) {
        frame->move(0, top);
        frame->show();
        top += frame->height();
    }
    for (int i = 0; i < 4; ++i) {
        m_cmdProtocol[i]->show();
        m_cmdContinue[i]->show();
    }
    setFixedSize(m_framFehler->width(), top);

    centreOnScreen();
}

// The whole window, frame included, goes to the middle of the screen's available area. Before
// the window is first shown its frame is not known yet; once the window manager has put one
// around it, the window is centred again with it.
void ErrPtnr::centreOnScreen()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    m_centredWithFrame = frame;
    const QRect area = screen->availableGeometry();
    const QSize outer = size().grownBy(frame);
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + (area.height() - outer.height()) / 2);
}

void ErrPtnr::WriteProtocolLog()
{
    appendToLog(protocolTexts());
}

QString ErrPtnr::defaultProgInfo() const
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name + QStringLiteral("  V") + QString::number(MALVORA_VERSION_MAJOR) +
           QLatin1Char('.') + QString::number(MALVORA_VERSION_MINOR) + QLatin1Char('.') +
           QString::number(MALVORA_VERSION_PATCH);
}

void ErrPtnr::reject() {}

void ErrPtnr::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    if (m_showing && windowHandle() && windowHandle()->frameMargins() != m_centredWithFrame)
        centreOnScreen();
}

void ErrPtnr::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

QList<QGroupBox *> ErrPtnr::frames() const
{
    return {m_framComment, m_framFehler, m_framProgInfo, m_framProtocol, m_framContinue};
}
