/*
 * Runs the benchmarks registered with the library and sends each finished run two ways, to the
 * normal console output and into a store that a summary callback reads afterwards. RunBenchmarks
 * owns both the store and the reporter that fills it, so the figures exist only until the callback
 * returns. Lookups give 0 for a name that was not kept, and PrintRatio treats such a 0 as a goal
 * not met. The remaining helpers stand alone: percentiles, a self-removing folder and summary
 * lines.
 */
#include "bench/support/figures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

class KeepingReporter : public benchmark::ConsoleReporter {
public:
    explicit KeepingReporter(Figures& figures) : figures_(figures) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) figures_.Keep(run);
        ConsoleReporter::ReportRuns(runs);
    }

private:
    Figures& figures_;
};

}  // namespace

void Figures::Keep(const benchmark::BenchmarkReporter::Run& run) {
    if (run.error_occurred) return;
    bool median = run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate;
    if (median && run.aggregate_name != "median") return;
    // The key is the function's name without its arguments, so variants of one function share an
    // entry.
    std::string name = run.run_name.function_name;
    Entry& entry = entries_[name];
    // With repetitions, single runs overwrite one another until the median arrives; after that
    // only another median may replace the times.
    if (entry.median && !median) return;
    entry.median = median;
    // The library reports accumulated time: 2 s over 1000 iterations is kept as 0.002 s.
    double iterations = run.iterations > 0 ? static_cast<double>(run.iterations) : 1.0;
    entry.seconds = run.real_accumulated_time / iterations;
    entry.cpuSeconds = run.cpu_accumulated_time / iterations;
    for (const auto& [key, counter] : run.counters) entry.counters[key] = counter.value;
}

double Figures::Seconds(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? 0 : it->second.seconds;
}

double Figures::CpuSeconds(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? 0 : it->second.cpuSeconds;
}

double Figures::Counter(const std::string& name, const std::string& counter) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return 0;
    auto c = it->second.counters.find(counter);
    return c == it->second.counters.end() ? 0 : c->second;
}

int RunBenchmarks(int argc, char** argv, const std::function<void(const Figures&)>& summary) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so whatever is left stops the program
    // before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Figures figures;
    KeepingReporter reporter(figures);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("-- figures\n");
    summary(figures);
    std::fflush(stdout);
    return 0;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Ten values at p 0.5 give index 5, the sixth smallest; p 1 would give 10 and is held at 9.
    // Nothing is interpolated, so an even count yields the upper of the two middle values.
    size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[i];
}

double Median(std::vector<double> values) {
    return Percentile(std::move(values), 0.5);
}

TempFolder::TempFolder(const std::string& prefix) {
    // mkdtemp needs the name to end in six X's and overwrites them in place, hence the writable
    // string.
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (char* made = mkdtemp(tmpl.data())) path = made;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

void PrintFigure(const std::string& label, double value, const std::string& unit) {
    std::printf("%s: %.2f %s\n", label.c_str(), value, unit.c_str());
}

void PrintRatio(const std::string& label, double ratio, double goal, bool atMost) {
    bool met = ratio > 0 && (atMost ? ratio <= goal : ratio >= goal);
    std::printf("%s: %.2f x (goal %s %.4g x): %s\n", label.c_str(), ratio,
                atMost ? "<=" : ">=", goal, met ? "met" : "NOT met");
}

}  // namespace bench
