#pragma once

// The figures of a benchmark that measures two programs in turn, run by run.
#include <algorithm>
#include <cmath>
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
