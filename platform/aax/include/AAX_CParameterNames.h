// A parameter's full name with its shortened forms, for hosts that ask for
// a name of a given maximum length.
#pragma once

#include "AAX_CString.h"

#include <cstdint>
#include <vector>

class AAX_CParameterNames
{
public:
    explicit AAX_CParameterNames(const AAX_CString& name) : name_(name) {}

    const AAX_CString& Name() const { return name_; }
    void SetName(const AAX_CString& name) { name_ = name; }
    void Add(const AAX_CString& shortened) { shortened_.push_back(shortened); }
    void Clear() { shortened_.clear(); }
    const AAX_CString& OfLength(std::int32_t length) const;

private:
    AAX_CString name_;
    std::vector<AAX_CString> shortened_;
};
