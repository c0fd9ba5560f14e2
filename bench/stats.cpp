/*
 * Turns two series of samples into a ratio of medians with a bootstrap interval. Both public ratio
 * functions first drop incomplete repetitions, then resample the remaining pairs with a generator
 * seeded anew for each interval, so no state carries over from one call to the next.
 */
#include "stats.h"

#include <algorithm>
#include <cstddef>
#include <random>

namespace bench {

namespace {

// Parallel lists: index i in both comes from the same repetition, so they have equal length.
struct Pairs {
    std::vector<double> program;
    std::vector<double> baseline;
};

// The repetitions in [from, to) where both sides were measured.
Pairs MeasuredPairs(const std::vector<double> &program, const std::vector<double> &baseline, std::size_t from,
                    std::size_t to)
{
    Pairs pairs;
    for (std::size_t i = from; i < to; ++i)
        if (program[i] > 0 && baseline[i] > 0) {
            pairs.program.push_back(program[i]);
            pairs.baseline.push_back(baseline[i]);
        }
    return pairs;
}

// `sorted` must be ascending and not empty. Takes the nearest rank instead of interpolating: with
// 4000 values, q = 0.025 gives 99.975 + 0.5, cut to index 100, and q = 0.975 gives index 3899.
double Quantile(const std::vector<double> &sorted, double q)
{
    return sorted[std::size_t(q * double(sorted.size() - 1) + 0.5)];
}

Ratio BootstrapPairs(const Pairs &pairs, std::uint64_t seed, int resamples)
{
    Ratio ratio;
    const std::size_t n = pairs.program.size();
    // Without pairs the ratio stays unmeasured. Going on would divide -1 by -1, a false ratio of
    // 1, and let n - 1 wrap around.
    if (n == 0)
        return ratio;
    ratio.median = Median(pairs.program) / Median(pairs.baseline);

    std::mt19937_64 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, n - 1);
    std::vector<double> ratios, program(n), baseline(n);
    ratios.reserve(std::size_t(resamples));
    for (int r = 0; r < resamples; ++r) {
        for (std::size_t i = 0; i < n; ++i) {
            // One draw serves both sides, which keeps each pair together.
            const std::size_t at = pick(random);
            program[i] = pairs.program[at];
            baseline[i] = pairs.baseline[at];
        }
        ratios.push_back(Median(program) / Median(baseline));
    }
    std::sort(ratios.begin(), ratios.end());
    ratio.low = Quantile(ratios, 0.025);
    ratio.high = Quantile(ratios, 0.975);
    return ratio;
}

}  // namespace

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    const std::size_t middle = values.size() / 2;
    // Only a partial sort: everything before `middle` is now no larger than `upper`, so for an
    // even count the largest of that part is the other middle value. {4, 1, 3, 2} gives upper 3,
    // lower 2, median 2.5.
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + std::ptrdiff_t(middle));
    return (lower + upper) / 2;
}

Ratio BootstrapRatio(const std::vector<double> &program, const std::vector<double> &baseline, std::uint64_t seed,
                     int resamples)
{
    const std::size_t n = std::min(program.size(), baseline.size());
    return BootstrapPairs(MeasuredPairs(program, baseline, 0, n), seed, resamples);
}

bool HalvesRatio::Holds(double target) const
{
    const auto holds = [target](const Ratio &r) { return r.measured() && r.median <= target; };
    return holds(whole) && holds(first) && holds(second);
}

HalvesRatio RatioInHalves(const std::vector<double> &program, const std::vector<double> &baseline)
{
    const std::size_t n = std::min(program.size(), baseline.size());
    // The first half takes the odd repetition: 5 are split into [0, 3) and [3, 5). With a single
    // one the second half is empty, stays unmeasured, and Holds fails.
    const std::size_t half = (n + 1) / 2;
    HalvesRatio halves;
    halves.whole = BootstrapPairs(MeasuredPairs(program, baseline, 0, n), kBootstrapSeed, kBootstrapResamples);
    halves.first = BootstrapPairs(MeasuredPairs(program, baseline, 0, half), kBootstrapSeed, kBootstrapResamples);
    // Its own seed, so the two halves' intervals are drawn independently.
    halves.second = BootstrapPairs(MeasuredPairs(program, baseline, half, n), kBootstrapSeed + 1, kBootstrapResamples);
    return halves;
}

}  // namespace bench
