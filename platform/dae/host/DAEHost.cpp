/*
 * Loads a module library, calls its entry procedure to open it and to fetch its effect group, and
 * answers type and name queries from that group. Open sets the module handle, entry and group that
 * the other calls share; without a group, queries give empty, zero or null answers. Close calls
 * the module's close procedure before it frees the library, so nothing obtained from the group may
 * be used afterwards.
 */
#include "DAEHost.h"

#include "CEffectGroup.h"
#include "CEffectProcess.h"
#include "CEffectType.h"

namespace {
// The getter comes as a member pointer, so both group names share one way of handling the buffer.
std::string NameOf(void (CEffectGroup::*get)(char*, int32_t) const, const CEffectGroup* group, int32_t maxLength)
{
    if (group == nullptr || maxLength < 0)
        return std::string();
    // One byte more than maxLength leaves room for the terminator, and the zero fill ends the text
    // even if the getter writes nothing. With maxLength 8 and the name "Gain", 9 bytes shrink to
    // 4.
    std::string name(size_t(maxLength) + 1, '\0');
    (group->*get)(&name[0], maxLength);
    name.resize(std::char_traits<char>::length(name.c_str()));
    return name;
}
}  // namespace

DAEHost::~DAEHost()
{
    if (IsOpen())
        Close();
}

int32_t DAEHost::Open(const char* modulePath)
{
    // A second Open would otherwise overwrite the handle and leave the first module loaded.
    if (IsOpen())
        Close();
    fModule = LoadLibraryA(modulePath);
    if (fModule == nullptr)
        return kDAEServiceUnavailable;
    FARPROC entry = GetProcAddress(fModule, DAE_PLUGIN_ENTRY_NAME);
    if (entry == nullptr) {
        FreeLibrary(fModule);
        fModule = nullptr;
        return kDAEServiceUnavailable;
    }
    fEntry = reinterpret_cast<DAEPlugInEntryProc>(reinterpret_cast<void*>(entry));
    const int32_t result = CallOpen();
    // The module stays loaded after a failed open procedure: IsOpen is true and CallOpen can try
    // again. Close then frees it without the close procedure, because fOpened is still false.
    if (result != kDAENoError)
        return result;
    if (fGroup == nullptr)
        return kDAEServiceUnavailable;
    return kDAENoError;
}

int32_t DAEHost::CallOpen()
{
    if (fEntry == nullptr)
        return kDAENotOpen;
    const int32_t result = fEntry(kDAEEntryOpen, nullptr);
    void* group = nullptr;
    // The group is asked for whatever the open answered, so fGroup shows what the module publishes
    // now, or null if it writes nothing.
    fEntry(kDAEEntryDescribe, &group);
    fGroup = static_cast<CEffectGroup*>(group);
    if (result == kDAENoError)
        fOpened = true;
    return result;
}

int32_t DAEHost::CallClose()
{
    if (fEntry == nullptr)
        return kDAENotOpen;
    const int32_t result = fEntry(kDAEEntryClose, nullptr);
    void* group = nullptr;
    fEntry(kDAEEntryDescribe, &group);
    fGroup = static_cast<CEffectGroup*>(group);
    return result;
}

int32_t DAEHost::Close()
{
    if (!IsOpen())
        return kDAENotOpen;
    // The entry lies inside the library, so it must be called before FreeLibrary. A module that
    // never opened successfully is just freed.
    const int32_t result = fOpened ? CallClose() : kDAENoError;
    FreeLibrary(fModule);
    fModule = nullptr;
    fEntry = nullptr;
    fGroup = nullptr;
    fOpened = false;
    return result;
}

int32_t DAEHost::GetNumEffectTypes() const { return fGroup != nullptr ? fGroup->GetNumEffectTypes() : 0; }

CEffectType* DAEHost::GetEffectType(int32_t index) const
{
    return fGroup != nullptr ? fGroup->GetEffectType(index) : nullptr;
}

DAEHostTypeInfo DAEHost::DescribeType(int32_t index) const
{
    DAEHostTypeInfo info;
    const CEffectType* type = GetEffectType(index);
    // An unknown index gives the defaults, recognisable by stem formats of -1.
    if (type == nullptr)
        return info;
    info.typeCode = type->GetTypeCode();
    info.productCode = type->GetProductCode();
    info.processKind = type->GetProcessKind();
    for (int32_t i = 0; i < type->GetNumCapabilities(); ++i)
        info.capabilities.push_back(type->GetCapability(i));
    info.typeAttribute = type->GetTypeAttribute();
    info.inputStemFormat = type->GetInputStemFormat();
    info.outputStemFormat = type->GetOutputStemFormat();
    info.stemFormatArgument = type->GetStemFormatArgument();
    return info;
}

std::string DAEHost::TypeName(int32_t index, int32_t maxLength) const
{
    const CEffectType* type = GetEffectType(index);
    if (type == nullptr || maxLength < 0)
        return std::string();
    std::string name(size_t(maxLength) + 1, '\0');
    type->GetName(&name[0], maxLength);
    name.resize(std::char_traits<char>::length(name.c_str()));
    return name;
}

std::string DAEHost::ProductName(int32_t maxLength) const
{
    return NameOf(&CEffectGroup::GetProductName, fGroup, maxLength);
}

std::string DAEHost::ManufacturerName(int32_t maxLength) const
{
    return NameOf(&CEffectGroup::GetManufacturerName, fGroup, maxLength);
}

void DAEHost::SetSampleRate(int32_t sampleRate)
{
    if (fGroup != nullptr)
        fGroup->SetSampleRate(sampleRate);
}

std::unique_ptr<DAEHostProcess> DAEHost::CreateProcess(int32_t typeIndex, int32_t* result)
{
    // Set first, so an unknown type index is reported as a bad parameter; the factory gets the
    // same pointer for its own code.
    if (result != nullptr)
        *result = kDAEBadParameter;
    CEffectType* type = GetEffectType(typeIndex);
    if (type == nullptr)
        return nullptr;
    CEffectProcess* process = type->CreateProcess(result);
    if (process == nullptr)
        return nullptr;
    // Until the wrapper exists nobody owns the process, so a failed allocation must delete it
    // here.
    try {
        return std::unique_ptr<DAEHostProcess>(new DAEHostProcess(process));
    } catch (...) {
        delete process;
        throw;
    }
}
