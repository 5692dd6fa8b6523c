#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

// The program's seven sound effects, ids 101 to 107: their formats, their synthesis and the
// complete RIFF WAVE files written as resources.
namespace gensounds {

struct SoundFormat
{
    int id;
    int rate;     // frames per second
    int channels; // 1 mono, 2 stereo
    bool msAdpcm; // Microsoft ADPCM 4-bit; otherwise 8-bit unsigned PCM
};

const std::array<SoundFormat, 7> &soundFormats();
const SoundFormat *soundFormat(int id); // nullptr for an id without a sound

// The samples of a sound, interleaved by channel, in -1..1 at the sound's rate.
std::vector<float> synthesize(int id);

// The complete WAV file of a sound; empty for an unknown id.
QByteArray makeSound(int id);

// Writes outDir/wav/<id>.wav for every sound and outDir/sounds.qrc listing them. Returns false
// with a message in `error` when a file cannot be written.
bool writeSounds(const QString &outDir, QString *error);

} // namespace gensounds
