/*
 * Brings the core up and takes it down for both kinds of process. The constructor loads the core
 * and sets its rate and block size before it builds controls from the core's parameters, allocates
 * the buffers and places the bypass indices; only then does it let parameter reports through. The
 * destructor waits for a running render before it releases anything.
 */
#include "CWrapperProcess.h"

#include <cstring>
#include <new>
#include <thread>

#include "CPluginControl_ContinuousVST.h"
#include "CPluginControl_DiscreteVST.h"
#include "CPluginControl_OnOff.h"
#include "ControlName.h"
#include "ControlNumbers.h"
#include "ProcessLimits.h"
#include "vst2/vst2.h"

namespace {

constexpr const char* kCoreFileName = "ZRV Tarvine2.dll";
constexpr const char* kMasterBypassName = "Master Bypass\nMstr Byp\nMBYP";
constexpr std::size_t kParamNameSize = 32;
// Room for a core that writes more of a parameter name than a control keeps.
constexpr std::size_t kParamNameRoom = 256;
constexpr const char* kStateChunkName = "Complete State";

std::unique_ptr<float[]> NewClearedBuffer()
{
    // The empty parentheses zero the samples. The bypass rings rely on it for silence before the
    // first delayed frame, and silentSideChainFrames starts out counting the whole side-chain
    // buffer as silent.
    return std::unique_ptr<float[]>(new float[rtas::kCoreBufferFrames]());
}

} // namespace

CWrapperProcess::CWrapperProcess()
{
    wrapper.reset(CreatePluginWrapper(static_cast<CEffectProcess*>(this)));
    // The wrapper answers an exhausted memory with null; the library expects
    // the allocation failure itself.
    if (!wrapper)
        throw std::bad_alloc();
    wrapper->SetCallback(static_cast<CPluginWrapperCallback*>(this));
    wrapper->LoadCore(kCoreFileName);

    int32_t sampleRate = GetSampleRate();
    if (sampleRate == 0)
        sampleRate = rtas::kFallbackSampleRate;
    wrapper->SetSampleRate(static_cast<float>(sampleRate));

    // A core call never covers more frames than the core buffers hold.
    quantum = GetMaximumRTASQuantum();
    if (quantum > rtas::kCoreBufferFrames)
        quantum = rtas::kCoreBufferFrames;
    wrapper->SetBlockSize(quantum);
    wrapper->Resume();

    BuildControls();
    AllocateBuffers();

    coreLatency = rtas::CompensatedLatency(wrapper->GetLatency());
    bypassDelay.writeIndex = 0;
    // Reading starts coreLatency frames behind writing. For 1,000 that is position 64,536, so the
    // frame written at 0 is read 1,000 frames later; for 0 the cast wraps 65,536 to 0 and both
    // indices coincide.
    bypassDelay.readIndex = static_cast<uint16_t>(rtas::kCoreBufferFrames - coreLatency);

    // Until now OnCoreParameterChanged and RefreshAllControls return early, so the core cannot
    // write to controls that do not exist yet.
    ready.store(1);

    int32_t chunkSize = 0;
    wrapper->GetChunkSize(&chunkSize);
    registeredChunkSize = chunkSize;
    AddChunk(kStateChunkID, kStateChunkName, chunkSize);
}

void CWrapperProcess::BuildControls()
{
    const int32_t numParams = wrapper->GetNumParams();

    // The library owns a control from the moment it is handed over, even
    // when adding it fails, so nothing here may free it again.
    AddControl(new CPluginControl_OnOff(rtas::kMasterBypassControl, kMasterBypassName, false, true));
    DefineMasterBypassControl(rtas::kMasterBypassControl);

    for (int32_t i = 0; i < numParams; ++i) {
        char parameterName[kParamNameRoom] = {};
        wrapper->GetParamName(i, parameterName);
        // Cuts the name to 31 characters, however much of the larger room the core filled.
        parameterName[kParamNameSize - 1] = '\0';
        char controlName[rtas::kControlNameSize];
        rtas::BuildControlName(i, parameterName, controlName);

        // Zeroed first, so a core that fills in nothing has no flag set and gets a continuous
        // control.
        VstParameterProperties properties{};
        wrapper->GetParamProperties(i, &properties);
        std::unique_ptr<CPluginControl> control;
        if ((properties.flags & kVstParameterUsesIntStep) != 0)
            control.reset(new CPluginControl_DiscreteVST(i + rtas::kFirstCoreControl, controlName, wrapper.get(),
                                                         properties.minInteger, properties.maxInteger));
        else
            control.reset(new CPluginControl_ContinuousVST(i + rtas::kFirstCoreControl, controlName, wrapper.get()));
        AddControl(control.release());
    }
}

void CWrapperProcess::AllocateBuffers()
{
    inputBufferLeft = NewClearedBuffer();
    inputBufferRight = NewClearedBuffer();
    outputBufferLeft = NewClearedBuffer();
    outputBufferRight = NewClearedBuffer();
    sideChainBuffer = NewClearedBuffer();
    bypassDelay.left = NewClearedBuffer();
    bypassDelay.right = NewClearedBuffer();
}

CWrapperProcess::~CWrapperProcess()
{
    // ProcessBuffer holds this at 1 while it uses the buffers and the wrapper released below.
    while (renderBusy.load() != 0)
        std::this_thread::yield();
    inputBufferLeft.reset();
    inputBufferRight.reset();
    outputBufferLeft.reset();
    outputBufferRight.reset();
    sideChainBuffer.reset();
    bypassDelay.left.reset();
    bypassDelay.right.reset();
    // The member is null before the wrapper's destructor runs, so a parameter report arriving
    // meanwhile stops at the null checks.
    std::unique_ptr<CPluginWrapperInterface> leaving = std::move(wrapper);
    leaving.reset();
}
