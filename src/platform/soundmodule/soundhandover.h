#pragma once

#include "platform/soundmodule/sounddecode.h"
#include "platform/soundsupport.h"

#include <QElapsedTimer>
#include <QMutex>
#include <optional>

// One sound to play, or none (a stop), as the caller's thread hands it to the sound thread.
struct SoundRequest
{
    DecodedSound sound; // invalid for a stop
    quint64 generation = 0;
    QElapsedTimer handed; // started when it was handed over
};

// What the caller's thread and the sound thread share: the request the sound thread has not
// taken yet (a newer one replaces it, since a new sound cuts off the old one anyway) and what
// became of the sound handed over last. Either side holds the lock only for a copy.
class SoundHandover
{
public:
    using Outcome = Sound::Outcome;

    // The caller's side: a sound (or, invalid, a stop) to be taken; its generation.
    quint64 hand(DecodedSound sound);
    // A sound that cannot be played: the one playing is cut off all the same.
    void refuse(Outcome outcome);
    Outcome lastOutcome() const;
    bool isPlaying() const;
    // Whether the sound thread has been held up longer than `ms`: a request waits for it, or it
    // is still busy with one, for that long.
    bool heldUp(qint64 ms) const;

    // The sound thread's side: the request waiting, if any.
    std::optional<SoundRequest> take();
    // The request taken last has been dealt with.
    void dealtWith();
    // What became of the sound of `generation`; only the latest one's is kept.
    void settle(quint64 generation, Outcome outcome, bool playing);
    // The sound of `generation` is over (played out, cut off or stopped).
    void ended(quint64 generation);

private:
    mutable QMutex m_mutex;
    std::optional<SoundRequest> m_waiting;
    quint64 m_latest = 0;
    Outcome m_outcome = Outcome::NoDevice;
    bool m_playing = false;
    QElapsedTimer m_busy; // since the sound thread took the request it is dealing with
};
