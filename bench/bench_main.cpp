// The benchmark program: runs every benchmark with Google Benchmark's usual output, then
// prints one line per operation with our time, the peer's and their ratio, and, for the
// operations that report their heap's peak, the two peaks and their ratio. With
// repetitions the tables take the medians; without, the single runs.
#include "bench/comparison.h"

#include <cstdio>
#include <map>
#include <unistd.h>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // A reporter of the program's own does not get the library's --benchmark_color
    // choice, so it makes it here: colours on a terminal, none in a file or a pipe.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration;
            Figure& figure = figures[run.run_name.function_name];
            if (median || (single && !figure.median)) {
                figure.nanoseconds = run.GetAdjustedRealTime() *
                                     benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                     benchmark::GetTimeUnitMultiplier(run.time_unit);
                const auto heap = run.counters.find(HeapPeakCounter);
                figure.heapPeak = heap == run.counters.end() ? -1 : heap->second.value;
                figure.median = median;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-40s %14s %14s %8s  %s\n", "operation", "lumwick ns", "peer ns",
                    "ratio", "peer");
        for (const auto& [operation, peer, ours, theirs] : Pairs()) {
            std::printf("%-40s %14.2f %14.2f %8.3f  %s\n", operation.c_str(), ours.nanoseconds,
                        theirs.nanoseconds, ours.nanoseconds / theirs.nanoseconds,
                        peer.c_str());
        }
        bool heading = false;
        for (const auto& [operation, peer, ours, theirs] : Pairs()) {
            if (ours.heapPeak < 0 || theirs.heapPeak <= 0) {
                continue;
            }
            if (!heading) {
                std::printf("\n%-40s %14s %14s %8s  %s\n", "heap peak", "lumwick MiB",
                            "peer MiB", "ratio", "peer");
                heading = true;
            }
            constexpr double MiB = 1 << 20;
            std::printf("%-40s %14.2f %14.2f %8.3f  %s\n", operation.c_str(),
                        ours.heapPeak / MiB, theirs.heapPeak / MiB,
                        ours.heapPeak / theirs.heapPeak, peer.c_str());
        }
        std::fflush(stdout);
    }

private:
    struct Figure {
        double nanoseconds = 0;
        double heapPeak = -1; // bytes; -1 when the benchmark reports none
        bool median = false;
    };
    struct Pair {
        std::string operation;
        std::string peer;
        Figure ours;
        Figure theirs;
    };

    // The operations whose two benchmarks both ran (a filter may leave one out).
    std::vector<Pair> Pairs() const {
        std::vector<Pair> pairs;
        for (const Comparison& comparison : Comparisons()) {
            const auto ours = figures.find(comparison.operation + "/lumwick");
            const auto theirs = figures.find(comparison.operation + "/" + comparison.peer);
            if (ours != figures.end() && theirs != figures.end()) {
                pairs.push_back(
                    {comparison.operation, comparison.peer, ours->second, theirs->second});
            }
        }
        return pairs;
    }

    std::map<std::string, Figure> figures;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
