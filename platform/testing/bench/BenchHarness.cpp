/*
 * Reads the command line of a benchmark program, decides which cases it runs, and turns measured
 * batch times into a printed table. parseOptions fills the Options that wanted and the two head
 * printers consult. The timing templates in the header hand their samples to spreadOf, and the
 * resulting quartiles reach the row printers. Callgrind runs use countedBlocks and countLabel
 * instead of the table.
 */
#include "BenchHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tolvarbench {
namespace {

constexpr long kCountedFrames = 16384;
constexpr long kFewestCountedBlocks = 4;

// Callers rely on this not returning: wholeNumber would otherwise go on to hand back the rejected
// value.
[[noreturn]] void usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--pairs N] [--batch-us N] [--setting %s|%s] [--frames N] [--smoke | --callgrind]\n"
                 "  time mode (default): path and reference interleaved, median ratio of neighbouring batches\n"
                 "  --smoke: every case once, no figures worth reading\n"
                 "  --callgrind: labelled counter dumps; run through scripts/bench_callgrind.sh\n",
                 program, kFlat, kThirteenBands);
    std::exit(2);
}

// Accepts 1 to 1000000 with nothing after the digits. strtol clamps an overflowing number to the
// limits of long, so the range test rejects it too, and what passes fits an int.
int wholeNumber(const char* text, const char* program)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 1000000) usage(program);
    return static_cast<int>(value);
}

// Linear interpolation between the two nearest ranks.
double quantile(const std::vector<double>& sorted, double q)
{
    // The list must be sorted and not empty, as size() - 1 would wrap around at zero. With 31
    // values and q = 0.25 the position is 7.5, halfway between sorted[7] and sorted[8].
    const double position = q * static_cast<double>(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(position);
    // Stays on the last element when there is no higher rank, as with the single sample of a smoke
    // run.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double share = position - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * share;
}

} // namespace

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        // An option given last without its value matches no branch below and so ends in usage.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(word, "--callgrind") == 0)
            options.mode = Mode::Callgrind;
        else if (std::strcmp(word, "--smoke") == 0)
            options.mode = Mode::Smoke;
        else if (std::strcmp(word, "--pairs") == 0 && hasValue)
            options.pairs = wholeNumber(argv[++i], argv[0]);
        else if (std::strcmp(word, "--frames") == 0 && hasValue)
            options.frames = wholeNumber(argv[++i], argv[0]);
        else if (std::strcmp(word, "--batch-us") == 0 && hasValue)
            options.batchSeconds = wholeNumber(argv[++i], argv[0]) * 1e-6;
        else if (std::strcmp(word, "--setting") == 0 && hasValue)
            options.setting = argv[++i];
        else
            usage(argv[0]);
    }
    if (!options.setting.empty() && options.setting != kFlat && options.setting != kThirteenBands) usage(argv[0]);
    return options;
}

bool wanted(const Options& options, const char* setting, int frames)
{
    return (options.setting.empty() || options.setting == setting) && (options.frames == 0 || options.frames == frames);
}

Spread spreadOf(std::vector<double> values)
{
    // Keeps an empty list away from quantile; the result is all zeros.
    if (values.empty()) return {};
    // The list is a copy, so the caller's samples keep their order.
    std::sort(values.begin(), values.end());
    return {quantile(values, 0.5), quantile(values, 0.25), quantile(values, 0.75)};
}

void printHead(const Options& options, const char* title, const char* path, const char* reference)
{
    if (options.mode == Mode::Callgrind) return;
    std::printf("# %s\n", title);
    std::printf("# ratio: median of %s / %s over neighbouring batch pairs; q1, q3: its quartiles\n", path, reference);
    // The column widths here must match those in printRow.
    std::printf("%-9s %6s %8s %8s %8s %14s %14s %6s\n", "setting", "frames", "ratio", "q1", "q3", "path ns/frame",
                "ref ns/frame", "pairs");
    std::fflush(stdout);
}

void printRow(const char* setting, int frames, const Timing& timing)
{
    std::printf("%-9s %6d %8.3f %8.3f %8.3f %14.2f %14.2f %6d\n", setting, frames, timing.ratio.median,
                timing.ratio.low, timing.ratio.high, timing.pathNsPerFrame.median, timing.referenceNsPerFrame.median,
                timing.pairs);
    // Flushed row by row, so a long run shows its progress even when the output is piped.
    std::fflush(stdout);
}

void printAloneHead(const Options& options, const char* title, const char* path)
{
    if (options.mode == Mode::Callgrind) return;
    std::printf("# %s\n", title);
    std::printf("# %s alone: median time per frame over batches; q1, q3: its quartiles\n", path);
    std::printf("%-9s %6s %14s %8s %8s %6s\n", "setting", "frames", "path ns/frame", "q1", "q3", "pairs");
    std::fflush(stdout);
}

void printAloneRow(const char* setting, int frames, const Spread& nsPerFrame, int batches)
{
    std::printf("%-9s %6d %14.2f %8.2f %8.2f %6d\n", setting, frames, nsPerFrame.median, nsPerFrame.low,
                nsPerFrame.high, batches);
    std::fflush(stdout);
}

std::string countLabel(const char* bench, const char* setting, int frames, const char* side, long blocks)
{
    return std::string("bench=") + bench + " setting=" + setting + " frames=" + std::to_string(frames)
           + " side=" + side + " blocks=" + std::to_string(blocks);
}

long countedBlocks(int frames)
{
    // Shorter blocks run more often: 64 frames give 256 blocks, 4096 give 4, and longer ones stay
    // at 4.
    return std::max(kFewestCountedBlocks, kCountedFrames / frames);
}

} // namespace tolvarbench
