/*
 * Implements the sample-by-sample noise, filters, oscillator and envelopes from which sounds are
 * built, and the passes that finish a whole signal. The generators and filters keep state between
 * calls, so each needs its own object per voice or channel and one call per sample, in order.
 */
#include "gensounds/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

float Noise::next()
{
    // A zero state would stay zero for good, which is why the constructor replaces a zero seed
    // with 1.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return float(m_state / 2147483647.5 - 1.0);
}

float BandPass::process(float x, double centre)
{
    // Band-pass biquad, constant 0 dB peak gain (the common audio-cookbook form).
    const double w = 2 * std::numbers::pi * centre / m_rate;
    const double alpha = std::sin(w) / (2 * m_q);
    const double a0 = 1 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    const double y = b0 * x + b2 * m_x2 - a1 * m_y1 - a2 * m_y2;
    // The older value must be overwritten first, or both delays would hold the same sample.
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return float(y);
}

LowPass::LowPass(double rate, double cutoff)
    : m_a(1 - std::exp(-2 * std::numbers::pi * cutoff / rate))
{
}

float LowPass::process(float x)
{
    m_y += m_a * (x - m_y);
    return float(m_y);
}

int frames(double rate, double seconds)
{
    return int(std::lround(rate * seconds));
}

double strike(double t, double attack, double tau)
{
    if (t < 0)
        return 0;
    // With an attack of zero this branch is not reached, so it cannot divide by zero.
    if (t < attack)
        return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    return std::exp(-(t - attack) / tau);
}

double Oscillator::next(double frequency)
{
    const double value = std::sin(m_phase);
    m_phase += 2 * std::numbers::pi * frequency / m_rate;
    // One subtraction is enough as long as the frequency stays below the sample rate.
    if (m_phase > 2 * std::numbers::pi)
        m_phase -= 2 * std::numbers::pi;
    return value;
}

void mixInto(Signal &dst, const Signal &src, int offset, double gain)
{
    for (std::size_t i = 0; i < src.size(); ++i) {
        const std::size_t j = std::size_t(offset) + i;
        if (j >= dst.size())
            break;
        dst[j] += float(gain * src[i]);
    }
}

void fadeEdges(Signal &s, double rate, double fadeIn, double fadeOut)
{
    // Each fade is capped at half the signal, so the two never overlap in a short sound.
    const int half = int(s.size() / 2);
    const int in = std::min(frames(rate, fadeIn), half);
    const int out = std::min(frames(rate, fadeOut), half);
    for (int i = 0; i < in; ++i)
        s[std::size_t(i)] *= float(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
    for (int i = 0; i < out; ++i)
        s[s.size() - 1 - std::size_t(i)] *= float(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
}

double peakOf(const Signal &s)
{
    double peak = 0;
    for (float v : s)
        peak = std::max(peak, double(std::fabs(v)));
    return peak;
}

void normalizeTo(Signal &s, double peakDb)
{
    const double peak = peakOf(s);
    if (peak <= 0)
        return;
    // The factor for -12 dB is about 0.251, so a peak of 0.5 gives a gain of about 0.50.
    const double gain = std::pow(10.0, peakDb / 20) / peak;
    for (float &v : s)
        v = float(v * gain);
}

} // namespace synth
