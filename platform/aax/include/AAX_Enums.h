// Numbers the host and the module agree on: property ids, stem formats,
// categories, resource types, procedure ids and the small enumerations of
// parameters, ports and view containers.
#pragma once

#include "AAX.h"

#include <cstdint>

using AAX_CPropertyValue = std::int32_t;
using AAX_CProcPtrID = std::uint32_t;

// The numbers are spelled out because host and module must agree on them; renumbering an entry
// would make one side read a different property.
enum AAX_EProperty : std::int32_t
{
    AAX_eProperty_NoID = 0,
    AAX_eProperty_ManufacturerID = 11,
    AAX_eProperty_ProductID = 12,
    AAX_eProperty_PlugInID_Native = 13,
    AAX_eProperty_PlugInID_AudioSuite = 14,
    AAX_eProperty_InputStemFormat = 51,
    AAX_eProperty_OutputStemFormat = 52,
    AAX_eProperty_CanBypass = 60,
    AAX_eProperty_Constraint_MultiMonoSupport = 304,
};

// A stem format keeps its channel count in the low 16 bits.
enum AAX_EStemFormat : std::uint32_t
{
    // The high half tells formats apart and the low half counts channels: 0x00010002 is stereo
    // with 2, 0x000B0007 is 6.1 with 7. A new format must keep this split.
    AAX_eStemFormat_Mono = 0x00000001u,
    AAX_eStemFormat_Stereo = 0x00010002u,
    AAX_eStemFormat_LCR = 0x00020003u,
    AAX_eStemFormat_Quad = 0x00040004u,
    AAX_eStemFormat_5_0 = 0x00050005u,
    AAX_eStemFormat_5_1 = 0x00060006u,
    AAX_eStemFormat_6_1 = 0x000B0007u,
    AAX_eStemFormat_7_1_DTS = 0x000C0008u,
    AAX_eStemFormat_None = 0xFF9C0000u,
};

constexpr std::int32_t AAX_StemFormatChannelCount(std::uint32_t stemFormat)
{
    // Masking 0x00060006 with 0xFFFF gives 6 for 5.1. None has a zero low half, so the mask alone
    // would also give 0; the test states that case outright.
    return stemFormat == AAX_eStemFormat_None ? 0 : static_cast<std::int32_t>(stemFormat & 0xFFFFu);
}

// Each category other than None is a single bit, so several fit in the plain integer that
// AddCategory takes: EQ and Dynamics together are 1 | 2 = 3.
enum AAX_EPlugInCategory : std::uint32_t
{
    AAX_ePlugInCategory_None = 0,
    AAX_ePlugInCategory_EQ = 1,
    AAX_ePlugInCategory_Dynamics = 2,
    AAX_ePlugInCategory_PitchShift = 4,
    AAX_ePlugInCategory_Reverb = 8,
    AAX_ePlugInCategory_Delay = 16,
};

enum AAX_EResourceType : std::uint32_t
{
    AAX_eResourceType_None = 0,
    AAX_eResourceType_PageTable = 1,
};

// Zero is a real procedure id here, so it can't serve as a mark for "no procedure".
enum : AAX_CProcPtrID
{
    kAAX_ProcPtrID_Create_EffectParameters = 0,
    kAAX_ProcPtrID_Create_EffectGUI = 1,
};

enum AAX_EParameterType : std::int32_t
{
    AAX_eParameterType_Discrete = 0,
    AAX_eParameterType_Continuous = 1,
};

enum AAX_EDataInPortType : std::int32_t
{
    AAX_eDataInPortType_Unbuffered = 0,
    AAX_eDataInPortType_Buffered = 1,
    AAX_eDataInPortType_Incremental = 2,
};

// Names the kind of native view: NSView belongs to AppKit on macOS, UIView to UIKit on iOS and
// HWND to Windows.
enum AAX_EViewContainer_Type : std::int32_t
{
    AAX_eViewContainer_Type_NULL = 0,
    AAX_eViewContainer_Type_NSView = 1,
    AAX_eViewContainer_Type_UIView = 2,
    AAX_eViewContainer_Type_HWND = 3,
};

enum AAX_EUpdateSource : std::int32_t
{
    AAX_eUpdateSource_Unspecified = 0,
    AAX_eUpdateSource_Parameter = 1,
    AAX_eUpdateSource_Chunk = 2,
};

enum AAX_EHighlightColor : std::int32_t
{
    AAX_eHighlightColor_Red = 0,
    AAX_eHighlightColor_Blue = 1,
    AAX_eHighlightColor_Green = 2,
    AAX_eHighlightColor_Yellow = 3,
};

// Interface identifiers for QueryInterface.
enum : AAX_CTypeID
{
    // Each interface needs its own code, because QueryInterface is given nothing but this number
    // to choose the pointer it answers through a void**.
    kAAX_IID_Unknown = AAX_FourCC('A', 'C', 'F', 'u'),
    kAAX_IID_EffectParameters = AAX_FourCC('A', 'X', 'e', 'p'),
    kAAX_IID_EffectGUI = AAX_FourCC('A', 'X', 'g', 'u'),
    kAAX_IID_Controller = AAX_FourCC('A', 'X', 'c', 't'),
    kAAX_IID_AutomationDelegate = AAX_FourCC('A', 'X', 'a', 'd'),
    kAAX_IID_Transport = AAX_FourCC('A', 'X', 't', 'r'),
    kAAX_IID_ViewContainer = AAX_FourCC('A', 'X', 'v', 'c'),
};
