#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <functional>

// The recovery copy of the drawing: a picture of the canvas kept in the user's state folder
// while the program runs, so that a drawing outlives an end that was not the program's own (a
// kill, a crash, the display lost, a signal, a power cut). It follows every change of the canvas
// at most once a second; the picture is taken on the user-interface thread between strokes, and
// encoded and written whole in a thread of its own. The end question's Yes removes it.
class RecoveryCopy final : public QObject
{
    Q_OBJECT
public:
    // What the copy needs of the canvas: a copy of everything it holds, taken on this thread, and
    // whether a stroke is under way (then the copy waits for the stroke's end).
    struct Canvas
    {
        std::function<QImage()> picture;
        std::function<bool()> stroking;
    };

    // The least time from one copy to the next, in milliseconds.
    static constexpr int kIntervalMs = 1000;

    // The copy of this user: drawing.png in the program's state folder.
    static QString defaultPath();

    RecoveryCopy(Canvas canvas, const QString &path, QObject *parent = nullptr);
    ~RecoveryCopy() override; // waits for a write under way

    QString path() const { return m_path; }

    // The canvas has changed: a copy follows, a second after the last one at the earliest.
    void canvasChanged();
    // Writes the copy at once, on this thread, when the canvas has changed since the last one
    // written, a stroke under way too (the session ends from outside); a write under way is
    // waited for.
    void writeNow();
    // The program's own end: the copy is removed and no further one is written.
    void discard();

    // The copy an earlier run left at `path`, or a null picture where there is none. Whatever
    // lies there and is no readable picture (damaged, cut short, too large, a pipe, a link, a
    // folder) is moved aside, kept under a name that says so, with one line on the diagnostic
    // output; nothing is reported to the user.
    static QImage take(const QString &path);

    // The bytes of a copy of `picture` (PNG: exact and small); empty where it cannot be encoded.
    static QByteArray encode(const QImage &picture);

Q_SIGNALS:
    // A copy was written (or its write failed), on this object's thread.
    void written(bool ok);

private:
    void schedule();
    void startWrite();
    void finished(int job, bool ok);
    void noteOutcome(bool ok);

    Canvas m_canvas;
    QString m_path;
    QThreadPool m_pool;
    QTimer m_timer;
    QElapsedTimer m_sinceWrite; // since the last copy was taken
    bool m_changed = false;     // a change that no copy taken holds yet
    bool m_writing = false;
    bool m_discarded = false;
    bool m_failureSaid = false;
    int m_job = 0;
    std::atomic_bool m_lastFailed{false};
};
