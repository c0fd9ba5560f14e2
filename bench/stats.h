// Medians of repeated events and the uncertainty of their ratio.
#pragma once

#include <QString>

#include <vector>

namespace bench {

double Median(std::vector<double> values);

// The ratio of two medians with its 95 % interval. The samples are paired
// by repetition (all measures of one repetition ran next to each other in
// a shuffled order), so the bootstrap resamples whole repetitions: what
// disturbed one repetition disturbs both sides of it alike.
struct Ratio {
    double median = -1;  // median(program) / median(baseline); < 0: none
    double low = -1;     // 2.5 % of the bootstrap distribution
    double high = -1;    // 97.5 %
};

// `program` and `baseline` hold one sample per repetition, in the same
// order; repetitions where either side is missing (<= 0) are left out.
Ratio BootstrapRatio(const std::vector<double> &program, const std::vector<double> &baseline,
                     int resamples = 4000);

// The machine's load average (1, 5 and 15 minutes) as /proc/loadavg has it.
QString LoadAverage();

}  // namespace bench
