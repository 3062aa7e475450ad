// What the benchmarks promise, checked in the run that measures it. A
// benchmark states a check as two counters: the measured figure "name" and
// its limit "name_limit" (a figure is within its limit when it is no larger).
// After the usual table, every check is printed with its limit and PASS or
// OVER; the program exits 1 when any is over.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace qv::bench {

inline constexpr const char* kLimitSuffix = "_limit";

// Sets a check's figure and limit on the benchmark's counters.
inline void Check(benchmark::State& state, const std::string& name, double value, double limit) {
  state.counters[name] = value;
  state.counters[name + kLimitSuffix] = limit;
}

// Seconds taken by f, for the timings a benchmark sets by hand.
template <class F>
double Seconds(F&& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A row's figure where it times ours against a baseline in turns: the
// median of each iteration's ratio, ours to the baseline timed beside it. On
// a shared machine a burst of load then moves a pair or two, not the figure,
// where a ratio of sums takes it whole.
inline double MedianRatio(std::vector<double> ratios) {
  std::sort(ratios.begin(), ratios.end());
  std::size_t n = ratios.size();
  return n == 0 ? 0 : n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
}

class CheckReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a saved run reads as plain text.
  CheckReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      for (const auto& [name, counter] : run.counters) {
        auto limit = run.counters.find(name + kLimitSuffix);
        if (limit != run.counters.end())
          checks_.push_back({run.benchmark_name(), name, counter.value, limit->second.value});
      }
    }
  }

  // Prints the checks; false when any figure is over its limit.
  bool PrintChecks() const {
    bool allPass = true;
    std::printf("\n%-44s %-14s %10s %10s\n", "Check", "figure", "value", "limit");
    for (const Result& c : checks_) {
      bool pass = c.value <= c.limit;
      allPass = allPass && pass;
      std::printf("%-44s %-14s %10.3f %10.3f  %s\n", c.benchmark.c_str(), c.name.c_str(), c.value, c.limit,
                  pass ? "PASS" : "OVER");
    }
    std::fflush(stdout);
    return allPass;
  }

 private:
  struct Result {
    std::string benchmark, name;
    double value, limit;
  };
  std::vector<Result> checks_;
};

inline int RunWithChecks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  CheckReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.PrintChecks() ? 0 : 1;
}

}  // namespace qv::bench
