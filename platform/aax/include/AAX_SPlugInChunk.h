// The chunk record: a 56-byte header, then the data.
#pragma once

#include "AAX.h"

#include <cstddef>
#include <cstdint>

struct AAX_SPlugInChunk
{
    std::int32_t fSize;
    std::int32_t fVersion;
    AAX_CTypeID fManufacturerID;
    AAX_CTypeID fProductID;
    AAX_CTypeID fPlugInID;
    AAX_CTypeID fChunkID;
    unsigned char fName[32];
    char fData[1]; // fSize bytes in a record allocated for them
};

constexpr std::size_t kAAX_ChunkHeaderSize = 56;

static_assert(offsetof(AAX_SPlugInChunk, fSize) == 0, "fSize at 0");
static_assert(offsetof(AAX_SPlugInChunk, fVersion) == 4, "fVersion at 4");
static_assert(offsetof(AAX_SPlugInChunk, fManufacturerID) == 8, "manufacturer at 8");
static_assert(offsetof(AAX_SPlugInChunk, fProductID) == 12, "product at 12");
static_assert(offsetof(AAX_SPlugInChunk, fPlugInID) == 16, "plug-in id at 16");
static_assert(offsetof(AAX_SPlugInChunk, fChunkID) == 20, "chunk id at 20");
static_assert(offsetof(AAX_SPlugInChunk, fName) == 24, "name at 24");
static_assert(offsetof(AAX_SPlugInChunk, fData) == kAAX_ChunkHeaderSize, "data at 56");

// Bytes to allocate for a record carrying dataSize bytes.
constexpr std::size_t AAX_ChunkRecordSize(std::size_t dataSize)
{
    return kAAX_ChunkHeaderSize + (dataSize > 0 ? dataSize : 1);
}
