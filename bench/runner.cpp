/*
 * Runs the benchmark's events in this process and gathers their samples under each event's name,
 * then writes those samples as JSON. RunInterleaved appends one sample per event and repetition,
 * failed or not. WriteSamples turns each name's list into columns, one per measured value, and
 * adds the first error if there was one. Event names therefore have to be unique: two events
 * sharing one would mix their samples.
 */
#include "runner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>

namespace bench {

Results RunInterleaved(const std::vector<Event> &events, int repetitions)
{
    Results results;
    std::mt19937 random(std::random_device{}());
    // Indices are shuffled instead of the events, which stay const and in their given order.
    std::vector<std::size_t> order(events.size());
    std::iota(order.begin(), order.end(), 0);
    for (int repetition = 1; repetition <= repetitions; ++repetition) {
        std::shuffle(order.begin(), order.end(), random);
        for (const std::size_t i : order) {
            const Event &event = events[i];
            const Sample sample = event.run();
            // The count check keeps the first failure; later ones leave it alone. Only the first
            // line of a longer message is kept.
            if (!sample.error.isEmpty() && !results.errors.count(event.name))
                results.errors[event.name] = sample.error.section(QLatin1Char('\n'), 0, 0);
            // Failed samples are appended too, so position 3 belongs to the fourth repetition for
            // every event and samples can be paired by index.
            results.samples[event.name].push_back(sample);
        }
        std::fprintf(stderr, "\rrepetition %d of %d", repetition, repetitions);
        std::fflush(stderr);
    }
    std::fputc('\n', stderr);
    return results;
}

bool WriteSamples(const QString &path, const Results &results, const QString &loadAtStart)
{
    QJsonObject all;
    all[QStringLiteral("load_average_at_start")] = loadAtStart;
    for (const auto &[name, samples] : results.samples) {
        QJsonObject entry;
        // The union of names over all samples, since a failed sample may lack values that others
        // have. Each column still gets one entry per sample, which keeps the columns equally long.
        QStringList valueNames;
        for (const Sample &sample : samples)
            for (auto it = sample.values.cbegin(); it != sample.values.cend(); ++it)
                if (!valueNames.contains(it.key()))
                    valueNames << it.key();
        for (const QString &value : valueNames) {
            QJsonArray column;
            for (const Sample &sample : samples)
                column.append(sample.value(value));
            entry[value] = column;
        }
        const auto error = results.errors.find(name);
        if (error != results.errors.end())
            entry[QStringLiteral("error")] = error->second;
        all[name] = entry;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(QJsonDocument(all).toJson()) > 0;
}

}  // namespace bench
