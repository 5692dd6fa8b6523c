#pragma once

#include <cstdint>
#include <vector>

// Small building blocks for synthesising short sound effects: mono signals of floats in -1..1 at
// a given sample rate, shaped by envelopes and filters. Nothing here depends on the clock, so the
// same recipe always gives the same samples.
namespace synth {

using Signal = std::vector<float>;

// A fixed-seed white noise source (xorshift), uniform in -1..1.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    float next();

private:
    std::uint32_t m_state;
};

// A second-order band-pass filter with unity gain at its centre; the centre may move per sample.
class BandPass
{
public:
    BandPass(double rate, double q) : m_rate(rate), m_q(q) {}
    float process(float x, double centre);

private:
    double m_rate;
    double m_q;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// A one-pole low-pass filter.
class LowPass
{
public:
    LowPass(double rate, double cutoff);
    float process(float x);

private:
    double m_a;
    double m_y = 0;
};

int frames(double rate, double seconds);

// Amplitude of a struck sound at time t: a raised-cosine rise over `attack` seconds, then an
// exponential fall with time constant `tau`; zero before the start.
double strike(double t, double attack, double tau);

// A sine oscillator whose frequency may change over time (phase accumulated sample by sample).
class Oscillator
{
public:
    explicit Oscillator(double rate) : m_rate(rate) {}
    double next(double frequency);

private:
    double m_rate;
    double m_phase = 0;
};

// Adds `src` into `dst` from frame `offset` on, growing nothing: samples past the end are dropped.
void mixInto(Signal &dst, const Signal &src, int offset, double gain = 1.0);

// Raised-cosine fades over the first `fadeIn` and the last `fadeOut` seconds, so the sound starts
// and ends in silence without a click.
void fadeEdges(Signal &s, double rate, double fadeIn, double fadeOut);

// Scales the signal so that its largest magnitude is `peakDb` decibels below full scale.
void normalizeTo(Signal &s, double peakDb);

double peakOf(const Signal &s);

} // namespace synth
