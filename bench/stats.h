// Medians of repeated events and the uncertainty of their ratio. Plain
// numbers in, plain numbers out, so that the figures a run prints can be
// checked apart from any run.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// The median; -1 for no values.
double Median(std::vector<double> values);

// The ratio of two medians with its 95 % interval. The samples are paired
// by repetition (all events of one repetition ran next to each other in a
// shuffled order), so the bootstrap resamples whole repetitions: what
// disturbed one repetition disturbs both sides of it alike.
struct Ratio {
    double median = -1;  // median(program) / median(baseline); < 0: none
    double low = -1;     // 2.5 % of the bootstrap distribution
    double high = -1;    // 97.5 %

    bool measured() const { return median > 0; }
};

inline constexpr std::uint64_t kBootstrapSeed = 20261215;
inline constexpr int kBootstrapResamples = 4000;

// `program` and `baseline` hold one sample per repetition, in the same
// order; repetitions where either side is missing (<= 0) are left out. A
// fixed seed: the same samples always give the same interval.
Ratio BootstrapRatio(const std::vector<double> &program, const std::vector<double> &baseline,
                     std::uint64_t seed = kBootstrapSeed, int resamples = kBootstrapResamples);

// The same pair in the two halves of the run (the first repetitions and the
// last ones, each with its own bootstrap), and over the whole run. A figure
// that holds only over the whole run may owe it to a quiet spell in one
// half; a target must hold in both.
struct HalvesRatio {
    Ratio whole;
    Ratio first;
    Ratio second;

    // Every one measured and each median at most `target`.
    bool Holds(double target) const;
};

HalvesRatio RatioInHalves(const std::vector<double> &program, const std::vector<double> &baseline);

}  // namespace bench
