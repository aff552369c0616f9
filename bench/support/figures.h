#pragma once
// Runs the registered benchmarks with the console output as usual while keeping
// each one's time per iteration and counters, so that a program can print its
// figures as ratios between benchmarks measured in the same run.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

namespace bench {

class Figures {
public:
    // Seconds per iteration of the benchmark of that name (the median when it
    // was repeated); 0 when it did not run.
    double Seconds(const std::string& name) const;
    // The same in processor time of the benchmark's thread.
    double CpuSeconds(const std::string& name) const;
    // A user counter of that benchmark; 0 when absent.
    double Counter(const std::string& name, const std::string& counter) const;

    void Keep(const benchmark::BenchmarkReporter::Run& run);

private:
    struct Entry {
        double seconds = 0;
        double cpuSeconds = 0;
        std::map<std::string, double> counters;
        bool median = false;
    };
    std::map<std::string, Entry> entries_;
};

// Parses the benchmark flags, runs every benchmark, then calls summary with
// what was measured. Returns the process exit status.
int RunBenchmarks(int argc, char** argv, const std::function<void(const Figures&)>& summary);

// One line of the summary: "label: value unit".
void PrintFigure(const std::string& label, double value, const std::string& unit);
// "label: ratio x (goal <= goal x): met" (or "not met"); atMost false means
// the goal is a lower bound.
void PrintRatio(const std::string& label, double ratio, double goal, bool atMost = true);

}  // namespace bench
