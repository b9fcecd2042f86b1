// Basic types, result codes and four-character codes of the AAX SDK
// stand-in, declared by us from what the modules rely on.
#pragma once

#include <cstdint>

using AAX_Result = std::int32_t;
using AAX_CTypeID = std::uint32_t;
using AAX_CParamID = const char*;
using AAX_CBoolean = std::uint8_t;
using AAX_CFieldIndex = std::int32_t;
using AAX_CSampleRate = float;
using AAX_CSelector = std::uint32_t;

// Zero is success and the failures listed here are negative, so results are compared with
// AAX_SUCCESS, not tested as booleans. The underlying type matches AAX_Result, which lets methods
// return these names directly.
enum AAX_EError : AAX_Result
{
    AAX_SUCCESS = 0,
    AAX_ERROR_INVALID_PARAMETER_ID = -20001,
    AAX_ERROR_INVALID_STRING_CONVERSION = -20002,
    AAX_ERROR_INVALID_METER_INDEX = -20003,
    AAX_ERROR_NULL_OBJECT = -20004,
    AAX_ERROR_OLDER_VERSION = -20005,
    AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
    AAX_ERROR_INVALID_CHUNK_ID = -20007,
    AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008,
    AAX_ERROR_UNIMPLEMENTED = -20009,
    AAX_ERROR_INVALID_PARAMETER_INDEX = -20010,
    AAX_ERROR_NOT_INITIALIZED = -20011,
    AAX_ERROR_ACF_ERROR = -20012,
    AAX_ERROR_INVALID_METER_TYPE = -20013,
    AAX_ERROR_CONTEXT_ALREADY_HAS_METERS = -20014,
    AAX_ERROR_NULL_COMPONENT = -20015,
    AAX_ERROR_PORT_ID_OUT_OF_RANGE = -20016,
    AAX_ERROR_FIELD_TYPE_DOES_NOT_SUPPORT_DIRECT_ACCESS = -20017,
    AAX_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS = -20018,
    AAX_ERROR_FIFO_FULL = -20019,
    AAX_ERROR_INITIALIZING_PACKET_STREAM_THREAD = -20020,
    AAX_ERROR_POST_PACKET_FAILED = -20021,
    // The numbering skips -20022. Each value is written out, so the gap does not shift the ones
    // after it.
    AAX_ERROR_DUPLICATE_EFFECT_ID = -20023,
    AAX_ERROR_EMPTY_EFFECT_NAME = -20024,
    AAX_ERROR_UNKNOWN_PLUGIN = -20025,
    AAX_ERROR_PROPERTY_UNDEFINED = -20026,
};

// A four-character code, first character in the most significant byte.
constexpr AAX_CTypeID AAX_FourCC(char a, char b, char c, char d)
{
    // Going through unsigned char keeps a character above 0x7F from sign-extending over the higher
    // bytes, and widening before the shift keeps the top byte out of a signed int's sign bit. 'e',
    // 'l', 'c', 'k' gives 0x656C636B.
    return (static_cast<AAX_CTypeID>(static_cast<unsigned char>(a)) << 24)
           | (static_cast<AAX_CTypeID>(static_cast<unsigned char>(b)) << 16)
           | (static_cast<AAX_CTypeID>(static_cast<unsigned char>(c)) << 8)
           | static_cast<AAX_CTypeID>(static_cast<unsigned char>(d));
}

// The vertical part comes first: AAX_Point(20, 300) is 20 down and 300 across. Swapped arguments
// still compile, as both are floats.
struct AAX_Point
{
    AAX_Point() = default;
    AAX_Point(float v, float h) : vert(v), horz(h) {}
    float vert = 0.0f;
    float horz = 0.0f;
};
