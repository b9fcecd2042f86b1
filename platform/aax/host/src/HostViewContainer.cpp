/*
 * Supplies the window class for the host's views and applies a GUI's size requests to the native
 * window behind the container.
 */
#include "aax_host/HostViewContainer.h"

#include "WindowFrame.h"

#include <cmath>

namespace aaxhost {

namespace {

constexpr const char* kWindowClass = "TolvarAaxHostView";

LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

const char* hostWindowClass()
{
    // A static local runs its initialiser once, even with several threads calling, so a failed
    // registration is remembered too and not tried again.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = hostWindowProc;
        windowClass.lpszClassName = kWindowClass;
        // A class of this name already registered in the process counts as success.
        return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered ? kWindowClass : nullptr;
}

AAX_Result HostViewContainer::QueryInterface(AAX_CTypeID iid, void** object)
{
    if (object == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (iid != kAAX_IID_Unknown && iid != kAAX_IID_ViewContainer)
    {
        *object = nullptr;
        return AAX_ERROR_UNIMPLEMENTED;
    }
    *object = static_cast<AAX_IViewContainer*>(this);
    AddRef();
    return AAX_SUCCESS;
}

AAX_Result HostViewContainer::SetViewSize(AAX_Point& size)
{
    // Recorded before the type check, so requests are listed even for containers whose window is
    // not resized.
    sizeRequests_.push_back(size);
    // Sizes round to the nearest pixel: 400.5 becomes 401.
    if (type_ == AAX_eViewContainer_Type_HWND && nativeView_ != nullptr)
        tolvartesting::setClientSize(static_cast<HWND>(nativeView_), static_cast<int>(std::lround(size.horz)),
                                     static_cast<int>(std::lround(size.vert)));
    return AAX_SUCCESS;
}

} // namespace aaxhost
