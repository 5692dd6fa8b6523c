#include "start/frminfo.h"

#include "app/allgemein.h"
#include "app/config.h"
#include "app/getlang.h"
#include "app/langtable.h"
#include "base/artcolors.h"
#include "base/maker.h"
#include "base/procedure.h"
#include "base/stringresource.h"
#include "controls/languageflag.h"
#include "drawing/frmdraw.h"
#include "platform/desktop.h"
#include "platform/freememory.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

constexpr QSize kClientSize(356, 329);
constexpr int kStartMilliseconds = 2500;
// How long after the start window goes the memory the start freed is given back: the drawing
// window and the windows it owns have painted by then.
constexpr int kGiveBackMs = 1000;
const QColor kLinkColor(0, 0, 192);
const QColor kLinkPressed(255, 0, 0);
const QColor kLinkReleased(0, 0, 255);

// The flags in two columns of three: language index, left, top.
struct FlagPlace
{
    int index, left, top;
};
constexpr FlagPlace kFlags[] = {{0, 280, 232}, {1, 312, 232}, {2, 280, 256},
                                {4, 312, 256}, {3, 280, 280}, {6, 312, 280}};
static_assert(LangTable::eachLanguageOnce(kFlags));

// The pale board behind the flags, so that their white parts stand out from the snow. It goes
// with the flags: the about window shows neither.
class FlagBoard final : public QWidget
{
public:
    explicit FlagBoard(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(ArtColors::kFlagBoardEdge));
        p.setBrush(QColor(ArtColors::kFlagBoard));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

QFont boldFont(qreal points, bool underline = false)
{
    QFont font;
    font.setPointSizeF(points);
    font.setBold(true);
    font.setUnderline(underline);
    return font;
}

// The web page's address as the link shows it: without the scheme and the closing slash.
QString linkText(QString address)
{
    for (const char *scheme : {"https://", "http://"})
        if (address.startsWith(QLatin1String(scheme)))
            address.remove(0, int(qstrlen(scheme)));
    if (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

} // namespace

frmInfo::frmInfo() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint), FormOf(this)
{
    setObjectName(QStringLiteral("frmInfo"));
    setFixedSize(kClientSize);
    setFont(boldFont(8.25));

    m_image2 = new QLabel(this);
    m_image2->setGeometry(QRect(QPoint(0, 0), kClientSize));
    m_image2->setScaledContents(true);
    // Not through the pixmap cache, which would keep the picture after the window is gone.
    m_image2->setPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/art/start.bmp"))));

    m_label0 = new QLabel(this);
    m_label0->setObjectName(QStringLiteral("Label0"));
    m_label0->setGeometry(56, 80, 249, 41);
    m_label0->setAlignment(Qt::AlignCenter);
    m_label0->setFont(boldFont(12));
    m_label0->setTextFormat(Qt::PlainText); // the title comes from a language file

    m_lblHomepage = new QLabel(linkText(QString::fromUtf8(Maker::kWebPage)), this);
    m_lblHomepage->setObjectName(QStringLiteral("lblHomepage"));
    m_lblHomepage->setGeometry(56, 167, 209, 17);
    m_lblHomepage->setAlignment(Qt::AlignCenter);
    m_lblHomepage->setFont(boldFont(8.25, true));
    // A classroom may forbid the web page: the address shows, but opens nothing.
    m_lblHomepage->setEnabled(Desktop::webAllowed());
    if (m_lblHomepage->isEnabled())
        m_lblHomepage->setCursor(Qt::PointingHandCursor);
    m_lblHomepage->installEventFilter(this);
    setLinkColor(kLinkColor);

    m_flagBoard = new FlagBoard(this);
    m_flagBoard->setGeometry(276, 228, 72, 76);
    m_flagBoard->hide();
    for (const FlagPlace &f : kFlags) {
        auto *flag = new LanguageFlag(f.index, LangTable::nameOf(f.index),
                                      LangTable::flagResource(f.index), this);
        flag->move(f.left, f.top);
        flag->hide();
        connect(flag, &LanguageFlag::Click, this, &frmInfo::imgLang_Click);
        m_imgLang[f.index] = flag;
    }

    m_cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(184, 264, 61, 28);
    QPalette face = m_cmdOK->palette();
    face.setColor(QPalette::Button, QColor(192, 192, 192));
    m_cmdOK->setPalette(face);
    m_cmdOK->hide();
    connect(m_cmdOK, &QPushButton::clicked, this, &frmInfo::cmdOK_Click);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    connect(m_timer1, &QTimer::timeout, this, &frmInfo::Timer1_Timer);
}

void frmInfo::showStart()
{
    load()->show();
}

void frmInfo::showAbout(QWidget *owner)
{
    frmInfo *about = load();
    if (owner) {
        // Owned by the drawing window, so that it stays in front of it; the place stays centred.
        const QPoint at = about->pos();
        about->setParent(owner, about->windowFlags());
        about->move(at);
    }
    about->exec();
}

void frmInfo::Form_Load()
{
    Procedure proc("frmInfo", "Form_Load");
    proc.step(10, [this] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect s = screen->geometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    });
    proc.step(20, [this] {
        if (!Allgemein::DrawWindowShown) {
            m_flagBoard->setVisible(true);
            for (const LangTable::Language &language : LangTable::kLanguages)
                m_imgLang[std::size_t(language.index)]->setVisible(true);
        }
    });
    if (Allgemein::AtStartup) {
        proc.step(30, [this] {
            m_timer1->setInterval(kStartMilliseconds);
            m_timer1->start();
            Allgemein::AtStartup = kFalse;
        });
    } else {
        proc.step(40, [this] {
            m_timer1->stop();
            m_cmdOK->setVisible(true);
            m_cmdOK->setDefault(true);
        });
    }
}

QString frmInfo::versionLine(int major, int minor, int revision)
{
    return QStringLiteral("%1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'))
        .arg(revision, 4, 10, QLatin1Char('0'));
}

QString frmInfo::titleCaption(const QString &title, const QString &edition, const QString &version)
{
    return title + QStringLiteral("  ") + edition + QStringLiteral("\r\n") + version;
}

void frmInfo::Sprache()
{
    Procedure proc("frmInfo", "Sprache");
    // A failed lookup shows the error dialog, and while it is open the start window may close
    // itself (its timer runs on) and be deleted: the label is then no longer there to fill.
    const QPointer<QLabel> label = m_label0;
    proc.step(10, [label] {
        const QString caption = titleCaption(
            Allgemein::GetLang(TextId::Title), StringResource::load(102),
            versionLine(MALVORA_VERSION_MAJOR, MALVORA_VERSION_MINOR, MALVORA_VERSION_PATCH));
        // A label breaks its lines at the line feed alone.
        if (label)
            label->setText(QString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    });
}

void frmInfo::imgLang_Click(int index)
{
    Procedure proc("frmInfo", "imgLang_Click");
    Allgemein::chooseLanguage(proc, index, 10, [this] { Sprache(); });
}

void frmInfo::Timer1_Timer()
{
    m_timer1->stop();
    cmdOK_Click();
}

void frmInfo::cmdOK_Click()
{
    const frmDraw *draw = frmDraw::loadedInstance();
    if ((!draw || !draw->isVisible()) && !Allgemein::DrawWindowShown) {
        frmDraw::load()->show();
        Allgemein::DrawWindowShown = kTrue;
    }
    unload();
    // Once the windows have painted, what the start decoded and dropped (this window's pictures,
    // the backgrounds before they were stretched) goes back to the system.
    QTimer::singleShot(kGiveBackMs, qApp, &releaseFreeMemory);
}

void frmInfo::reject()
{
    cmdOK_Click(); // Escape closes as OK does
}

void frmInfo::lblHomepage_Click()
{
    if (!m_lblHomepage->isEnabled())
        return;
    Desktop::openUrl(QUrl(QString::fromUtf8(Maker::kWebPage)));
}

void frmInfo::lblHomepage_MouseDown()
{
    setLinkColor(kLinkPressed);
}

void frmInfo::lblHomepage_MouseUp()
{
    setLinkColor(kLinkReleased);
}

void frmInfo::setLinkColor(const QColor &color)
{
    QPalette p = m_lblHomepage->palette();
    p.setColor(QPalette::WindowText, color);
    m_lblHomepage->setPalette(p);
}

bool frmInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lblHomepage) {
        if (event->type() == QEvent::MouseButtonPress) {
            lblHomepage_MouseDown();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            lblHomepage_MouseUp();
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_lblHomepage->rect().contains(mouse->position().toPoint()))
                lblHomepage_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmInfo::Form_Activate()
{
    Sprache();
}

void frmInfo::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The title is in place when the window appears, also where it is never activated.
    Sprache();
}

void frmInfo::closeEvent(QCloseEvent *event)
{
    // Closed by the window system: the same as OK, so that the drawing window still appears.
    event->accept();
    if (isLoaded())
        cmdOK_Click();
}
