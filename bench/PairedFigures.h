#pragma once

// The figures of a benchmark that measures two programs in turn, run by run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The first program's time less the second's, run by run, with the standard error of their
// mean: the runs' own spread is many times the difference between the programs.
struct Difference {
    double median, mean, standardError;
};

inline Difference PairedDifference(const std::vector<double>& ours, const std::vector<double>& base)
{
    std::vector<double> differences;
    for (size_t i = 0; i < ours.size(); ++i)
        differences.push_back(ours[i] - base[i]);
    const double n = static_cast<double>(differences.size());
    double mean = 0;
    for (double d : differences)
        mean += d / n;
    double squares = 0;
    for (double d : differences)
        squares += (d - mean) * (d - mean);
    const double standardError = differences.size() > 1 ? std::sqrt(squares / (n - 1) / n) : 0;
    return {Median(differences), mean, standardError};
}

// Prints both programs' median times with their ratio, and the first less the second run by run:
//   MEDIAN_LABEL  FIRST x ms, SECOND y ms, ratio r
//   DIFFERENCE_LABEL  median, mean +- standard error
inline void PrintPairedTimes(const char* medianLabel, const char* first, const char* second,
                             const char* differenceLabel, const std::vector<double>& firstTimes,
                             const std::vector<double>& secondTimes)
{
    const double one = Median(firstTimes), other = Median(secondTimes);
    std::printf("%-27s%s %.1f ms, %s %.1f ms, ratio %.3f\n", medianLabel, first, one, second, other, one / other);
    const Difference difference = PairedDifference(firstTimes, secondTimes);
    std::printf("%-27smedian %.1f ms, mean %.1f ms +- %.1f (standard error)\n", differenceLabel, difference.median,
                difference.mean, difference.standardError);
}
