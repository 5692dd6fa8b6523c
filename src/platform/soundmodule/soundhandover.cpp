/*
 * Passes the newest request from the caller's thread to the sound thread, and its result back,
 * under one mutex. hand() and refuse() give each request, stops included, a new generation; take()
 * empties the slot and starts the busy timer, which dealtWith() ends. Results for an older
 * generation are dropped.
 */
#include "platform/soundmodule/soundhandover.h"

#include <QMutexLocker>

quint64 SoundHandover::hand(DecodedSound sound)
{
    QMutexLocker lock(&m_mutex);
    const bool stop = !sound.isValid();
    m_waiting = SoundRequest{std::move(sound), ++m_latest, {}};
    m_waiting->handed.start();
    // A stop leaves the outcome of the last sound as it was.
    if (!stop)
        m_outcome = Outcome::Pending;
    m_playing = !stop;
    return m_latest;
}

void SoundHandover::refuse(Outcome outcome)
{
    QMutexLocker lock(&m_mutex);
    m_waiting = SoundRequest{{}, ++m_latest, {}};
    m_waiting->handed.start();
    m_outcome = outcome;
    m_playing = false;
}

SoundHandover::Outcome SoundHandover::lastOutcome() const
{
    QMutexLocker lock(&m_mutex);
    return m_outcome;
}

bool SoundHandover::isPlaying() const
{
    QMutexLocker lock(&m_mutex);
    return m_playing;
}

std::optional<SoundRequest> SoundHandover::take()
{
    QMutexLocker lock(&m_mutex);
    if (m_waiting)
        m_busy.start();
    return std::exchange(m_waiting, std::nullopt);
}

void SoundHandover::dealtWith()
{
    QMutexLocker lock(&m_mutex);
    m_busy.invalidate();
}

bool SoundHandover::heldUp(qint64 ms) const
{
    QMutexLocker lock(&m_mutex);
    return (m_waiting && m_waiting->handed.elapsed() > ms) ||
           (m_busy.isValid() && m_busy.elapsed() > ms);
}

void SoundHandover::settle(quint64 generation, Outcome outcome, bool playing)
{
    QMutexLocker lock(&m_mutex);
    // If sound 4 is handed over while 3 is being opened, the result for 3 must not overwrite
    // Pending.
    if (generation != m_latest)
        return;
    m_outcome = outcome;
    m_playing = playing;
}

void SoundHandover::ended(quint64 generation)
{
    QMutexLocker lock(&m_mutex);
    if (generation == m_latest)
        m_playing = false;
}
