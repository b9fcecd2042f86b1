// A native view the host gives a GUI object: a window of the host's own
// class. Size requests resize the window and are recorded.
#pragma once

#include "AAX_IViewContainer.h"
#include "windows.h"

#include <vector>

namespace aaxhost {

class HostViewContainer : public AAX_IViewContainer
{
public:
    HostViewContainer(std::int32_t type, void* nativeView) : type_(type), nativeView_(nativeView) {}
    virtual ~HostViewContainer() = default;

    AAX_Result QueryInterface(AAX_CTypeID iid, void** object) override;
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override { return --references_; }

    std::int32_t GetType() override { return type_; }
    void* GetPtr() override { return nativeView_; }
    AAX_Result SetViewSize(AAX_Point& size) override;

    const std::vector<AAX_Point>& sizeRequests() const { return sizeRequests_; }
    std::uint32_t references() const { return references_; }

private:
    std::int32_t type_;
    void* nativeView_;
    std::vector<AAX_Point> sizeRequests_;
    std::uint32_t references_ = 0;
};

// The host's window class, registered once per process.
const char* hostWindowClass();

} // namespace aaxhost
