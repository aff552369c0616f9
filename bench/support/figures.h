#pragma once
// Runs the registered benchmarks with the console output as usual while keeping
// each one's time per iteration and counters, so that a program can print its
// figures as ratios between benchmarks measured in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// The value at that share (0..1) of the sorted values (the p-th percentile); 0 for none.
double Percentile(std::vector<double> values, double p);
// Percentile(values, 0.5).
double Median(std::vector<double> values);

// A new folder under the system's temporary one, removed with all it holds at
// the end of its scope; path is empty when it could not be made.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

// One line of the summary: "label: value unit".
void PrintFigure(const std::string& label, double value, const std::string& unit);
// "label: ratio x (goal <= goal x): met" (or "not met"); atMost false means
// the goal is a lower bound.
void PrintRatio(const std::string& label, double ratio, double goal, bool atMost = true);

}  // namespace bench
