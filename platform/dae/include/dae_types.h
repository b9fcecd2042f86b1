// Plain records and codes that the DAE host library and its modules share.
// Layouts are fixed: the host and the module are built separately and meet
// only through these records and virtual calls.
#pragma once

#include <cstddef>
#include <cstdint>

// The library's classes have members named CreateProcess, which the real
// Windows header would rename (it defines CreateProcess as CreateProcessA):
// the header is read here once, and the macro dropped, before any of them.
#ifdef _WIN32
#include <windows.h>
#undef CreateProcess
#endif

typedef uint32_t OSType;

// Builds a four-character code: the first character in the most significant byte.
constexpr OSType DAEFourCC(const char (&text)[5])
{
    return (OSType(uint8_t(text[0])) << 24) | (OSType(uint8_t(text[1])) << 16) |
           (OSType(uint8_t(text[2])) << 8) | OSType(uint8_t(text[3]));
}

// Result codes of the library's services (16-bit values carried in int32).
enum : int32_t {
    kDAENoError = 0,
    kDAEBadParameter = -7030,       // a null pointer or a value out of range
    kDAEChunkNotFound = -7031,      // no chunk with that id is registered
    kDAEChunkTooSmall = -7032,      // a chunk record too short for its data
    kDAEControlNotFound = -7033,    // no control with that number
    kDAEServiceUnavailable = -7034, // DAE.DLL or one of its services is missing
    kDAENotOpen = -7035,            // close without a matching open
    kDAEQueueFull = -7036,          // a pending-message queue has no room
    kDAEOpenFailed = -7037,         // NewPlugIn let an exception out
    kDAEOutOfMemory = -7038,        // memory ran out inside a call into the module
    kDAECallFailed = -7039,         // a call into the module ended in another exception
};

// Process kinds, copied from the effect type into each process.
enum : int32_t {
    kDAEProcessKindAudioSuite = 1,
    kDAEProcessKindRTAS = 3,
};

// Capability codes the library adds by itself.
enum : int32_t {
    kDAECapabilityEveryType = 7,
    kDAECapabilityStemFormats = 29,
};

// Stem formats: 0 one channel, 1 two channels.
enum : int32_t {
    kDAEStemFormatMono = 0,
    kDAEStemFormatStereo = 1,
};

constexpr int kDAEMaxConnections = 48;
constexpr int32_t kDAENoSideChain = -42;

// The view rectangle: four signed 16-bit fields.
struct Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
static_assert(sizeof(Rect) == 8, "Rect is four int16 fields");

// A host event in the layout of the classic Mac OS event record.
struct EventRecord {
    int16_t what;      // 1: mouse down
    uint16_t message[2];
    uint16_t when[2];
    int16_t whereV;    // vertical mouse position
    int16_t whereH;    // horizontal mouse position
    uint16_t modifiers;
};
static_assert(offsetof(EventRecord, what) == 0, "event kind at byte 0");
static_assert(offsetof(EventRecord, whereV) == 10, "vertical position at byte 10");
static_assert(offsetof(EventRecord, whereH) == 12, "horizontal position at byte 12");
static_assert(sizeof(EventRecord) == 16, "event record size");

enum : int16_t { kDAEMouseDownEvent = 1 };

// A graphics port is a host object; modules only pass it on (see dae_host_ext.h).
struct GrafPort;
typedef GrafPort* GrafPtr;

// One host channel of a process: its samples and a frame count.
struct SConnection {
    float* buffer;
    int32_t frameCount;
};

// A settings chunk as the host hands it to a process: 56 header bytes, then data.
struct SFicPlugInChunk {
    int32_t fSize;           // whole record in bytes, header included (little-endian)
    int32_t fVersion;
    OSType fManufacturerID;
    OSType fProductID;
    OSType fPlugInID;
    OSType fChunkID;
    char fChunkName[32];
    unsigned char fData[8];  // the data runs on for fSize - 56 bytes
};
constexpr int32_t kFicPlugInChunkHeaderSize = 56;
// The data bytes a record's size field claims, worked out wider than the
// field so that no field value overflows: negative below the header's size.
constexpr int64_t DAEChunkDataSize(int32_t recordSize)
{
    return int64_t(recordSize) - kFicPlugInChunkHeaderSize;
}
static_assert(offsetof(SFicPlugInChunk, fData) == kFicPlugInChunkHeaderSize, "chunk data at byte 56");
static_assert(offsetof(SFicPlugInChunk, fSize) == 0, "size field first");

// The library's own chunk of control values (big-endian count, then values).
constexpr OSType kDAEControlsChunkID = DAEFourCC("DAEc");
