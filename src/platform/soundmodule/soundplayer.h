#pragma once

#include "platform/soundsupport.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

class QAudioSink;

// Sound samples decoded from a sound file: interleaved signed 16-bit frames.
struct DecodedSound
{
    int rate = 0;
    int channels = 0;
    std::vector<qint16> samples;

    bool isValid() const { return rate > 0 && channels > 0 && !samples.empty(); }
    qsizetype frames() const { return channels ? qsizetype(samples.size()) / channels : 0; }
};

// Decodes a complete sound file held in memory (any format libsndfile reads, WAV among them);
// the result is invalid when the bytes cannot be decoded.
DecodedSound decodeSound(const QByteArray &bytes);

// Resamples (linear interpolation) and mixes down or spreads out the channels.
DecodedSound convertSound(const DecodedSound &sound, int rate, int channels);

// The frames as raw bytes in the given sample format.
QByteArray encodeSamples(const DecodedSound &sound, QAudioFormat::SampleFormat format);

// The sound module's player (Sound::SoundSupport) over Qt Multimedia's QAudioSink: a new sound
// cuts off the one still playing. Where there is no output device, or the data cannot be
// decoded, playing is silent: nothing is reported and nothing else is played.
class SoundPlayer final : public QObject, public Sound::SoundSupport
{
    Q_OBJECT
public:
    using Outcome = Sound::Outcome;

    SoundPlayer();
    ~SoundPlayer() override;

    // Starts playing and returns at once. The player keeps its own decoded copy of the data.
    Outcome play(const QByteArray &wav) override;
    void stop() override;
    bool isPlaying() const override;
    Outcome lastOutcome() const override { return m_lastOutcome; }

private:
    void releaseSink();

    std::unique_ptr<QAudioSink> m_sink;
    QPointer<QAudioSink> m_released; // the sink released last, until the event loop deletes it
    QAudioFormat m_sinkFormat;
    QAudioDevice m_sinkDevice;
    QByteArray m_pcm; // what m_buffer reads from; replaced only while no sink reads it
    QBuffer m_buffer;
    QTimer m_idleRelease;
    Outcome m_lastOutcome = Outcome::NoDevice;
};

// The program's one sound player (created on first use, on the user-interface thread).
SoundPlayer &soundPlayer();
