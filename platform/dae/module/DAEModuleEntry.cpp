// The library's open and close procedures and the entry a host looks up.
#include "CDAEError.h"
#include "DAEModule.h"

namespace {
// Opens that have not been closed; 0 while the module is closed or after a
// failed first open.
int32_t gOpenCount = 0;

int16_t CallNewPlugIn()
{
    try {
        return NewPlugIn(0);
    } catch (const CDAEError& error) {
        return error.Code();
    } catch (...) {
        return int16_t(kDAEOpenFailed);
    }
}
}  // namespace

int16_t DAEOpenModule()
{
    if (gOpenCount > 0) {
        ++gOpenCount;
        return kDAENoError;
    }
    const int16_t result = CallNewPlugIn();
    if (result != kDAENoError) {
        DeleteProcessGroup();
        return result;
    }
    gOpenCount = 1;
    return kDAENoError;
}

int16_t DAECloseModule()
{
    if (gOpenCount == 0)
        return int16_t(kDAENotOpen);
    if (--gOpenCount == 0)
        DeleteProcessGroup();
    return kDAENoError;
}

extern "C" int32_t DAEPlugInEntry(int32_t selector, void** out)
{
    switch (selector) {
    case kDAEEntryOpen:
        return DAEOpenModule();
    case kDAEEntryClose:
        return DAECloseModule();
    case kDAEEntryDescribe:
        if (out == nullptr)
            return kDAEBadParameter;
        *out = gProcessGroup;
        return kDAENoError;
    default:
        return kDAEBadParameter;
    }
}
