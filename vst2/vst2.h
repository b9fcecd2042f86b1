// The VST 2 vocabulary spoken between a host and an effect library: record
// layouts, opcodes, flags and the calling convention. Written from the
// published numbers. Pointer-sized fields are intptr_t so that one set of
// declarations holds on both the 32-bit and the 64-bit side.
#pragma once

#include <cstddef>
#include <cstdint>

#define VSTCALLBACK

using VstInt16 = std::int16_t;
using VstInt32 = std::int32_t;
using VstIntPtr = std::intptr_t;

// Declared ahead of its definition because the function types below take an AEffect pointer, while
// the record itself holds pointers of those types.
struct AEffect;

using audioMasterCallback = VstIntPtr(VSTCALLBACK*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                    VstIntPtr value, void* ptr, float opt);
using AEffectDispatcherProc = VstIntPtr(VSTCALLBACK*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                      VstIntPtr value, void* ptr, float opt);
using AEffectProcessProc = void(VSTCALLBACK*)(AEffect* effect, float** inputs, float** outputs,
                                              VstInt32 sampleFrames);
using AEffectProcessDoubleProc = void(VSTCALLBACK*)(AEffect* effect, double** inputs, double** outputs,
                                                    VstInt32 sampleFrames);
using AEffectSetParameterProc = void(VSTCALLBACK*)(AEffect* effect, VstInt32 index, float parameter);
using AEffectGetParameterProc = float(VSTCALLBACK*)(AEffect* effect, VstInt32 index);

// The signature of the library's exported entry ("main", else "Main").
using VstPluginMainProc = AEffect*(VSTCALLBACK*)(audioMasterCallback host);

// A four-character code as a 32-bit value, first character in the most
// significant byte.
constexpr VstInt32 vstFourCC(char a, char b, char c, char d)
{
    // The cast through unsigned char stops a character above 0x7F from sign-extending into the
    // higher bytes where char is signed. Shifting as an unsigned 32-bit value keeps a set top bit
    // from overflowing a signed type.
    return static_cast<VstInt32>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24)
                                 | (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16)
                                 | (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8)
                                 | static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

// The bytes 0x56, 0x73, 0x74, 0x50 give 0x56737450. In the memory of a little-endian machine they
// stand in the opposite order.
constexpr VstInt32 kEffectMagic = vstFourCC('V', 's', 't', 'P');

// Host and library are compiled separately and share this record by address, so field order and
// widths are a binary contract. Inserting, removing or resizing a field shifts what follows it;
// the assertions at the end of the file turn such a change into a compile error.
struct AEffect
{
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // the accumulating process call; nobody here uses it
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    // A combination of VstAEffectFlags bits, so test it with a mask and not by equality.
    VstInt32 flags;
    VstIntPtr resvd1; // the host's own back-pointer
    VstIntPtr resvd2;
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    void* object;
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    // Keeps the record at its full size: 136 + 56 = 192 bytes with 8-byte pointers, 88 + 56 = 144
    // with 4-byte ones.
    char future[56];
};

// Single bits that combine in AEffect::flags. A core with an editor, replacing processing and
// program chunks has 0x01 + 0x10 + 0x20 = 0x31.
enum VstAEffectFlags : VstInt32
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Requests from the host to the effect, passed as the dispatcher's `opcode`. The values are shared
// with separately built binaries, so the gaps must stay and a new entry needs its explicit number.
enum AEffectOpcodes : VstInt32
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effGetProgramNameIndexed = 29,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effCanDo = 51,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
};

// Requests in the other direction, from the effect to the host callback. The two number ranges
// overlap: 3 is audioMasterIdle here but effGetProgram in the dispatcher. Both enums convert
// silently to VstInt32, so the compiler does not catch a mix-up.
enum AudioMasterOpcodes : VstInt32
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// Texts that a host hands out or fills, with room for the terminating zero.
enum VstStringConstants : VstInt32
{
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32,
};

// Eight doubles followed by six 32-bit integers, 64 + 24 = 88 bytes. Without pointers in it, the
// layout is the same on both widths.
struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    // Says which of the optional fields above hold usable values; check the matching
    // VstTimeInfoFlags bit before reading one.
    VstInt32 flags;
};

// The low bits describe the transport and automation state, while the bits from kVstNanosValid
// upwards vouch for fields. Playing with valid musical position, tempo and time signature is 0x2 +
// 0x200 + 0x400 + 0x2000 = 0x2602.
enum VstTimeInfoFlags : VstInt32
{
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

enum VstEventTypes : VstInt32
{
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// The general view of an event. Its first four fields match those of VstMidiEvent, so a reader can
// look at `type` first and then choose the record to cast to.
struct VstEvent
{
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    // Covers the same 16 bytes that VstMidiEvent divides into noteLength through reserved2.
    char data[16];
};

// The list as handed to the core: a header, then the event pointers. The
// declared two pointers are the published minimum; real lists are longer.
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    // sizeof(VstEvents) has room for two pointers, so a longer list needs its storage computed
    // from the offset of this array. Five events take 16 + 5 * 8 = 56 bytes with 8-byte pointers
    // and 8 + 5 * 4 = 28 with 4-byte ones.
    VstEvent* events[2];
};

struct VstMidiEvent
{
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    // Raw MIDI bytes in plain char: where char is signed, a note-on status of 0x90 reads as -112.
    // Convert to unsigned char before comparing or shifting.
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// The order is top, left, bottom, right in 16-bit fields, unlike the Win32 RECT, so the two cannot
// be cast to each other. An area 600 wide and 400 high at the origin is {0, 0, 400, 600}.
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

// Bits of VstParameterProperties::flags. Several of them tell which group of fields is filled in;
// kVstParameterUsesIntegerMinMax, for one, vouches for minInteger and maxInteger.
enum VstParameterFlags : VstInt32
{
    kVstParameterIsSwitch = 1 << 0,
    kVstParameterUsesIntegerMinMax = 1 << 1,
    kVstParameterUsesFloatStep = 1 << 2,
    kVstParameterUsesIntStep = 1 << 3,
    kVstParameterSupportsDisplayIndex = 1 << 4,
    kVstParameterSupportsDisplayCategory = 1 << 5,
    kVstParameterCanRamp = 1 << 6,
};

// Fixed-width fields without pointers or padding, so one layout serves both widths.
struct VstParameterProperties
{
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[64];
    VstInt32 flags;
    VstInt32 minInteger;
    VstInt32 maxInteger;
    VstInt32 stepInteger;
    VstInt32 largeStepInteger;
    char shortLabel[8];
    VstInt16 displayIndex;
    VstInt16 category;
    VstInt16 numParametersInCategory;
    VstInt16 reserved;
    char categoryLabel[24];
    char future[16];
};

// The request that asks a core for the text of a given value rather than of
// its current one: the tag in bytes 0-3 of the effGetParamDisplay buffer,
// the float in the machine's own byte order in bytes 4-7, a zero in byte 8.
constexpr unsigned char kValueDisplayTag[4] = {0x31, 0x45, 0x41, 0x44}; // "1EAD"
constexpr std::size_t kValueDisplayTagSize = 4;
// The float follows the tag directly. Copying its bytes with memcpy avoids relying on the
// alignment of a character buffer.
constexpr std::size_t kValueDisplayValueOffset = 4;
// 4 tag bytes + 4 value bytes + 1 zero = 9. That is one more than kVstMaxParamStrLen, so a buffer
// sized by that constant cannot hold the request.
constexpr std::size_t kValueDisplayRequestSize = 9;

// --- layouts that adapters and cores rely on, on both widths ---------------

constexpr std::size_t kVstPtr = sizeof(void*);

static_assert(sizeof(VstIntPtr) == kVstPtr, "pointer-sized fields must follow the pointer width");
static_assert(offsetof(AEffect, magic) == 0);
// With 8-byte pointers, 4 bytes of padding follow `magic`, so it takes up one whole pointer slot
// on either width.
static_assert(offsetof(AEffect, dispatcher) == kVstPtr);
static_assert(offsetof(AEffect, process) == 2 * kVstPtr);
static_assert(offsetof(AEffect, setParameter) == 3 * kVstPtr);
static_assert(offsetof(AEffect, getParameter) == 4 * kVstPtr);
static_assert(offsetof(AEffect, numPrograms) == 5 * kVstPtr);
static_assert(offsetof(AEffect, numParams) == 5 * kVstPtr + 4);
static_assert(offsetof(AEffect, numInputs) == 5 * kVstPtr + 8);
static_assert(offsetof(AEffect, numOutputs) == 5 * kVstPtr + 12);
static_assert(offsetof(AEffect, flags) == 5 * kVstPtr + 16);
// The flags end at byte 60 with 8-byte pointers and alignment moves this field to 64; with 4-byte
// pointers they end at 40 and no gap arises.
static_assert(offsetof(AEffect, resvd1) == (kVstPtr == 8 ? 64 : 40));
static_assert(offsetof(AEffect, resvd2) == (kVstPtr == 8 ? 72 : 44));
static_assert(offsetof(AEffect, initialDelay) == (kVstPtr == 8 ? 80 : 48));
static_assert(offsetof(AEffect, object) == (kVstPtr == 8 ? 96 : 64));
static_assert(offsetof(AEffect, uniqueID) == (kVstPtr == 8 ? 112 : 72));
static_assert(offsetof(AEffect, version) == (kVstPtr == 8 ? 116 : 76));
static_assert(offsetof(AEffect, processReplacing) == (kVstPtr == 8 ? 120 : 80));
static_assert(offsetof(AEffect, processDoubleReplacing) == (kVstPtr == 8 ? 128 : 84));
static_assert(sizeof(AEffect) == (kVstPtr == 8 ? 192 : 144));

static_assert(sizeof(VstTimeInfo) == 88);
static_assert(offsetof(VstTimeInfo, sampleRate) == 8);
static_assert(offsetof(VstTimeInfo, ppqPos) == 24);
static_assert(offsetof(VstTimeInfo, tempo) == 32);
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64);
static_assert(offsetof(VstTimeInfo, timeSigDenominator) == 68);
static_assert(offsetof(VstTimeInfo, flags) == 84);

static_assert(sizeof(VstEvent) == 32);
// Equal sizes let an event slot of one type hold the other.
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstMidiEvent, deltaFrames) == 8);
static_assert(offsetof(VstMidiEvent, midiData) == 24);
static_assert(offsetof(VstMidiEvent, detune) == 28);
static_assert(offsetof(VstMidiEvent, noteOffVelocity) == 29);
static_assert(offsetof(VstEvents, numEvents) == 0);
// The 4-byte count is padded to 8 where pointers are 8 bytes wide, which puts the event pointers
// at 16 there and at 8 otherwise.
static_assert(offsetof(VstEvents, reserved) == kVstPtr);
static_assert(offsetof(VstEvents, events) == 2 * kVstPtr);

static_assert(sizeof(ERect) == 8);
static_assert(offsetof(ERect, left) == 2);
static_assert(offsetof(ERect, bottom) == 4);
static_assert(offsetof(ERect, right) == 6);

static_assert(sizeof(VstParameterProperties) == 152);
static_assert(offsetof(VstParameterProperties, label) == 12);
static_assert(offsetof(VstParameterProperties, flags) == 76);
static_assert(offsetof(VstParameterProperties, minInteger) == 80);
static_assert(offsetof(VstParameterProperties, maxInteger) == 84);
// Five 32-bit integers follow the label: 76 + 5 * 4 = 96.
static_assert(offsetof(VstParameterProperties, shortLabel) == 96);
static_assert(offsetof(VstParameterProperties, displayIndex) == 104);
static_assert(offsetof(VstParameterProperties, categoryLabel) == 112);
static_assert(offsetof(VstParameterProperties, future) == 136);
