// The answers of the DAE.DLL stand-in, set by tests. Tests set them on the
// main thread before the module asks; the counters are atomic.
#include "dae_dll_control.h"

#include <atomic>

namespace {
// One prepared reply: answer goes out through the caller's pointer, result is the return value.
struct SGestaltAnswer {
    OSType selector;
    int32_t answer;
    int32_t result;
};
constexpr int kMaxAnswers = 32;
SGestaltAnswer gAnswers[kMaxAnswers];
// Only the entries below this count are valid.
int gAnswerCount = 0;
int32_t gMaximumQuantum = 0;
std::atomic<int32_t> gGestaltCalls{0};
std::atomic<int32_t> gQuantumCalls{0};
}  // namespace

// A selector already held is replaced in place, so it appears at most once and the lookup can stop
// at its first match.
void DAEControl_SetGestalt(OSType selector, int32_t answer, int32_t result)
{
    for (int i = 0; i < gAnswerCount; ++i) {
        if (gAnswers[i].selector == selector) {
            gAnswers[i] = SGestaltAnswer{selector, answer, result};
            return;
        }
    }
    // With 32 selectors held, a new one is ignored; held ones can still be replaced.
    if (gAnswerCount < kMaxAnswers)
        gAnswers[gAnswerCount++] = SGestaltAnswer{selector, answer, result};
}

void DAEControl_SetMaximumQuantum(int32_t quantum) { gMaximumQuantum = quantum; }

void DAEControl_Reset(void)
{
    // Old entries may stay in the array, since lookups stop at the count.
    gAnswerCount = 0;
    gMaximumQuantum = 0;
    gGestaltCalls = 0;
    gQuantumCalls = 0;
}

int32_t DAEControl_GetGestaltCalls(void) { return gGestaltCalls.load(); }

int32_t DAEControl_GetQuantumCalls(void) { return gQuantumCalls.load(); }

int32_t DAEControl_AnswerGestalt(OSType selector, int32_t* answer)
{
    // Counted before the lookup, so unknown selectors count too.
    ++gGestaltCalls;
    for (int i = 0; i < gAnswerCount; ++i) {
        if (gAnswers[i].selector == selector) {
            // A caller may pass null to get the result alone.
            if (answer != nullptr)
                *answer = gAnswers[i].answer;
            return gAnswers[i].result;
        }
    }
    return kDAEBadParameter;
}

int32_t DAEControl_AnswerMaximumQuantum(void)
{
    ++gQuantumCalls;
    return gMaximumQuantum;
}
