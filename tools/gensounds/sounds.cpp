#include "gensounds/sounds.h"

#include "common/outputfiles.h"
#include "gensounds/synth.h"
#include "gensounds/wavencode.h"

#include <QDir>
#include <QSaveFile>
#include <cmath>
#include <numbers>

namespace gensounds {
namespace {

using synth::Signal;

constexpr std::array<SoundFormat, 7> kFormats{{
    {101, 11025, 1, false},
    {102, 22050, 2, true},
    {103, 11025, 1, false},
    {104, 11025, 1, false},
    {105, 22050, 1, false},
    {106, 11025, 1, false},
    {107, 22050, 1, false},
}};

// Frames in one Microsoft ADPCM block as libsndfile writes 22050 Hz stereo (2048-byte blocks): the
// pencil sound fills exactly one block and gains no padding.
constexpr int kAdpcmBlockFrames = 2036;

// A soft bell note: a sine with two quieter, faster-fading overtones.
Signal bell(double rate, double seconds, double freq, double tau)
{
    Signal s(std::size_t(synth::frames(rate, seconds)));
    synth::Oscillator o1(rate), o2(rate), o3(rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = float(synth::strike(t, 0.003, tau) * o1.next(freq) +
                     0.22 * synth::strike(t, 0.003, tau * 0.5) * o2.next(2 * freq) +
                     0.08 * synth::strike(t, 0.003, tau * 0.3) * o3.next(3 * freq));
    }
    return s;
}

// Two bell notes, the second entering while the first still rings.
Signal chime(double rate, double first, double second)
{
    Signal s(std::size_t(synth::frames(rate, 0.18)));
    synth::mixInto(s, bell(rate, 0.18, first, 0.045), 0);
    synth::mixInto(s, bell(rate, 0.11, second, 0.04), synth::frames(rate, 0.07), 0.9);
    return s;
}

// Toolbar click: a short wooden "tock", two damped partials and a breath of low-passed noise.
Signal click(double rate)
{
    Signal s(std::size_t(synth::frames(rate, 0.04)));
    synth::Oscillator low(rate), high(rate);
    synth::Noise noise(0x101);
    synth::LowPass lp(rate, 2500);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = float(synth::strike(t, 0.0012, 0.006) * low.next(950) +
                     0.35 * synth::strike(t, 0.0012, 0.003) * high.next(2150) +
                     0.25 * synth::strike(t, 0.0008, 0.002) * lp.process(noise.next()));
    }
    return s;
}

// Pencil on paper: a light tap, then a short grainy scratch of band-passed noise. The two
// channels share most of their noise, so the sound sits in the middle with a little width.
std::vector<float> pencil(double rate)
{
    const std::size_t n = kAdpcmBlockFrames;
    synth::Noise common(0x1021), left(0x1022), right(0x1023), grain(0x1024);
    synth::BandPass bpL(rate, 1.4), bpR(rate, 1.4), tapL(rate, 2.0), tapR(rate, 2.0);
    synth::LowPass grainSmooth(rate, 60);
    Signal l(n), r(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double c = common.next();
        const double nl = 0.75 * c + 0.25 * left.next();
        const double nr = 0.75 * c + 0.25 * right.next();
        const double tap = synth::strike(t, 0.001, 0.004);
        // The scratch swells in after the tap and thins out towards the end.
        const double body = synth::strike(t - 0.006, 0.012, 0.03) * 0.55;
        const double g = 0.6 + 0.4 * std::fabs(grainSmooth.process(grain.next()) * 8);
        const double centre = 3400 + 500 * std::sin(2 * std::numbers::pi * 9 * t);
        l[i] =
            float(tap * tapL.process(float(nl), 2200) + body * g * bpL.process(float(nl), centre));
        r[i] = float(tap * tapR.process(float(nr), 2200) +
                     body * g * bpR.process(float(nr), centre * 1.04));
    }
    for (Signal *ch : {&l, &r})
        synth::fadeEdges(*ch, rate, 0.002, 0.01);
    const double peak = std::max(synth::peakOf(l), synth::peakOf(r));
    const double gain = std::pow(10.0, -14.0 / 20) / peak;
    std::vector<float> out(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = float(l[i] * gain);
        out[2 * i + 1] = float(r[i] * gain);
    }
    return out;
}

// Plop: a bubble, a sine whose pitch rises quickly as it fades.
Signal plop(double rate)
{
    Signal s(std::size_t(synth::frames(rate, 0.08)));
    synth::Oscillator o(rate), o2(rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double f = 330 + 650 * (1 - std::exp(-t / 0.018));
        const double a = synth::strike(t, 0.002, 0.02);
        s[i] = float(a * (o.next(f) + 0.15 * o2.next(2 * f)));
    }
    return s;
}

// Opening: a warm tone that swells and glides up an octave, with a quieter fifth above it.
Signal opening(double rate)
{
    Signal s(std::size_t(synth::frames(rate, 0.19)));
    synth::Oscillator root(rate), fifth(rate), octave(rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double glide = std::min(1.0, t / 0.12);
        const double f = 523.25 * std::pow(2.0, glide * glide * (3 - 2 * glide));
        const double swell = t < 0.03 ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / 0.03) : 1.0;
        const double a = swell * std::exp(-std::max(0.0, t - 0.06) / 0.06);
        s[i] = float(a * (root.next(f) + 0.35 * fifth.next(1.5 * f) + 0.12 * octave.next(2 * f)));
    }
    return s;
}

// Sweep: a soft whoosh of noise whose band rises from low to high.
Signal sweep(double rate)
{
    Signal s(std::size_t(synth::frames(rate, 0.19)));
    synth::Noise noise(0x107);
    synth::BandPass bp1(rate, 2.5), bp2(rate, 2.5);
    const double len = double(s.size()) / rate;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double x = t / len;
        const double centre = 600 * std::pow(6000.0 / 600, x);
        // Rises to its loudest a little before the middle, then fades out smoothly.
        const double a = std::pow(std::sin(std::numbers::pi * std::pow(x, 0.8)), 2);
        s[i] = float(a * bp2.process(bp1.process(noise.next(), centre), centre));
    }
    return s;
}

} // namespace

const std::array<SoundFormat, 7> &soundFormats()
{
    return kFormats;
}

const SoundFormat *soundFormat(int id)
{
    for (const SoundFormat &f : kFormats) {
        if (f.id == id)
            return &f;
    }
    return nullptr;
}

std::vector<float> synthesize(int id)
{
    const SoundFormat *format = soundFormat(id);
    if (!format)
        return {};
    const double rate = format->rate;
    if (id == 102)
        return pencil(rate);

    Signal s;
    double peakDb = -12;
    double fadeOut =
        0.005; // the ringing sounds get a longer fade so their tail does not stop short
    switch (id) {
    case 101:
        s = click(rate);
        break;
    case 103:
        s = chime(rate, 1046.50, 783.99);
        peakDb = -10;
        fadeOut = 0.03;
        break; // C6 to G5
    case 104:
        s = chime(rate, 783.99, 1046.50);
        peakDb = -10;
        fadeOut = 0.03;
        break; // G5 to C6
    case 105:
        s = plop(rate);
        peakDb = -10;
        fadeOut = 0.015;
        break;
    case 106:
        s = opening(rate);
        fadeOut = 0.04;
        break;
    case 107:
        s = sweep(rate);
        break;
    }
    if (s.size() % 2)
        s.pop_back(); // an even length needs no pad byte after the data chunk
    synth::fadeEdges(s, rate, 0.002, fadeOut);
    synth::normalizeTo(s, peakDb);
    return s;
}

QByteArray makeSound(int id)
{
    const SoundFormat *format = soundFormat(id);
    if (!format)
        return {};
    const std::vector<float> samples = synthesize(id);
    return format->msAdpcm ? wavencode::msAdpcm(samples, format->rate, format->channels)
                           : wavencode::pcm8(samples, format->rate, format->channels);
}

bool writeSounds(const QString &outDir, QString *error)
{
    if (!QDir().mkpath(outDir + QStringLiteral("/wav"))) {
        *error = QStringLiteral("cannot create %1/wav").arg(outDir);
        return false;
    }
    QStringList files;
    for (const SoundFormat &f : kFormats) {
        const QString name = QStringLiteral("wav/%1.wav").arg(f.id);
        const QByteArray wav = makeSound(f.id);
        if (wav.isEmpty()) {
            *error = QStringLiteral("no sound %1").arg(f.id);
            return false;
        }
        if (!saveWholeFile(outDir + QLatin1Char('/') + name, wav, error))
            return false;
        files.append(name);
    }
    if (!saveWholeFile(outDir + QStringLiteral("/sounds.qrc"), resourceList(files), error))
        return false;
    return true;
}

} // namespace gensounds
