// The statistics the benchmark table is built from: medians, the bootstrap
// interval of a ratio of medians, and the verdict over the run's two halves.
// Every figure here follows from the inputs alone, whatever seed the
// bootstrap draws with.
#include "stats.h"

#include <QTest>

#include <vector>

using Values = std::vector<double>;
Q_DECLARE_METATYPE(Values)

class tst_BenchStats : public QObject {
    Q_OBJECT
private slots:
    void median_data();
    void median();
    void ratioInterval_data();
    void ratioInterval();
    void intervalSpreadsWithTheSamples();
    void halves_data();
    void halves();
};

namespace {

// `count` samples of `value` each.
Values Repeat(double value, int count) { return Values(std::size_t(count), value); }

Values Join(Values first, const Values &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

void tst_BenchStats::median_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<double>("median");
    QTest::newRow("odd count, unsorted") << Values{3, 1, 2} << 2.0;
    QTest::newRow("even count: mean of the middle two") << Values{4, 1, 3, 2} << 2.5;
    QTest::newRow("one value") << Values{7} << 7.0;
    QTest::newRow("ties in the middle") << Values{5, 5, 1, 5} << 5.0;
    QTest::newRow("outlier does not move it") << Values{10, 11, 12, 13, 1000} << 12.0;
    QTest::newRow("none") << Values{} << -1.0;
}

void tst_BenchStats::median()
{
    QFETCH(Values, values);
    QFETCH(double, median);
    QCOMPARE(bench::Median(values), median);
}

void tst_BenchStats::ratioInterval_data()
{
    QTest::addColumn<Values>("program");
    QTest::addColumn<Values>("baseline");
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    // Every resample has the same ratio, so the interval is that ratio.
    QTest::newRow("program twice the baseline in every repetition")
        << Values{20, 24, 22, 26, 18} << Values{10, 12, 11, 13, 9} << 2.0 << 2.0 << 2.0;
    // Only the second and fourth repetitions have both sides.
    QTest::newRow("missing samples leave their repetition out")
        << Values{20, -1, 22, 30} << Values{10, 11, 0, 15} << 2.0 << 2.0 << 2.0;
    // Resamples of two repetitions: {1,1}, {1,3} or {3,3}, a quarter of
    // them each at the ends, so both 2.5 % tails reach the extremes.
    QTest::newRow("two repetitions") << Values{1, 3} << Values{1, 1} << 2.0 << 1.0 << 3.0;
    // Of three: a median of 1 (or 3) needs two draws of it, 7 in 27.
    QTest::newRow("three repetitions") << Values{1, 2, 3} << Values{1, 1, 1} << 2.0 << 1.0 << 3.0;
    QTest::newRow("baseline slower than the program") << Values{5, 5, 5} << Values{10, 10, 10} << 0.5 << 0.5 << 0.5;
    QTest::newRow("no repetition with both sides") << Values{1, -1} << Values{-1, 1} << -1.0 << -1.0 << -1.0;
}

void tst_BenchStats::ratioInterval()
{
    QFETCH(Values, program);
    QFETCH(Values, baseline);
    QFETCH(double, median);
    QFETCH(double, low);
    QFETCH(double, high);
    const bench::Ratio ratio = bench::BootstrapRatio(program, baseline);
    QCOMPARE(ratio.median, median);
    QCOMPARE(ratio.low, low);
    QCOMPARE(ratio.high, high);
}

void tst_BenchStats::intervalSpreadsWithTheSamples()
{
    // Program 1.2 times the baseline with noise on both sides: the interval
    // holds the median, has a width, and is the same on every call.
    Values program, baseline;
    for (int i = 0; i < 60; ++i) {
        baseline.push_back(10 + (i * 7) % 5);
        program.push_back(12 + (i * 3) % 7);
    }
    const bench::Ratio ratio = bench::BootstrapRatio(program, baseline);
    QVERIFY(ratio.low < ratio.median);
    QVERIFY(ratio.median < ratio.high);
    QVERIFY(ratio.low > 0.9);
    QVERIFY(ratio.high < 1.7);
    const bench::Ratio again = bench::BootstrapRatio(program, baseline);
    QCOMPARE(again.low, ratio.low);
    QCOMPARE(again.high, ratio.high);
    // Four times the repetitions of the same spread: the same ratio, known
    // more closely.
    Values moreProgram, moreBaseline;
    for (int copy = 0; copy < 4; ++copy) {
        moreProgram.insert(moreProgram.end(), program.begin(), program.end());
        moreBaseline.insert(moreBaseline.end(), baseline.begin(), baseline.end());
    }
    const bench::Ratio more = bench::BootstrapRatio(moreProgram, moreBaseline);
    QCOMPARE(more.median, ratio.median);
    QVERIFY(more.high - more.low < ratio.high - ratio.low);
}

void tst_BenchStats::halves_data()
{
    QTest::addColumn<Values>("program");
    QTest::addColumn<Values>("baseline");
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("whole");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<bool>("holds");

    const Values tens = Repeat(10, 20);
    QTest::newRow("holds in both halves") << Repeat(11, 20) << tens << 1.25 << 1.1 << 1.1 << 1.1 << true;
    // Over the whole run the median is 1.2, but the second half is at 1.4:
    // the quiet first half must not carry the verdict.
    QTest::newRow("second half misses, whole run would hold")
        << Join(Repeat(10, 10), Repeat(14, 10)) << tens << 1.25 << 1.2 << 1.0 << 1.4 << false;
    QTest::newRow("first half misses") << Join(Repeat(14, 10), Repeat(10, 10)) << tens << 1.25 << 1.2 << 1.4 << 1.0
                                       << false;
    QTest::newRow("missed throughout") << Repeat(15, 20) << tens << 1.25 << 1.5 << 1.5 << 1.5 << false;
    QTest::newRow("exactly at the target holds") << Repeat(12.5, 20) << tens << 1.25 << 1.25 << 1.25 << 1.25 << true;
    // Five repetitions: the first half has three of them.
    QTest::newRow("odd count") << Values{10, 10, 10, 20, 20} << Repeat(10, 5) << 3.0 << 1.0 << 1.0 << 2.0 << true;
    QTest::newRow("a half without samples does not hold")
        << Join(Repeat(10, 10), Repeat(-1, 10)) << tens << 1.25 << 1.0 << 1.0 << -1.0 << false;
}

void tst_BenchStats::halves()
{
    QFETCH(Values, program);
    QFETCH(Values, baseline);
    QFETCH(double, target);
    QFETCH(double, whole);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(bool, holds);
    const bench::HalvesRatio ratio = bench::RatioInHalves(program, baseline);
    QCOMPARE(ratio.whole.median, whole);
    QCOMPARE(ratio.first.median, first);
    QCOMPARE(ratio.second.median, second);
    QCOMPARE(ratio.Holds(target), holds);
}

QTEST_APPLESS_MAIN(tst_BenchStats)
#include "tst_benchstats.moc"
