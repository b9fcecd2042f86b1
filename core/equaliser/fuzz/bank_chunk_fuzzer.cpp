// The equaliser's bank chunk as a host hands it back, whatever its bytes:
// effSetChunk, then a save, every text and a render stay inside their
// buffers, and the render stays finite.
#include "vst2/vst2.h"
#include "windows.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Announced through effSetBlockSize and also the length of each render, so the effect is never
// asked for more frames than it was told of.
constexpr int kFrames = 64;
// The smallest buffers either module gives for each text.
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kLabelSize = 16;
constexpr std::size_t kDisplaySize = 36;
constexpr std::size_t kProgramNameSize = 64;

VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    // 2400 stands for VST 2.4. Every other opcode gets 0, so the effect has to manage with a host
    // that offers nothing else.
    return opcode == audioMasterVersion ? 2400 : 0;
}

AEffect* openEqualiser()
{
    HMODULE library = LoadLibraryA(TOLVAR_EQUALISER_PATH);
    auto entry = library != nullptr
                     ? reinterpret_cast<AEffect* (*)(audioMasterCallback)>(
                           reinterpret_cast<void (*)()>(GetProcAddress(library, "main")))
                     : nullptr;
    AEffect* effect = entry != nullptr ? entry(hostCallback) : nullptr;
    if (effect == nullptr)
        std::abort();
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher(effect, effSetBlockSize, 0, kFrames, nullptr, 0.0f);
    // Processing is switched on last, once the effect knows its sample rate and block size, which
    // is the order VST hosts follow.
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    return effect;
}

void readTexts(AEffect* effect)
{
    for (VstInt32 i = 0; i < effect->numParams; ++i)
    {
        // Fresh heap blocks of exactly the promised size let a memory checker see a write that
        // runs even one byte over.
        std::vector<char> name(kNameSize), label(kLabelSize), display(kDisplaySize);
        effect->dispatcher(effect, effGetParamName, i, 0, name.data(), 0.0f);
        effect->dispatcher(effect, effGetParamLabel, i, 0, label.data(), 0.0f);
        effect->dispatcher(effect, effGetParamDisplay, i, 0, display.data(), 0.0f);
        const float value = effect->getParameter(effect, i);
        // Written as a negation so that NaN, which fails both comparisons, aborts too.
        if (!(value >= 0.0f && value <= 1.0f))
            std::abort();
    }
    std::vector<char> program(kProgramNameSize);
    effect->dispatcher(effect, effGetProgramName, 0, 0, program.data(), 0.0f);
}

void render(AEffect* effect)
{
    static float left[kFrames], right[kFrames];
    // An impulse, then a quarter-scale sine. It is written anew each time because the render works
    // in place and overwrites it.
    for (int n = 0; n < kFrames; ++n)
        left[n] = right[n] = n == 0 ? 1.0f : 0.25f * std::sin(0.3f * static_cast<float>(n));
    float* channels[2] = {left, right};
    effect->processReplacing(effect, channels, channels, kFrames);
    for (int n = 0; n < kFrames; ++n)
        if (!std::isfinite(left[n]) || !std::isfinite(right[n]))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Opened once per process and never closed, so state left by one input is still there for the
    // next.
    static AEffect* const effect = openEqualiser();
    effect->dispatcher(effect, effSetChunk, 0, static_cast<VstIntPtr>(size), const_cast<std::uint8_t*>(data), 0.0f);
    void* chunk = nullptr;
    const VstIntPtr length = effect->dispatcher(effect, effGetChunk, 0, 0, &chunk, 0.0f);
    // A null pointer passes only with length 0, which makes the copy below empty.
    if (length < 0 || (length > 0 && chunk == nullptr))
        std::abort();
    // Copied because the pointer refers to the effect's own memory, which the next effSetChunk may
    // change.
    const std::vector<std::uint8_t> saved(static_cast<const std::uint8_t*>(chunk),
                                          static_cast<const std::uint8_t*>(chunk) + length);
    readTexts(effect);
    render(effect);
    // What was saved restores.
    effect->dispatcher(effect, effSetChunk, 0, static_cast<VstIntPtr>(saved.size()),
                       const_cast<std::uint8_t*>(saved.data()), 0.0f);
    render(effect);
    return 0;
}
