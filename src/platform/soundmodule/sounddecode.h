#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <vector>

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
