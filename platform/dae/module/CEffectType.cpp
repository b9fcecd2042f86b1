/*
 * Describes one effect a module offers and builds processes of it. A type is first given its
 * names, capabilities, stem formats and factory; CreateProcess then calls the factory, copies the
 * process kind and channel counts into the new process and lets it initialise itself. The RTAS and
 * AS variants differ only in the process kind they pass on.
 */
#include "CEffectType.h"

#include "CDAEError.h"
#include "CEffectProcess.h"
#include "DAENameList.h"

namespace {
// 0 marks a format that is neither mono nor stereo, which DefineStemFormats refuses.
int16_t ChannelsOfStemFormat(int32_t format)
{
    switch (format) {
    case kDAEStemFormatMono:
        return 1;
    case kDAEStemFormatStereo:
        return 2;
    default:
        return 0;
    }
}
}  // namespace

CEffectType::CEffectType(OSType typeCode, OSType productCode, int32_t version, int32_t processKind)
    : fTypeCode(typeCode), fProductCode(productCode), fVersion(version), fProcessKind(processKind)
{
    AddCapability(kDAECapabilityEveryType);
}

CEffectType::~CEffectType() = default;

OSType CEffectType::GetTypeCode() const { return fTypeCode; }

OSType CEffectType::GetProductCode() const { return fProductCode; }

int32_t CEffectType::GetProcessKind() const { return fProcessKind; }

void CEffectType::GetName(char* name, int32_t maxLength) const
{
    DAENameForLength(fNames.c_str(), maxLength, name);
}

int32_t CEffectType::GetNumCapabilities() const { return int32_t(fCapabilities.size()); }

int32_t CEffectType::GetCapability(int32_t index) const
{
    return index >= 0 && index < int32_t(fCapabilities.size()) ? fCapabilities[size_t(index)] : 0;
}

int32_t CEffectType::GetTypeAttribute() const { return fTypeAttribute; }

int32_t CEffectType::GetInputStemFormat() const { return fInputFormat; }

int32_t CEffectType::GetOutputStemFormat() const { return fOutputFormat; }

int32_t CEffectType::GetStemFormatArgument() const { return fStemArgument; }

void CEffectType::DefineTypeNames(const char* names) { fNames = names != nullptr ? names : ""; }

void CEffectType::AddCapability(int32_t code) { fCapabilities.push_back(code); }

void CEffectType::SetTypeAttribute(int32_t value) { fTypeAttribute = value; }

void CEffectType::DefineStemFormats(int32_t inputFormat, int32_t outputFormat, int32_t argument)
{
    // Both formats are checked before either is stored, so a refused call leaves the type as it
    // was.
    if (ChannelsOfStemFormat(inputFormat) == 0 || ChannelsOfStemFormat(outputFormat) == 0)
        throw CDAEError(int16_t(kDAEBadParameter));
    fInputFormat = inputFormat;
    fOutputFormat = outputFormat;
    fStemArgument = argument;
    AddCapability(kDAECapabilityStemFormats);
}

void CEffectType::DefineCreateProcess(DAECreateProcessProc factory) { fFactory = factory; }

// Exceptions from the factory and the set-up steps are turned into result codes; result itself may
// be null. On success the caller gets the process to own. Without a factory the answer is null
// with kDAENoError, so a null pointer alone does not mean an error.
CEffectProcess* CEffectType::CreateProcess(int32_t* result)
{
    int32_t ignored = kDAENoError;
    int32_t& answer = result != nullptr ? *result : ignored;
    answer = kDAENoError;
    if (fFactory == nullptr)
        return nullptr;
    CEffectProcess* process = nullptr;
    try {
        process = fFactory();
    } catch (...) {
        answer = DAEResultOfCurrentException();
        return nullptr;
    }
    if (process == nullptr) {
        // Factories answer null when memory runs out.
        answer = kDAEOutOfMemory;
        return nullptr;
    }
    try {
        // These fields are set before EffectInit so that it can read them and override the
        // side-chain setting. Mono in and stereo out, for example, gives one input, two outputs
        // and side-chain index 1.
        process->fProcessType = fProcessKind;
        process->fNumInputs = ChannelsOfStemFormat(fInputFormat);
        process->fNumOutputs = ChannelsOfStemFormat(fOutputFormat);
        // The side-chain input follows the main inputs and counts as
        // connected until the process or the host says otherwise.
        process->fSideChainIndex = process->fNumInputs;
        process->SetSideChainConnected(true);
        process->EffectInit();
        if (!CProcess::IsBuiltInViewSuppressed())
            process->BuildBuiltInView();
    } catch (...) {
        // The constructor has already registered the process with the group, if there is one;
        // deleting it also takes it off that list.
        delete process;
        answer = DAEResultOfCurrentException();
        return nullptr;
    }
    return process;
}

CEffectTypeRTAS::CEffectTypeRTAS(OSType typeCode, OSType productCode, int32_t version)
    : CEffectType(typeCode, productCode, version, kDAEProcessKindRTAS)
{
}

CEffectTypeRTAS::~CEffectTypeRTAS() = default;

CEffectTypeAS::CEffectTypeAS(OSType typeCode, OSType productCode, int32_t version)
    : CEffectType(typeCode, productCode, version, kDAEProcessKindAudioSuite)
{
}

CEffectTypeAS::~CEffectTypeAS() = default;
