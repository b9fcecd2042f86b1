// The measuring part of every benchmark program. A machine shared with other
// work moves absolute times by a factor of two between runs, so a path is
// only ever timed against its reference: both sides run in short batches of
// the same number of blocks, alternating (A B, then B A, ...), and each pair
// of neighbouring batches gives one ratio; the median of those ratios, with
// its quartiles, is the figure. Instruction counts come from callgrind: in
// that mode each side runs a fixed number of blocks between a reset and a
// labelled dump of callgrind's counters, and scripts/bench_callgrind.sh
// turns the dumps into counts per block and per frame.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TOLVAR_BENCH_ZERO_COUNTS() CALLGRIND_ZERO_STATS
#define TOLVAR_BENCH_DUMP_COUNTS(label) CALLGRIND_DUMP_STATS_AT(label)
#else
#define TOLVAR_BENCH_ZERO_COUNTS() ((void)0)
#define TOLVAR_BENCH_DUMP_COUNTS(label) ((void)(label))
#endif

namespace tolvarbench {

enum class Mode
{
    Time,      // interleaved batches, one table row per case
    Callgrind, // labelled counter dumps, to be run under valgrind --tool=callgrind
    Smoke,     // every case once, briefly: the program still builds and runs
};

struct Options
{
    Mode mode = Mode::Time;
    int pairs = 31;              // neighbouring batch pairs per case
    double batchSeconds = 0.002; // the shortest batch
    std::string setting;         // only this setting; empty: every one
    int frames = 0;              // only this block length; 0: every one
};

// --callgrind, --smoke, --pairs N, --setting NAME, --frames N. Anything else
// prints the usage and ends the program.
Options parseOptions(int argc, char** argv);

// The host block lengths every program measures.
constexpr int kBlockLengths[] = {16, 32, 64, 512, 4096};

// The two equaliser settings every program measures.
constexpr const char* kFlat = "flat";
constexpr const char* kThirteenBands = "13-bands";

bool wanted(const Options& options, const char* setting, int frames);

struct Spread
{
    double median = 0.0;
    double low = 0.0;  // first quartile
    double high = 0.0; // third quartile
};

Spread spreadOf(std::vector<double> values);

struct Timing
{
    Spread ratio;            // path / reference
    Spread pathNsPerFrame;
    Spread referenceNsPerFrame;
    int pairs = 0;
};

// What a table's columns mean, before its first row (nothing in callgrind
// mode, whose output is the dumps).
void printHead(const Options& options, const char* title, const char* path, const char* reference);
void printRow(const char* setting, int frames, const Timing& timing);
void printAloneHead(const Options& options, const char* title, const char* path);
void printAloneRow(const char* setting, int frames, const Spread& nsPerFrame, int batches);

// Keeps the compiler from dropping work whose result nothing reads.
inline void keep(const void* data)
{
    asm volatile("" : : "r"(data) : "memory");
}

using Clock = std::chrono::steady_clock;

template <typename Side>
double runBatch(Side& side, long blocks)
{
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < blocks; ++i) side();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Doubles the batch until it lasts the shortest batch time; warms the side
// up on the way.
template <typename Side>
long blocksPerBatch(Side& side, double seconds)
{
    long blocks = 1;
    while (runBatch(side, blocks) < seconds && blocks < (1L << 24)) blocks *= 2;
    return blocks;
}

// Batches, or pairs of batches, per case.
inline int batchesOf(const Options& options)
{
    return options.mode == Mode::Smoke ? 1 : options.pairs;
}

template <typename Path, typename Reference>
Timing timeInterleaved(Path& path, Reference& reference, int frames, const Options& options)
{
    const bool smoke = options.mode == Mode::Smoke;
    const long blocks = smoke ? 1 : blocksPerBatch(path, options.batchSeconds);
    if (!smoke) runBatch(reference, blocks);
    const int pairs = batchesOf(options);
    std::vector<double> ratios, pathTimes, referenceTimes;
    for (int p = 0; p < pairs; ++p) {
        double a, b;
        if (p % 2 == 0) {
            a = runBatch(path, blocks);
            b = runBatch(reference, blocks);
        } else {
            b = runBatch(reference, blocks);
            a = runBatch(path, blocks);
        }
        ratios.push_back(b > 0.0 ? a / b : 0.0);
        const double perFrame = 1e9 / (static_cast<double>(blocks) * frames);
        pathTimes.push_back(a * perFrame);
        referenceTimes.push_back(b * perFrame);
    }
    return {spreadOf(ratios), spreadOf(pathTimes), spreadOf(referenceTimes), pairs};
}

template <typename Path>
Spread timeAlone(Path& path, int frames, const Options& options)
{
    const long blocks = options.mode == Mode::Smoke ? 1 : blocksPerBatch(path, options.batchSeconds);
    std::vector<double> times;
    for (int p = 0; p < batchesOf(options); ++p)
        times.push_back(runBatch(path, blocks) * 1e9 / (static_cast<double>(blocks) * frames));
    return spreadOf(times);
}

// The label of one dump: what scripts/bench_callgrind.sh reads back.
std::string countLabel(const char* bench, const char* setting, int frames, const char* side, long blocks);
// Blocks per counted run: enough frames for a steady figure, at least a few blocks.
long countedBlocks(int frames);

template <typename Side>
void countInstructions(Side& side, const char* bench, const char* setting, int frames, const char* sideName)
{
    const long blocks = countedBlocks(frames);
    for (int i = 0; i < 4; ++i) side();
    const std::string label = countLabel(bench, setting, frames, sideName, blocks);
    TOLVAR_BENCH_ZERO_COUNTS();
    for (long i = 0; i < blocks; ++i) side();
    TOLVAR_BENCH_DUMP_COUNTS(label.c_str());
}

// One case of a program with two sides, in the mode the options ask for.
template <typename Path, typename Reference>
void measure(const Options& options, const char* bench, const char* setting, int frames, Path& path,
             Reference& reference)
{
    if (options.mode == Mode::Callgrind) {
        countInstructions(path, bench, setting, frames, "path");
        countInstructions(reference, bench, setting, frames, "reference");
        return;
    }
    printRow(setting, frames, timeInterleaved(path, reference, frames, options));
}

// One case of a program whose reference lives in another process.
template <typename Path>
void measureAlone(const Options& options, const char* bench, const char* setting, int frames, Path& path)
{
    if (options.mode == Mode::Callgrind) {
        countInstructions(path, bench, setting, frames, "path");
        return;
    }
    printAloneRow(setting, frames, timeAlone(path, frames, options), batchesOf(options));
}

} // namespace tolvarbench
