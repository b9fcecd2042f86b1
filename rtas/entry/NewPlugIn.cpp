// The module's entry: creates the process group and publishes it to the
// library, which opens and closes the module around it.
#include "CDAEError.h"
#include "CWrapperProcessGroup.h"
#include "DAEModule.h"

namespace {

constexpr int16_t kNoGroupCreated = -7003;
constexpr int16_t kUnexpectedFailure = -7401;

} // namespace

extern "C" int16_t NewPlugIn(int32_t)
{
    try {
        CWrapperProcessGroup* group = CreateProcessGroup();
        gProcessGroup = group;
        if (group == nullptr)
            return kNoGroupCreated;
        group->Initialize();
        return 0;
    } catch (const CDAEError& error) {
        return error.Code();
    } catch (...) {
        return kUnexpectedFailure;
    }
}

void DeleteProcessGroup()
{
    try {
        if (gProcessGroup != nullptr) {
            CEffectGroup* group = gProcessGroup;
            delete group;
            gProcessGroup = nullptr;
        }
    } catch (...) {
        // The close procedure has no way to report a failure.
    }
}
