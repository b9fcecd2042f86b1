// A text handed across the host boundary: the side that asks owns it, the
// side that answers sets it.
#pragma once

class AAX_IString
{
public:
    virtual const char* Get() const = 0;
    virtual void Set(const char* text) = 0;

protected:
    ~AAX_IString() = default;
};
