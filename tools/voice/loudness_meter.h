#pragma once
// Integrated loudness of a clip, as ITU-R BS.1770-4 / EBU R 128 define it:
// the K-weighting filter (a high shelf of +4 dB above about 1.7 kHz and a
// high pass at 38 Hz, made for any rate as the standard's 48 kHz filter),
// mean square over blocks of 400 ms overlapping by 75 %, gated absolutely at
// -70 LUFS and relatively 10 LU under the ungated blocks' loudness. A clip
// shorter than one block is measured as one block of its own length, so a
// short cue still has a loudness to compare. Header only and free of any
// library, so the clip maker's tool and the tests share it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace loudness {

// Nothing above the absolute gate (silence): minus infinity.
inline double IntegratedLufs(const std::vector<float>& mono, int rate)
{
    const double pi = 3.14159265358979323846;
    // The shelf.
    double k = std::tan(pi * 1681.974450955533 / rate);
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double q = 0.7071752369554196;
    double a0 = 1.0 + k / q + k * k;
    const double sb0 = (vh + vb * k / q + k * k) / a0, sb1 = 2.0 * (k * k - vh) / a0,
                 sb2 = (vh - vb * k / q + k * k) / a0;
    const double sa1 = 2.0 * (k * k - 1.0) / a0, sa2 = (1.0 - k / q + k * k) / a0;
    // The high pass.
    k = std::tan(pi * 38.13547087602444 / rate);
    q = 0.5003270373238773;
    a0 = 1.0 + k / q + k * k;
    const double ha1 = 2.0 * (k * k - 1.0) / a0, ha2 = (1.0 - k / q + k * k) / a0;

    std::vector<double> weighted(mono.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const double x = mono[i];
        const double y = sb0 * x + sb1 * x1 + sb2 * x2 - sa1 * y1 - sa2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        weighted[i] = y;
    }
    // The high pass on the shelf's output: b = (1, -2, 1).
    std::vector<double> squared(mono.size());
    double w1 = 0, w2 = 0, z1 = 0, z2 = 0;
    for (std::size_t i = 0; i < weighted.size(); ++i) {
        const double w = weighted[i];
        const double out = w - 2.0 * w1 + w2 - ha1 * z1 - ha2 * z2;
        w2 = w1, w1 = w, z2 = z1, z1 = out;
        squared[i] = out * out;
    }

    const std::size_t block = std::size_t(std::lround(0.4 * rate));
    const std::size_t step = std::size_t(std::lround(0.1 * rate));
    std::vector<double> powers;
    if (squared.empty())
        return -std::numeric_limits<double>::infinity();
    if (squared.size() < block) {
        double sum = 0;
        for (double s : squared)
            sum += s;
        powers.push_back(sum / double(squared.size()));
    } else {
        for (std::size_t start = 0; start + block <= squared.size(); start += step) {
            double sum = 0;
            for (std::size_t i = start; i < start + block; ++i)
                sum += squared[i];
            powers.push_back(sum / double(block));
        }
    }
    const auto lufs = [](double power) { return -0.691 + 10.0 * std::log10(power); };
    const auto gatedMean = [&](double gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double p : powers)
            if (p > 0 && lufs(p) > gate)
                sum += p, ++n;
        return n ? sum / double(n) : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0)
        return -std::numeric_limits<double>::infinity();
    // The relative gate lies above the absolute one: both hold.
    const double relative = gatedMean(std::max(-70.0, lufs(absolute) - 10.0));
    return relative > 0 ? lufs(relative) : lufs(absolute);
}

} // namespace loudness
