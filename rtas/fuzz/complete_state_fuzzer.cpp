// The "All " chunk record through the process's SetChunk, the wrapper and
// down to the core, whatever its bytes.
#include "ChunkRecordFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DAEHostProcess& process = *rtasfuzz::Process().process;
    process.SetChunkRecord(DAEFourCC("All "), rtasfuzz::RecordOf(data, size));
    rtasfuzz::Exercise(process);
    return 0;
}
