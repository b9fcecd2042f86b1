// The host library's own chunk of control values through the module's
// process, whatever its bytes.
#include "ChunkRecordFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DAEHostProcess& process = *rtasfuzz::Process().process;
    process.SetChunkRecord(kDAEControlsChunkID, rtasfuzz::RecordOf(data, size));
    rtasfuzz::Exercise(process);
    return 0;
}
