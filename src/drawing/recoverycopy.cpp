#include "drawing/recoverycopy.h"

#include "base/failure.h"
#include "lessons/pictureload.h"
#include "platform/outsidefile.h"
#include "platform/programfolders.h"
#include "platform/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>

QString RecoveryCopy::defaultPath()
{
    return QDir(ProgramFolders::stateFolder()).filePath(QStringLiteral("drawing.png"));
}

RecoveryCopy::RecoveryCopy(Canvas canvas, const QString &path, QObject *parent)
    : QObject(parent), m_canvas(std::move(canvas)), m_path(path)
{
    // One write at a time: each copy replaces the one before.
    m_pool.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    // Never sooner than the interval, as a coarse timer may be.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryCopy::startWrite);
}

RecoveryCopy::~RecoveryCopy()
{
    m_pool.waitForDone();
}

QByteArray RecoveryCopy::encode(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // A drawing is mostly white: the quicker levels of compression make it hardly larger.
    writer.setQuality(70);
    if (!writer.write(picture))
        return QByteArray();
    return bytes;
}

void RecoveryCopy::canvasChanged()
{
    if (m_discarded)
        return;
    m_changed = true;
    schedule();
}

void RecoveryCopy::schedule()
{
    if (!m_changed || m_writing || m_discarded || m_timer.isActive())
        return;
    const qint64 wait =
        m_sinceWrite.isValid() ? qMax<qint64>(0, kIntervalMs - m_sinceWrite.elapsed()) : 0;
    m_timer.start(int(wait));
}

void RecoveryCopy::startWrite()
{
    if (!m_changed || m_writing || m_discarded)
        return;
    // Taking the picture in the middle of a stroke would hold the stroke up; its end brings the
    // change again.
    if (m_canvas.stroking && m_canvas.stroking())
        return;
    m_changed = false;
    m_writing = true;
    // A copy of its own: the canvas draws on, undisturbed, while it is written.
    QImage picture = m_canvas.picture();
    m_sinceWrite.start();
    const int job = ++m_job;
    m_pool.start([this, picture = std::move(picture), job] {
        const QByteArray bytes = encode(picture);
        const bool ok = !bytes.isEmpty() && WholeFile::write(m_path, bytes);
        m_lastFailed = !ok;
        QMetaObject::invokeMethod(
            this, [this, job, ok] { finished(job, ok); }, Qt::QueuedConnection);
    });
}

void RecoveryCopy::finished(int job, bool ok)
{
    if (job != m_job)
        return; // writeNow or discard took over
    m_writing = false;
    noteOutcome(ok);
    // A failed write (a full disk) is tried again with the next change, not by itself: the
    // program idles as it did.
    schedule();
}

void RecoveryCopy::writeNow()
{
    if (m_discarded)
        return;
    m_timer.stop();
    m_pool.waitForDone();
    ++m_job;
    m_writing = false;
    // A stroke under way is a change that no copy holds yet.
    const bool stroking = m_canvas.stroking && m_canvas.stroking();
    if (!m_changed && !m_lastFailed && !stroking)
        return;
    m_changed = false;
    const QByteArray bytes = encode(m_canvas.picture());
    m_sinceWrite.start();
    const bool ok = !bytes.isEmpty() && WholeFile::write(m_path, bytes);
    m_lastFailed = !ok;
    noteOutcome(ok);
}

void RecoveryCopy::noteOutcome(bool ok)
{
    // Said once while the writes fail, not at every change: the child is told nothing, and the
    // drawing itself is not touched.
    if (!ok && !m_failureSaid)
        qWarning("The recovery copy %s could not be written", qPrintable(m_path));
    m_failureSaid = !ok;
    Q_EMIT written(ok);
}

void RecoveryCopy::discard()
{
    m_discarded = true;
    m_timer.stop();
    m_pool.waitForDone();
    ++m_job;
    m_writing = false;
    WholeFile::remove(m_path);
}

QImage RecoveryCopy::take(const QString &path)
{
    if (!WholeFile::exists(path))
        return QImage();
    QImage picture;
    QString why;
    // The program writes its copy as a file of its own: a link in its place was put there by
    // someone else, and is not followed.
    if (OutsideFile::isSymbolicLink(path)) {
        why = QStringLiteral("a symbolic link");
    } else {
        // The reader of the pictures folder's files: a pipe or a device is not waited for, and
        // nothing larger than a picture can be is read.
        try {
            picture = PictureLoad::loadPictureFile(path);
        } catch (const Failure &failure) {
            why = failure.description;
        }
    }
    if (!picture.isNull())
        return picture;
    const QString aside = WholeFile::moveAside(path);
    if (aside.isEmpty())
        qWarning("The recovery copy %s could not be read (%s) nor moved aside; the canvas opens "
                 "empty",
                 qPrintable(path), qPrintable(why));
    else
        qWarning("The recovery copy %s could not be read (%s); it is kept as %s and the canvas "
                 "opens empty",
                 qPrintable(path), qPrintable(why), qPrintable(aside));
    return QImage();
}
