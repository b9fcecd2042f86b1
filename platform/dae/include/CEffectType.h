// Effect types: identity, capabilities and stem formats of one kind of
// process, and the factory that builds its processes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dae_types.h"

class CEffectProcess;
typedef CEffectProcess* (*DAECreateProcessProc)();

class CEffectType {
public:
    // Adds capability 7.
    CEffectType(OSType typeCode, OSType productCode, int32_t version, int32_t processKind);
    virtual ~CEffectType();

    // Host side.
    virtual OSType GetTypeCode() const;
    virtual OSType GetProductCode() const;
    virtual int32_t GetProcessKind() const;
    virtual void GetName(char* name, int32_t maxLength) const;  // room for maxLength + 1
    virtual int32_t GetNumCapabilities() const;
    virtual int32_t GetCapability(int32_t index) const;
    virtual int32_t GetTypeAttribute() const;
    virtual int32_t GetInputStemFormat() const;
    virtual int32_t GetOutputStemFormat() const;
    virtual int32_t GetStemFormatArgument() const;
    // Builds a process through the factory and sets it up: kind and channel
    // counts from this type, the side chain connected at the input
    // connection after the main inputs, then its EffectInit, then the built-in view
    // unless suppressed. Null without a factory, when the factory yields
    // none, or when building fails; no exception leaves it. The result (when
    // asked for) is kDAENoError, or the code of the failure
    // (DAEResultOfCurrentException; kDAEOutOfMemory for a factory's null).
    virtual CEffectProcess* CreateProcess(int32_t* result = nullptr);

    void DefineTypeNames(const char* names);
    void AddCapability(int32_t code);
    void SetTypeAttribute(int32_t value);
    // 0 one channel, 1 two; also adds capability 29. Other formats throw
    // CDAEError(kDAEBadParameter).
    void DefineStemFormats(int32_t inputFormat, int32_t outputFormat, int32_t argument);
    void DefineCreateProcess(DAECreateProcessProc factory);

    CEffectType(const CEffectType&) = delete;
    CEffectType& operator=(const CEffectType&) = delete;

private:
    OSType fTypeCode;
    OSType fProductCode;
    [[maybe_unused]] int32_t fVersion;  // kept as the host gave it; nothing reads it here
    int32_t fProcessKind;
    std::string fNames;
    std::vector<int32_t> fCapabilities;
    int32_t fTypeAttribute = 0;
    int32_t fInputFormat = -1;
    int32_t fOutputFormat = -1;
    int32_t fStemArgument = 0;
    DAECreateProcessProc fFactory = nullptr;
};

class CEffectTypeRTAS : public CEffectType {
public:
    CEffectTypeRTAS(OSType typeCode, OSType productCode, int32_t version);
    ~CEffectTypeRTAS() override;
};

class CEffectTypeAS : public CEffectType {
public:
    CEffectTypeAS(OSType typeCode, OSType productCode, int32_t version);
    ~CEffectTypeAS() override;
};
