#pragma once

// How the benchmarks time a piece of work.
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

inline double Seconds(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

inline double Median(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// The median of `repetitions` runs of `timed`, each after `prepare`, which
// does not count.
inline double MedianSeconds(int repetitions, const std::function<void()> &prepare,
                            const std::function<void()> &timed)
{
    std::vector<double> seconds;
    for (int i = 0; i < repetitions; ++i) {
        prepare();
        seconds.push_back(Seconds(timed));
    }
    return Median(seconds);
}

inline double MedianSeconds(int repetitions, const std::function<void()> &timed)
{
    return MedianSeconds(
        repetitions, [] {}, timed);
}

} // namespace bench
