// A DAE host: opens a module file, lists its effect types and creates
// processes through their factories. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DAEHostProcess.h"
#include "DAEModule.h"
#include "dae_types.h"
#include "windows.h"

class CEffectGroup;
class CEffectType;

// What the host learns of one effect type.
struct DAEHostTypeInfo {
    OSType typeCode = 0;
    OSType productCode = 0;
    int32_t processKind = 0;
    std::vector<int32_t> capabilities;
    int32_t typeAttribute = 0;
    int32_t inputStemFormat = -1;
    int32_t outputStemFormat = -1;
    int32_t stemFormatArgument = 0;
};

class DAEHost {
public:
    DAEHost() = default;
    ~DAEHost();  // closes an open module

    // LoadLibraryA of the module, its entry by name, the open procedure,
    // then the group. Answers kDAENoError or the open's result;
    // kDAEServiceUnavailable when the file or its entry is missing, or the
    // module publishes no group.
    int32_t Open(const char* modulePath);
    // The close procedure, then FreeLibrary. Answers the close result.
    int32_t Close();
    bool IsOpen() const { return fModule != nullptr; }
    HMODULE Module() const { return fModule; }
    CEffectGroup* Group() const { return fGroup; }

    // The open or close procedure once more, without loading or freeing.
    int32_t CallOpen();
    int32_t CallClose();

    int32_t GetNumEffectTypes() const;
    CEffectType* GetEffectType(int32_t index) const;
    DAEHostTypeInfo DescribeType(int32_t index) const;
    std::string TypeName(int32_t index, int32_t maxLength) const;
    std::string ProductName(int32_t maxLength) const;
    std::string ManufacturerName(int32_t maxLength) const;

    // The rate processes are built with from now on.
    void SetSampleRate(int32_t sampleRate);
    // Null when the type has no factory or building the process failed;
    // result (when asked for) is then the library's code for the failure.
    std::unique_ptr<DAEHostProcess> CreateProcess(int32_t typeIndex, int32_t* result = nullptr);

private:
    HMODULE fModule = nullptr;
    DAEPlugInEntryProc fEntry = nullptr;
    CEffectGroup* fGroup = nullptr;
    bool fOpened = false;
};
