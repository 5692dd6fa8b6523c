#pragma once

#include "platform/soundmodule/soundhandover.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QAudioSink;

// What a stream reads: a sound's bytes, then silence for a while, then its end. The stream
// takes bytes only as fast as the server plays them, so once the silence after a sound has been
// read the sound itself has been played, and the stream can go without taking it along.
class SoundFeed final : public QIODevice
{
    Q_OBJECT
public:
    SoundFeed();

    // Plays `pcm` next, then `silence` bytes of silence: in place of what has not been read
    // yet, or after it (`queued`).
    void feed(const QByteArray &pcm, qsizetype silence, bool queued);
    // What has not been read of the sound is dropped; its silence stays.
    void cutOff();
    bool soundDone() const { return m_pos >= m_pcm.size(); }
    // Whether the server has begun to play the sound fed last, for a stream that holds at most
    // `ahead` bytes that the server has not played.
    bool lastBegun(qint64 ahead) const { return m_read - ahead > m_lastStart; }

    // Everything has been read.
    bool exhausted() const { return soundDone() && m_silence == 0; }

    bool isSequential() const override { return true; }
    // Never at its end for Qt's sink: at an underrun at the end of what it read, the sink would
    // drain the stream with itself as the callback's data, and the callback could come after
    // the sink is gone. That end is told by a read that gives nothing.
    bool atEnd() const override { return false; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pcm;
    qsizetype m_pos = 0;
    qsizetype m_silence = 0;
    qint64 m_read = 0;      // bytes read in all
    qint64 m_lastStart = 0; // where in them the sound fed last begins
};

// The sound thread's player: streams to the sound server through Qt Multimedia's QAudioSink,
// one stream for each sample format, kept while sounds follow one another. Lives on a thread
// of its own, so that a sound server that does not answer holds up nothing but this thread.
class SoundStreamer final : public QObject
{
    Q_OBJECT
public:
    explicit SoundStreamer(SoundHandover &handover);
    ~SoundStreamer() override;

    // Takes the request waiting in the handover, if there is one.
    void takeRequest();
    // Ends every stream at once.
    void stopAll();

private:
    struct Voice;

    void deal(const SoundRequest &request);
    void play(const SoundRequest &request);
    Voice *voiceFor(const QAudioDevice &device, const QAudioFormat &format);
    void open(Voice *voice);
    bool holds(const Voice *voice) const;
    // Whether the server has not begun to play the sound fed to `voice` although it should have.
    bool behind(const Voice *voice) const;
    // Cuts off the sound of every stream but `except`, unless the server is behind with it.
    void cutOff(const Voice *except);
    void release(Voice *voice);

    SoundHandover &m_handover;
    std::vector<std::unique_ptr<Voice>> m_voices; // the current one last
    QPointer<QAudioSink> m_released; // the sink released last, until the event loop deletes it
};
