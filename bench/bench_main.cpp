// The benchmark program: runs every benchmark with Google Benchmark's usual output, then
// prints one line per operation with the library's time, glm's and their ratio. With
// repetitions the table takes the medians; without, the single runs.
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
                figure.median = median;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %12s %12s %8s\n", "operation", "lumwick ns", "glm ns", "ratio");
        for (const std::string& operation : ComparedOperations()) {
            const auto lumwick = figures.find(operation + "/lumwick");
            const auto glm = figures.find(operation + "/glm");
            if (lumwick == figures.end() || glm == figures.end())
                continue; // filtered out
            std::printf("%-28s %12.2f %12.2f %8.3f\n", operation.c_str(),
                        lumwick->second.nanoseconds, glm->second.nanoseconds,
                        lumwick->second.nanoseconds / glm->second.nanoseconds);
        }
        std::fflush(stdout);
    }

private:
    struct Figure {
        double nanoseconds = 0;
        bool median = false;
    };
    std::map<std::string, Figure> figures;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
