/*
 * Loads the equaliser's module and plays the VST 2 host towards it, for tests to drive. Each
 * TestHost creates one effect through the shared entry point, starts it at the given rate and
 * block size, and stops and closes it when destroyed. Tests reach the effect through dispatch, the
 * parameter calls and process; what the effect asks in return arrives at the static callback,
 * which finds the owning host and hands over to answer. There the call is logged under a mutex,
 * since it may come from another thread than the one reading the log.
 */
#include "test_host.h"

#include "WindowsPath.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace eqtest {
namespace {

// Stands in for the host while the entry runs, when the effect can already call back but does not
// carry its host's address yet. Being per thread, it keeps hosts constructed on different threads
// apart.
thread_local TestHost* gConstructing = nullptr;


} // namespace

// The module is loaded once and stays loaded, which keeps the pointer valid for later hosts. If
// loading throws, the static stays uninitialised and the next call tries again.
VstPluginMainProc equaliserEntry()
{
    static const VstPluginMainProc entry = [] {
        HMODULE module = LoadLibraryA(tolvartesting::windowsPathOf(TOLVAR_EQUALISER_PATH).c_str());
        if (module == nullptr) throw std::runtime_error("cannot load " TOLVAR_EQUALISER_PATH);
        // FARPROC stands for any signature; void* bridges the cast.
        auto proc = reinterpret_cast<VstPluginMainProc>(reinterpret_cast<void*>(GetProcAddress(module, "main")));
        if (proc == nullptr) throw std::runtime_error("no export main");
        return proc;
    }();
    return entry;
}

TestHost::TestHost(HostKind kind, double sampleRate, int blockSize)
    : hostSampleRate(sampleRate), hostBlockSize(blockSize), kind_(kind)
{
    gConstructing = this;
    effect_ = equaliserEntry()(&TestHost::callback);
    gConstructing = nullptr;
    // Throwing here skips the destructor, which would otherwise dispatch to a null effect.
    if (effect_ == nullptr) throw std::runtime_error("the entry returned no effect");
    // From now on callbacks find this host through the effect, so the object must keep its
    // address. It has to come before prepare, whose dispatches can call back.
    effect_->resvd1 = reinterpret_cast<VstIntPtr>(this);
    prepare(sampleRate, blockSize);
}

TestHost::~TestHost()
{
    // Processing is switched off before closing; effClose ends the effect's life, so it comes
    // last.
    dispatch(effMainsChanged, 0, 0);
    dispatch(effClose);
}

VstIntPtr TestHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void TestHost::setParameter(int index, float value)
{
    effect_->setParameter(effect_, index, value);
}

float TestHost::getParameter(int index)
{
    return effect_->getParameter(effect_, index);
}

// Rate and block size are set while the effect is suspended, and the resume at the end makes it
// start with both.
void TestHost::prepare(double sampleRate, int blockSize)
{
    hostSampleRate = sampleRate;
    hostBlockSize = blockSize;
    dispatch(effMainsChanged, 0, 0);
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    dispatch(effSetBlockSize, blockSize, blockSize);
    dispatch(effMainsChanged, 1, 1);
}

// Works in place, in blocks of at most block frames: 1000 frames in blocks of 256 run as 256, 256,
// 256 and 232. A longer channel keeps its surplus untouched, and block must be positive or the
// loop never advances.
void TestHost::process(std::vector<float>& left, std::vector<float>& right, int block)
{
    const std::size_t frames = std::min(left.size(), right.size());
    for (std::size_t done = 0; done < frames; done += static_cast<std::size_t>(block)) {
        const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(block), frames - done));
        float* channels[2] = {left.data() + done, right.data() + done};
        effect_->processReplacing(effect_, channels, channels, n);
    }
}

std::string TestHost::parameterText(int index)
{
    char text[1024] = {};
    dispatch(effGetParamDisplay, index, 0, text);
    return text;
}

// The one buffer carries the request in, as a tag followed by the raw bytes of the value, and the
// text out. strnlen bounds the read in case the text fills the buffer without a terminator.
std::string TestHost::textForValue(int index, float value)
{
    char text[36] = {};
    std::memcpy(text, kValueDisplayTag, kValueDisplayTagSize);
    std::memcpy(text + kValueDisplayValueOffset, &value, sizeof value);
    dispatch(effGetParamDisplay, index, 0, text);
    return std::string(text, strnlen(text, sizeof text));
}

std::string TestHost::parameterName(int index)
{
    char text[1024] = {};
    dispatch(effGetParamName, index, 0, text);
    return text;
}

std::string TestHost::parameterLabel(int index)
{
    char text[1024] = {};
    dispatch(effGetParamLabel, index, 0, text);
    return text;
}

std::string TestHost::programName()
{
    char text[1024] = {};
    dispatch(effGetProgramName, 0, 0, text);
    return text;
}

// Returns a copy made under the lock, so a test can walk it while further callbacks arrive.
std::vector<HostCall> TestHost::calls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

int TestHost::callCount(VstInt32 opcode) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [opcode](const HostCall& c) { return c.opcode == opcode; }));
}

void TestHost::clearCalls()
{
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

VstIntPtr VSTCALLBACK TestHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                         void* /*ptr*/, float opt)
{
    TestHost* host = effect != nullptr && effect->resvd1 != 0 ? reinterpret_cast<TestHost*>(effect->resvd1)
                                                               : gConstructing;
    return host != nullptr ? host->answer(opcode, index, value, opt) : 0;
}

VstIntPtr TestHost::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, float opt)
{
    {
        // The lock covers the logging alone. A silent host also logs the call before it replies 0.
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back({opcode, index, value, opt});
    }
    if (kind_ == HostKind::Silent) return 0;
    switch (opcode) {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetSampleRate:
        return static_cast<VstIntPtr>(hostSampleRate);
    case audioMasterGetBlockSize:
        return hostBlockSize;
    default:
        return 0;
    }
}

} // namespace eqtest
