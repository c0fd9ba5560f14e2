#include "stats.h"

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <random>

namespace bench {

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + std::ptrdiff_t(middle));
    return (lower + upper) / 2;
}

Ratio BootstrapRatio(const std::vector<double> &program, const std::vector<double> &baseline, int resamples)
{
    std::vector<double> p, b;
    for (std::size_t i = 0; i < std::min(program.size(), baseline.size()); ++i)
        if (program[i] > 0 && baseline[i] > 0) {
            p.push_back(program[i]);
            b.push_back(baseline[i]);
        }
    Ratio ratio;
    if (p.empty())
        return ratio;
    ratio.median = Median(p) / Median(b);

    // A fixed seed: the same samples always give the same interval.
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<std::size_t> pick(0, p.size() - 1);
    std::vector<double> ratios, sp(p.size()), sb(b.size());
    ratios.reserve(std::size_t(resamples));
    for (int r = 0; r < resamples; ++r) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            const std::size_t at = pick(random);
            sp[i] = p[at];
            sb[i] = b[at];
        }
        ratios.push_back(Median(sp) / Median(sb));
    }
    std::sort(ratios.begin(), ratios.end());
    const auto at = [&](double q) { return ratios[std::size_t(q * double(ratios.size() - 1) + 0.5)]; };
    ratio.low = at(0.025);
    ratio.high = at(0.975);
    return ratio;
}

QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

}  // namespace bench
