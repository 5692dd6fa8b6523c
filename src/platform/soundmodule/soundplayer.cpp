#include "platform/soundmodule/soundplayer.h"

#include "platform/soundmodule/soundstreamer.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// How long the end of the program waits for the sound thread. A thread that is waiting for a
// server that does not answer cannot be ended, and the program must.
constexpr unsigned long kJoinMs = 500;

// A sound thread held up this long by the server is given up: Qt Multimedia waits for a
// stream without end once the server has let the request time out (after 30 s), even when
// the server answers again. The sounds after it go to a new thread.
constexpr qint64 kHeldUpMs = 1000;

} // namespace

SoundPlayer::SoundPlayer()
{
    startThread();
}

void SoundPlayer::startThread()
{
    m_handover = new SoundHandover;
    m_thread = new QThread;
    m_streamer = new SoundStreamer(*m_handover);
    m_thread->setObjectName(QStringLiteral("sound"));
    m_streamer->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_streamer, &QObject::deleteLater);
    m_thread->start();
}

SoundPlayer::~SoundPlayer()
{
    m_thread->quit();
    const bool heldUp = std::any_of(m_heldUp.begin(), m_heldUp.end(),
                                    [](QThread *thread) { return thread->isRunning(); });
    if (heldUp || !m_thread->wait(kJoinMs)) {
        // The application object is going, so the options are saved. What would follow tears
        // down the PulseAudio client under the waiting thread, and libpulse aborts there: the
        // process ends here instead (a guard file left behind names a dead process and is
        // taken over at the next start).
        std::fflush(nullptr);
        std::_Exit(0);
    }
    delete m_thread;
    delete m_handover;
}

SoundPlayer::Outcome SoundPlayer::play(const QByteArray &wav)
{
    if (m_handover->heldUp(kHeldUpMs)) {
        // Left as it is, with what it shares: it cannot be ended while it waits.
        m_heldUp.append(m_thread);
        startThread();
    }
    DecodedSound sound = decodeSound(wav);
    const Outcome outcome = sound.isValid() ? Outcome::Pending : Outcome::Undecodable;
    if (outcome == Outcome::Undecodable)
        m_handover->refuse(outcome); // the sound still playing is cut off all the same
    else
        m_handover->hand(std::move(sound));
    wake();
    return outcome;
}

void SoundPlayer::stop()
{
    m_handover->hand({});
    wake();
}

void SoundPlayer::wake()
{
    QMetaObject::invokeMethod(m_streamer, &SoundStreamer::takeRequest, Qt::QueuedConnection);
}

SoundPlayer &soundPlayer()
{
    // Released with the application object, while the audio backend still exists.
    static SoundPlayer *player = nullptr;
    if (!player) {
        player = new SoundPlayer;
        qAddPostRoutine([] {
            delete player;
            player = nullptr;
        });
    }
    return *player;
}
