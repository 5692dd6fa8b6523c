#include "platform/soundmodule/soundplayer.h"

#include "platform/soundmodule/soundstreamer.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// How long the end of the program waits for the sound thread. A thread that is waiting for a
// server that does not answer is left as it is: it cannot be ended, and the program must.
constexpr unsigned long kJoinMs = 500;

} // namespace

SoundPlayer::SoundPlayer()
    : m_handover(new SoundHandover), m_thread(new QThread),
      m_streamer(new SoundStreamer(*m_handover))
{
    m_thread->setObjectName(QStringLiteral("sound"));
    m_streamer->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_streamer, &QObject::deleteLater);
    m_thread->start();
}

SoundPlayer::~SoundPlayer()
{
    m_thread->quit();
    if (!m_thread->wait(kJoinMs))
        return; // the thread, its streamer and the handover they share stay as they are
    delete m_thread;
    delete m_handover;
}

SoundPlayer::Outcome SoundPlayer::play(const QByteArray &wav)
{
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
