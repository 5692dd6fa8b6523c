#pragma once

#include <QByteArray>
#include <vector>

// Encoders for RIFF WAVE files from interleaved float samples in -1..1.
namespace wavencode {

// Plain PCM, 8-bit unsigned (128 is silence): a 16-byte fmt chunk followed by the data chunk.
QByteArray pcm8(const std::vector<float> &samples, int rate, int channels);

// Microsoft ADPCM, 4 bits per sample, written by libsndfile (frames padded to whole blocks).
// Empty when libsndfile refuses.
QByteArray msAdpcm(const std::vector<float> &samples, int rate, int channels);

} // namespace wavencode
