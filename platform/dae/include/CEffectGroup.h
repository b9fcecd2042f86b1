// The process group: the module's identity and its effect types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dae_types.h"

class CEffectType;
class CProcess;

class CEffectGroup {
public:
    CEffectGroup();

    // Initialisation, first in the table: calls CreateEffectTypes.
    virtual int32_t Initialize();
    virtual ~CEffectGroup();  // deletes the effect types

    // Host side.
    virtual void GetProductName(char* name, int32_t maxLength) const;       // room for maxLength + 1
    virtual void GetManufacturerName(char* name, int32_t maxLength) const;  // room for maxLength + 1
    virtual int32_t GetProductNumber() const;
    virtual OSType GetManufacturerCode() const;
    virtual int32_t GetNumGroupCapabilities() const;
    virtual int32_t GetGroupCapability(int32_t index) const;
    virtual int32_t GetNumEffectTypes() const;
    virtual CEffectType* GetEffectType(int32_t index) const;
    // The rate new processes start with (integer Hz).
    virtual void SetSampleRate(int32_t sampleRate);
    virtual int32_t GetSampleRate() const;

    // The group idle service: the library's idle handling of every live
    // process (never the module's own idle overrides; re-entry is ignored).
    void ServiceIdle();

    void DefineProductNames(const char* names, int32_t productNumber);
    void DefineManufacturerNames(const char* names, OSType manufacturerCode);
    void AddGroupCapability(int32_t code);
    // The group owns the type from here on.
    void AddEffectType(CEffectType* type);

    // Processes register themselves while they live.
    void RegisterProcess(CProcess* process);
    void UnregisterProcess(CProcess* process);

    CEffectGroup(const CEffectGroup&) = delete;
    CEffectGroup& operator=(const CEffectGroup&) = delete;

protected:
    // Creates and adds the effect types; last in the table.
    virtual void CreateEffectTypes() = 0;

private:
    std::string fProductNames;
    int32_t fProductNumber = 0;
    std::string fManufacturerNames;
    OSType fManufacturerCode = 0;
    std::vector<int32_t> fCapabilities;
    std::vector<CEffectType*> fTypes;
    std::vector<CProcess*> fProcesses;
    int32_t fSampleRate = 44100;
    bool fInIdle = false;
};
