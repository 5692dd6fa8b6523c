#pragma once

#include "platform/soundmodule/sounddecode.h"
#include "platform/soundmodule/soundhandover.h"
#include "platform/soundsupport.h"

#include <QList>

class QThread;
class SoundStreamer;

// The sound module's player (Sound::SoundSupport): decodes on the caller's thread and hands the
// sound to a thread of its own, which talks to the sound server through Qt Multimedia. The
// caller never waits for the server; a server that does not answer leaves sounds silent. A new
// sound cuts off the one still playing. Where there is no output device, or the data cannot be
// decoded, playing is silent: nothing is reported and nothing else is played.
class SoundPlayer final : public Sound::SoundSupport
{
public:
    using Outcome = Sound::Outcome;

    SoundPlayer();
    ~SoundPlayer() override;
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    // Hands the sound over and returns at once. The player keeps its own decoded copy.
    Outcome play(const QByteArray &wav) override;
    void stop() override;
    bool isPlaying() const override { return m_handover->isPlaying(); }
    Outcome lastOutcome() const override { return m_handover->lastOutcome(); }

private:
    // The sound thread, started afresh where the one before is held up by the server.
    void startThread();
    void wake();

    SoundHandover *m_handover = nullptr; // shared with the sound thread
    QThread *m_thread = nullptr;
    SoundStreamer *m_streamer = nullptr; // lives on m_thread
    QList<QThread *> m_heldUp;           // threads left waiting for a server that did not answer
};

// The program's one sound player (created on first use).
SoundPlayer &soundPlayer();
