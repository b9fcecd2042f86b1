// The library's host control. Control values are int32 from INT32_MIN to
// INT32_MAX; the library keeps each control's current value and hands it to
// the host. The current value is atomic: renders read the bypass control.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class CPluginControl {
public:
    CPluginControl(int32_t controlNumber, const char* names);

    // Slot order matters to the modules that override these.
    virtual int32_t GetControlNumber() const;
    virtual int32_t GetDefaultValue() const = 0;
    virtual void SetDefaultValue(int32_t value) = 0;
    virtual int32_t GetNumSteps() const = 0;
    // Control value from typed text; kDAEBadParameter when it is no number.
    virtual int32_t ConvertStringToValue(const char* text, int32_t* value) const = 0;
    virtual bool IsKeyValid(char key) const = 0;
    // The entry of the name list that fits maxLength (see DAENameList.h);
    // name has room for maxLength + 1 bytes.
    virtual void GetNameOfLength(char* name, int32_t maxLength) const;
    virtual int32_t GetOrientation() const;   // fixed: 0, horizontal
    virtual int32_t GetControlType() const;   // fixed per kind (below)
    virtual bool IsVisible() const;           // fixed: true
    // Text for value, at most maxLength characters and a zero; text has
    // room for maxLength + 1 bytes.
    virtual void GetValueString(char* text, int32_t maxLength, int32_t value) const = 0;
    virtual bool IsAutomatable() const;
    virtual ~CPluginControl();

    int32_t GetValue() const { return fValue.load(); }
    void SetValue(int32_t value) { fValue.store(value); }
    void SetAutomatable(bool automatable) { fAutomatable = automatable; }
    const char* GetNames() const { return fNames.c_str(); }

    enum : int32_t { kControlTypeContinuous = 1, kControlTypeDiscrete = 2, kControlTypeOnOff = 3 };

    CPluginControl(const CPluginControl&) = delete;
    CPluginControl& operator=(const CPluginControl&) = delete;

protected:
    bool fAutomatable = true;

private:
    int32_t fControlNumber;
    std::string fNames;
    std::atomic<int32_t> fValue{0};
};
