// A text that the host hands to a module to be filled.
#pragma once

#include "AAX_IString.h"

#include <string>

namespace aaxhost {

class HostString : public AAX_IString
{
public:
    const char* Get() const override { return text_.c_str(); }
    void Set(const char* text) override { text_ = text != nullptr ? text : ""; }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

} // namespace aaxhost
