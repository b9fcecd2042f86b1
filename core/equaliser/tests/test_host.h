// A small VST 2 host for the equaliser's tests: it loads the built library
// the way the adapters do (LoadLibraryA, then the export "main"), owns one
// effect instance, answers the effect's requests and records them.
#pragma once

#include <vst2/vst2.h>

#include <mutex>
#include <string>
#include <vector>

namespace eqtest {

struct HostCall
{
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
};

enum class HostKind
{
    Answering, // knows its sample rate and block size
    Silent,    // answers 0 to every request
};

// The library's entry point; the library stays loaded for the test run.
VstPluginMainProc equaliserEntry();

class TestHost
{
public:
    explicit TestHost(HostKind kind = HostKind::Answering, double sampleRate = 44100.0, int blockSize = 512);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    AEffect* effect() const { return effect_; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);
    void setParameter(int index, float value);
    float getParameter(int index);

    // What a host does when its rate or block size changes: suspend, tell,
    // resume. The host's own answers follow the new values.
    void prepare(double sampleRate, int blockSize = 512);

    // Processes the two channels in place, handing the effect blocks of at
    // most `block` frames.
    void process(std::vector<float>& left, std::vector<float>& right, int block = 512);

    std::string parameterText(int index);
    std::string textForValue(int index, float value);
    std::string parameterName(int index);
    std::string parameterLabel(int index);
    std::string programName();

    std::vector<HostCall> calls() const;
    int callCount(VstInt32 opcode) const;
    void clearCalls();

    double hostSampleRate;
    int hostBlockSize;

private:
    static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                          void* ptr, float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, float opt);

    HostKind kind_;
    AEffect* effect_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<HostCall> calls_;
};

} // namespace eqtest
