// The loudness tool of make_voice.sh, on raw mono 32-bit float samples:
//
//     loudness RATE < in.f32                  prints the integrated loudness (LUFS)
//     loudness RATE TARGET < in.f32 > out.f32 brings the clip to TARGET LUFS
//
// The second form raises the clip to the target and holds its peaks under
// -1 dBFS with a look-ahead limiter (5 ms ahead, 30 ms release), measuring
// again until the clip is within 0.1 LU of the target or the limiter gives
// no more (at most 12 dB over the plain gain): speech
// made as loud as a beep has to be compressed, as its peaks stand far above
// its average. The loudness is that of loudness_meter.h, which the tests of
// the shipped clips use too.
#include "loudness_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <vector>

namespace {

constexpr double Ceiling = 0.891; // -1 dBFS
constexpr double ReleaseSeconds = 0.030;
// Never more than this above the gain that meets the target unlimited: past
// it the limiter only lifts the breaths between the words.
constexpr double MaxExtraDb = 12.0;

// The clip times gain, its peaks held at the ceiling: each sample's gain is
// the least any sample within the look-ahead asks for, approached over the
// look-ahead and released slowly.
std::vector<float> Limited(const std::vector<float>& in, double gain, int rate)
{
    const std::size_t ahead = std::size_t(rate * 0.005);
    const double release = std::exp(-1.0 / (rate * ReleaseSeconds));
    std::vector<double> wanted(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double peak = std::fabs(in[i] * gain);
        wanted[i] = peak > Ceiling ? Ceiling / peak : 1.0;
    }
    // The least wanted gain over the look-ahead window (a sliding minimum).
    std::vector<double> least(in.size());
    std::deque<std::size_t> window;
    for (std::size_t i = 0; i < in.size() + ahead; ++i) {
        if (i < in.size()) {
            while (!window.empty() && wanted[window.back()] >= wanted[i])
                window.pop_back();
            window.push_back(i);
        }
        if (i >= ahead) {
            const std::size_t at = i - ahead;
            while (window.front() < at)
                window.pop_front();
            least[at] = wanted[window.front()];
        }
    }
    std::vector<float> out(in.size());
    double level = 1.0;
    const double attack = std::exp(-1.0 / std::max(1.0, double(ahead) / 3.0));
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double target = least[i];
        level = target < level ? target + (level - target) * attack : target + (level - target) * release;
        const double sample = in[i] * gain * level;
        out[i] = float(std::clamp(sample, -Ceiling, Ceiling));
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const int rate = argc > 1 ? std::atoi(argv[1]) : 0;
    if (rate <= 0) {
        std::fprintf(stderr, "usage: loudness RATE [TARGET-LUFS] < raw-mono-float32 [> out]\n");
        return 2;
    }
    std::vector<float> samples;
    float block[4096];
    std::size_t n;
    while ((n = std::fread(block, sizeof(float), 4096, stdin)) > 0)
        samples.insert(samples.end(), block, block + n);
    const double measured = loudness::IntegratedLufs(samples, rate);
    if (argc < 3) {
        std::printf("%.2f\n", measured);
        return 0;
    }
    if (!std::isfinite(measured)) {
        std::fprintf(stderr, "loudness: the clip is silent\n");
        return 1;
    }
    const double target = std::atof(argv[2]);
    const double plainDb = target - measured;
    double gainDb = plainDb;
    double last = -std::numeric_limits<double>::infinity();
    std::vector<float> out;
    for (int round = 0; round < 20; ++round) {
        out = Limited(samples, std::pow(10.0, gainDb / 20.0), rate);
        const double now = loudness::IntegratedLufs(out, rate);
        // Close enough, or the limiter gives no more.
        if (std::fabs(now - target) <= 0.1 || now - last < 0.05 || gainDb >= plainDb + MaxExtraDb)
            break;
        last = now;
        gainDb = std::min(gainDb + (target - now), plainDb + MaxExtraDb);
    }
    std::fwrite(out.data(), sizeof(float), out.size(), stdout);
    std::fprintf(stderr, "%.2f LUFS -> %.2f LUFS\n", measured, loudness::IntegratedLufs(out, rate));
    return 0;
}
