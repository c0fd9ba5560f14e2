// Runs the events of all measures interleaved: each repetition runs every
// event once, in an order shuffled anew, so that whatever disturbs the
// machine for a while disturbs program and baseline alike.
#pragma once

#include "measure.h"

namespace bench {

// A failed event keeps its place as a missing sample; its first failure is
// kept in `Results::errors`. Progress goes to standard error.
Results RunInterleaved(const std::vector<Event> &events, int repetitions);

// Every sample as JSON, with the load average at the start.
bool WriteSamples(const QString &path, const Results &results, const QString &loadAtStart);

}  // namespace bench
