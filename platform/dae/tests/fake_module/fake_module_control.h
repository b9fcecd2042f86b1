// What a test sets and reads of the fake DAE module, through GetProcAddress.
#pragma once

#include <cstdint>

// How NewPlugIn behaves on the next open.
enum FakeNewPlugInMode : int32_t {
    kFakeSucceed = 0,
    kFakeReturnCode = 1,     // builds the group, then answers the code
    kFakeThrowDAEError = 2,  // builds the group, then throws CDAEError(code)
    kFakeThrowOther = 3,     // builds the group, then throws std::bad_alloc
};

struct FakeModuleLog {
    int32_t newPlugInCalls;
    int32_t newPlugInArgument;
    int32_t deleteCalls;
    int32_t groupsDeleted;      // DeleteProcessGroup calls that found a group
    int32_t pushCount;          // PushControlToCore calls
    int32_t lastPushNumber;
    int32_t lastPushValue;      // the control's value as the notification saw it
    int32_t effectInitCalls;
    int32_t effectInitKind;     // process kind seen by EffectInit
    int32_t effectInitInputs;
    int32_t lastBypassed;       // bypass state of the last ProcessBuffer
};

typedef void (*FakeModule_SetModeProc)(int32_t mode, int32_t code);
typedef void (*FakeModule_GetLogProc)(FakeModuleLog* log);
typedef void (*FakeModule_ResetProc)();
typedef void (*FakeModule_SuppressViewProc)(int32_t suppress);

// Control numbers of the fake process.
enum : int32_t { kFakeBypass = 1, kFakeGain = 2, kFakeMode = 3 };
// Its registered chunk and the size it registers.
constexpr int32_t kFakeChunkSize = 100;
