// The reference-counted interface base that every object crossing the
// host boundary carries, and the module's implementation of its count.
#pragma once

#include "AAX.h"

#include <atomic>
#include <cstdint>

class IACFUnknown
{
public:
    // Answers the object's interface for iid through object (adding a
    // reference), or AAX_ERROR_UNIMPLEMENTED with null.
    virtual AAX_Result QueryInterface(AAX_CTypeID iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IACFUnknown() = default;
};

// The count starts at one, the creator's reference; the last Release
// deletes the object. Live objects are counted module-wide so that the
// module can tell whether it may be unloaded.
class CACFUnknown
{
public:
    CACFUnknown();
    CACFUnknown(const CACFUnknown&) = delete;
    CACFUnknown& operator=(const CACFUnknown&) = delete;
    virtual ~CACFUnknown();

    static std::uint32_t LiveObjects();

protected:
    std::uint32_t InternalAddRef();
    std::uint32_t InternalRelease();

private:
    std::atomic<std::uint32_t> referenceCount_{1};
};
