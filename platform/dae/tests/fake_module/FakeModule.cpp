// A tiny module over the DAE library: one real-time and one offline type of
// a process that doubles its input, with a bypass, a continuous gain and a
// discrete mode control.
#include <cmath>
#include <new>

#include "DAEPlugIn.h"
#include "fake_module_control.h"

// extern "C" keeps the plain names that GetProcAddress looks up, and default visibility exports
// them even from a build that hides symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Globals of the module, so the log outlives the process group and can still be read after a close
// while the module stays loaded.
FakeModuleLog gLog;
int32_t gMode = kFakeSucceed;
int32_t gCode = 0;
bool gSuppressView = false;

class CFakeGain : public CPluginControl_Continuous {
public:
    CFakeGain(int32_t number) : CPluginControl_Continuous(number, "Gain\nGn\n", 0.0, 1.0, 0.5, true, "x") {}
    int32_t GetNumSteps() const override { return 100; }
    // Spreads 0..1 over the whole int32 range and rounds to nearest: 0 gives -2147483648, 0.5
    // gives 0 and 1 gives 2147483647. Clamping first keeps infinities and other outsiders within
    // the cast's range.
    int32_t ConvertRealToControlValue(double real) const override
    {
        const double t = real < 0.0 ? 0.0 : real > 1.0 ? 1.0 : real;
        return int32_t(std::floor(4294967295.0 * t - 2147483648.0 + 0.5));
    }
    // Inverse mapping; the value becomes a double before the offset is added, since the sum would
    // not fit in int32.
    double ConvertControlValueToReal(int32_t value) const override
    {
        return (double(value) + 2147483648.0) / 4294967295.0;
    }
};

class CFakeProcess : public CEffectProcessAS {
public:
    CFakeProcess()
    {
        AddControl(new CPluginControl_OnOff(kFakeBypass, "Master Bypass\nBypass\nByp", false, true));
        DefineMasterBypassControl(kFakeBypass);
        AddControl(new CFakeGain(kFakeGain));
        AddControl(new CPluginControl_Discrete(kFakeMode, "Mode\nMd", 0, 3, 1, false));
        // Registers an id and a size; this class overrides no chunk getter or setter, so it
        // supplies no data for the id.
        AddChunk(DAEFourCC("Fake"), "Fake State", kFakeChunkSize);
    }

    void EffectInit() override
    {
        ++gLog.effectInitCalls;
        gLog.effectInitKind = GetProcessType();
        gLog.effectInitInputs = GetNumInputs();
        // The library's flag is static and is turned on here, never off; FakeModule_Reset clears
        // it.
        if (gSuppressView)
            SetBuiltInViewSuppressed(true);
    }

    void PushControlToCore(int32_t controlNumber) override
    {
        ++gLog.pushCount;
        gLog.lastPushNumber = controlNumber;
        // Reads the value back during the notification, which shows whether it was stored before
        // the call.
        GetControlValue(controlNumber, &gLog.lastPushValue);
    }

    // Handles connection 0 alone; a second channel stays untouched. With 5 input frames it writes
    // 5, sets the input count to 0 to mark them consumed, and returns 5.
    int32_t ProcessBuffer(bool bypassed) override
    {
        gLog.lastBypassed = bypassed;
        SConnection* in = GetInputConnection(0);
        SConnection* out = GetOutputConnection(0);
        if (in == nullptr || out == nullptr)
            return 0;
        const int32_t frames = in->frameCount;
        for (int32_t n = 0; n < frames; ++n)
            out->buffer[n] = bypassed ? in->buffer[n] : 2.0f * in->buffer[n];
        in->frameCount = 0;
        out->frameCount = frames;
        return frames;
    }
};

CEffectProcess* CreateFakeProcess() { return new CFakeProcess; }

class CFakeGroup : public CEffectGroup {
public:
    CFakeGroup()
    {
        DefineProductNames("Fake Product\nFakeP\nFP", 1);
        DefineManufacturerNames("Fake Maker\nFM", DAEFourCC("FkMk"));
        AddGroupCapability(14);
    }

protected:
    // The order of the AddEffectType calls fixes the host's indices: 0 is real time and stereo, 1
    // is offline and mono.
    void CreateEffectTypes() override
    {
        CEffectType* realTime = new CEffectTypeRTAS(DAEFourCC("FkRs"), DAEFourCC("FkPr"), 1);
        realTime->DefineTypeNames("Fake Real Time\nFakeRT\nFRT");
        realTime->AddCapability(8);
        realTime->SetTypeAttribute(6);
        realTime->DefineStemFormats(kDAEStemFormatStereo, kDAEStemFormatStereo, 0);
        realTime->DefineCreateProcess(CreateFakeProcess);
        AddEffectType(realTime);
        CEffectType* offline = new CEffectTypeAS(DAEFourCC("FkAs"), DAEFourCC("FkPr"), 1);
        offline->DefineTypeNames("Fake Offline\nFakeAS");
        offline->DefineStemFormats(kDAEStemFormatMono, kDAEStemFormatMono, 0);
        offline->DefineCreateProcess(CreateFakeProcess);
        AddEffectType(offline);
    }
};
}  // namespace

// The group is built before the mode is looked at, so the failing modes leave a group behind for
// the caller's cleanup to delete.
extern "C" int16_t NewPlugIn(int32_t unused)
{
    ++gLog.newPlugInCalls;
    gLog.newPlugInArgument = unused;
    gProcessGroup = new CFakeGroup;
    gProcessGroup->Initialize();
    switch (gMode) {
    case kFakeReturnCode:
        return int16_t(gCode);
    case kFakeThrowDAEError:
        throw CDAEError(int16_t(gCode));
    case kFakeThrowOther:
        throw std::bad_alloc();
    default:
        return 0;
    }
}

// Counts calls and real deletions apart; clearing the pointer makes a repeated call delete
// nothing.
void DeleteProcessGroup()
{
    ++gLog.deleteCalls;
    if (gProcessGroup != nullptr) {
        ++gLog.groupsDeleted;
        delete gProcessGroup;
        gProcessGroup = nullptr;
    }
}

FAKE_EXPORT void FakeModule_SetMode(int32_t mode, int32_t code)
{
    gMode = mode;
    gCode = code;
}

FAKE_EXPORT void FakeModule_GetLog(FakeModuleLog* log) { *log = gLog; }

FAKE_EXPORT void FakeModule_Reset()
{
    gLog = FakeModuleLog{};
    gMode = kFakeSucceed;
    gCode = 0;
    gSuppressView = false;
    CProcess::SetBuiltInViewSuppressed(false);
}

FAKE_EXPORT void FakeModule_SuppressView(int32_t suppress) { gSuppressView = suppress != 0; }
