// The view the host sizes and attaches, and the "All " chunk through the
// process's chunk entries.
#include "module_test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <climits>
#include <cstdio>
#include <cstring>

#include "dae_host_ext.h"

namespace {

using ViewTest = ModuleTest;
using ChunkTest = ModuleTest;

constexpr OSType kStateChunk = DAEFourCC("All ");
// Bytes a chunk record spends ahead of its data. The size field counts them too, so a record of
// 164 bytes carries 108 bytes of data.
constexpr int32_t kHeader = 56;

// The size field sits at offset 0 in the machine's own byte order, unlike the counts and values in
// the block behind the header, which are big-endian.
int32_t RecordSize(const std::vector<unsigned char>& record)
{
    int32_t size = 0;
    std::memcpy(&size, record.data(), sizeof size);
    return size;
}

// The shifts run 24, 16, 8, 0, which puts the most significant byte first on every machine: 0x2001
// is stored as 00 00 20 01.
void PutBigEndian(std::vector<unsigned char>& block, std::size_t at, std::uint32_t value)
{
    for (int byte = 0; byte < 4; ++byte)
        block[at + static_cast<std::size_t>(byte)] = static_cast<unsigned char>(value >> (24 - 8 * byte));
}

std::uint32_t FloatBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST_F(ViewTest, GetViewRectReportsTheEditorSizeAndTracesIt)
{
    struct Case {
        bool hasEditor;
        int16_t width;
        int16_t height;
    };
    const Case cases[] = {{true, 500, 300}, {true, 640, 200}};
    for (const Case& c : cases) {
        probe::reset();
        Shape().flags = effFlagsCanReplacing | (c.hasEditor ? effFlagsHasEditor : 0);
        Shape().editorRect = ERect{0, 0, c.height, c.width};
        auto process = CreateProcess(kStereoType);
        testing::internal::CaptureStderr();
        const Rect rect = process->ViewRect();
        const std::string trace = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.right, c.width);
        EXPECT_EQ(rect.bottom, c.height);
        EXPECT_EQ(trace, "CWrapperProcess::GetViewRect x=" + std::to_string(c.width) +
                             " y=" + std::to_string(c.height) + "\n");
    }
}

TEST_F(ViewTest, WithoutACoreTheViewIsEmpty)
{
    ASSERT_TRUE(SetDllDirectoryA(PROBE_NO_ENTRY_DIR));
    auto process = CreateProcess(kStereoType);
    testing::internal::CaptureStderr();
    const Rect rect = process->ViewRect();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "CWrapperProcess::GetViewRect x=0 y=0\n");
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(rect.bottom, 0);
}

// Both process types must open the editor once when a port arrives and close it once when the port
// goes. Only the real-time type writes a trace line, the same one for both steps.
TEST_F(ViewTest, APortOpensTheEditorAndNoPortClosesIt)
{
    struct Case {
        int32_t type;
        const char* trace;
    };
    const Case cases[] = {{kStereoType, "CWrapperRTASProcess::SetViewPort\n"}, {kAudioSuiteType, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        probe::reset();
        Shape().flags = effFlagsCanReplacing | effFlagsHasEditor;
        auto process = CreateProcess(c.type);
        probe::clearCalls(Probe());
        testing::internal::CaptureStderr();
        process->OpenView(500, 300);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.trace);
        const auto opens = DispatcherCalls(effEditOpen);
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_NE(opens[0].ptr, nullptr);
        EXPECT_TRUE(DispatcherCalls(effEditClose).empty());

        testing::internal::CaptureStderr();
        process->CloseView();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.trace);
        EXPECT_EQ(DispatcherCalls(effEditClose).size(), 1u);
    }
}

TEST_F(ViewTest, APortWithoutANativeWindowOpensNothing)
{
    Shape().flags = effFlagsCanReplacing | effFlagsHasEditor;
    auto process = CreateProcess(kStereoType);
    // A port that wraps no native window gives the editor nothing to attach to, so the process
    // must not send effEditOpen for it.
    GrafPtr port = HostExtNewPort(nullptr);
    probe::clearCalls(Probe());
    testing::internal::CaptureStderr();
    process->Process()->SetViewPort(port);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(DispatcherCalls(effEditOpen).empty());
    HostExtDisposePort(port);
}

// Two idle calls reach the editor for one host idle. Inhibiting takes away one of them, and only
// for the AudioSuite type; the other still arrives, so an inhibited editor is not left without
// idle time.
TEST_F(ViewTest, HostIdleReachesTheOpenEditorTwiceUnlessAnOfflineProcessIsHeldBack)
{
    struct Case {
        int32_t type;
        int32_t inhibit;
        std::size_t editorIdles;
    };
    const Case cases[] = {
        {kStereoType, 0, 2}, {kStereoType, 1, 2}, {kAudioSuiteType, 0, 2}, {kAudioSuiteType, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.inhibit);
        probe::reset();
        Shape().flags = effFlagsCanReplacing | effFlagsHasEditor;
        auto process = CreateProcess(c.type);
        testing::internal::CaptureStderr();
        process->OpenView(500, 300);
        testing::internal::GetCapturedStderr();
        process->Process()->SetInhibitIdle(c.inhibit);
        probe::clearCalls(Probe());
        process->Idle();
        EXPECT_EQ(DispatcherCalls(effEditIdle).size(), c.editorIdles);
        testing::internal::CaptureStderr();
        process->CloseView();
        testing::internal::GetCapturedStderr();
    }
}

TEST_F(ChunkTest, TheRecordCarriesTheBlockBehindTheHeader)
{
    struct Case {
        const char* what;
        bool programChunks;
        std::size_t coreChunkBytes;
        int32_t recordSize;
    };
    // Both sizes start with the 56-byte header. The parameter form adds 8 bytes of counts, 2
    // programs of 64 name bytes and 3 four-byte values each, and an 8-byte tail: 56 + 8 + 152 + 8
    // = 224. The core chunk adds its own bytes and a tail of the same length: 56 + 100 + 8 = 164.
    const Case cases[] = {{"parameter form", false, 0, 224}, {"core chunk", true, 100, 164}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe::reset();
        Shape().numParams = 3;
        Shape().numPrograms = 2;
        if (c.programChunks) {
            Shape().flags |= effFlagsProgramChunks;
            Shape().chunkBytes.assign(c.coreChunkBytes, 0x5a);
        }
        auto process = CreateProcess(kStereoType);
        int32_t size = 0;
        EXPECT_EQ(process->ChunkSize(kStateChunk, &size), kDAENoError);
        EXPECT_EQ(size, c.recordSize);
        int32_t result = -1;
        const std::vector<unsigned char> record = process->GetChunk(kStateChunk, &result);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(record.size(), static_cast<std::size_t>(c.recordSize));
        EXPECT_EQ(RecordSize(record), c.recordSize);
        if (c.programChunks) {
            // A block made from a core chunk ends in the big-endian word 0x3000 twice, where the
            // parameter-form blocks further down end in 0x2001 and 1 for program 1.
            const unsigned char tail[8] = {0, 0, 0x30, 0, 0, 0, 0x30, 0};
            EXPECT_EQ(std::memcmp(record.data() + record.size() - 8, tail, 8), 0);
            // Restoring hands the core its own bytes and selects no program.
            probe::clearCalls(Probe());
            EXPECT_EQ(process->SetChunkRecord(kStateChunk, record), 0);
            const auto sets = DispatcherCalls(effSetChunk);
            ASSERT_EQ(sets.size(), 1u);
            EXPECT_EQ(sets[0].value, 100);
            EXPECT_TRUE(DispatcherCalls(effSetProgram).empty());
        } else {
            const unsigned char counts[8] = {0, 0, 0, 3, 0, 0, 0, 2};
            EXPECT_EQ(std::memcmp(record.data() + kHeader, counts, 8), 0);
        }
    }
}

// A save fetches the core's chunk anew, and by then it may no longer match the size the host was
// told. A larger one must not run past the host's record, and a smaller one must shorten the size
// field so that the tail still sits at the record's end.
TEST_F(ChunkTest, ACoreChunkThatChangedSinceConstructionStaysInsideTheRecord)
{
    Shape().flags |= effFlagsProgramChunks;
    Shape().chunkBytes.assign(100, 0x5a);
    auto process = CreateProcess(kStereoType);
    int32_t size = 0;
    ASSERT_EQ(process->ChunkSize(kStateChunk, &size), kDAENoError);
    ASSERT_EQ(size, 164);

    // Grown: the host's record has no room for it, so nothing of it lands.
    probe::shapeOf(Probe()).chunkBytes.assign(400, 0x6b);
    int32_t result = -1;
    std::vector<unsigned char> record = process->GetChunk(kStateChunk, &result);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(record.size(), 164u);
    // 400 bytes and the tail do not fit the 108 bytes of data, so the record keeps its 164 bytes
    // with all data zero instead of carrying a cut-off chunk.
    EXPECT_EQ(RecordSize(record), 164);
    EXPECT_EQ(std::vector<unsigned char>(record.begin() + kHeader, record.end()),
              std::vector<unsigned char>(164 - kHeader, 0));

    // Shrunk: the size field follows the block of this save.
    probe::shapeOf(Probe()).chunkBytes.assign(40, 0x6b);
    record = process->GetChunk(kStateChunk, &result);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(record.size(), 104u);
    EXPECT_EQ(RecordSize(record), 104);
    EXPECT_EQ(record[kHeader], 0x6b);
    const unsigned char tail[8] = {0, 0, 0x30, 0, 0, 0, 0x30, 0};
    EXPECT_EQ(std::memcmp(record.data() + record.size() - 8, tail, 8), 0);
}

// The eight zero bytes and the 56-byte header make 64. Handing that record back must still return
// 0, although there is no core to take it.
TEST_F(ChunkTest, WithoutACoreTheBlockIsEightZeroBytes)
{
    ASSERT_TRUE(SetDllDirectoryA(PROBE_NO_ENTRY_DIR));
    auto process = CreateProcess(kStereoType);
    const std::vector<unsigned char> record = process->GetChunk(kStateChunk);
    ASSERT_EQ(record.size(), 64u);
    EXPECT_EQ(RecordSize(record), 64);
    EXPECT_EQ(std::vector<unsigned char>(record.begin() + kHeader, record.end()), std::vector<unsigned char>(8, 0));
    EXPECT_EQ(process->SetChunkRecord(kStateChunk, record), 0);
}

TEST_F(ChunkTest, ARecordTooShortForABlockIsIgnored)
{
    Shape().numParams = 3;
    Shape().numPrograms = 2;
    auto process = CreateProcess(kStereoType);
    std::vector<unsigned char> record = process->GetChunk(kStateChunk);
    const int32_t shortSize = 60;
    // Only the size field shrinks; the buffer keeps its 224 bytes. A claim of 60 leaves 4 bytes of
    // data, so reading on would find a valid block that the field no longer covers, and the
    // process has to go by the field.
    std::memcpy(record.data(), &shortSize, sizeof shortSize);
    probe::clearCalls(Probe());
    EXPECT_EQ(process->SetChunkRecord(kStateChunk, record), 0);
    EXPECT_TRUE(DispatcherCalls(effSetProgram).empty());
    EXPECT_TRUE(CallsOf(probe::CallKind::SetParameter).empty());
}

TEST_F(ChunkTest, OtherChunkIdsAreTheLibrarys)
{
    auto process = CreateProcess(kStereoType);
    int32_t size = 0;
    EXPECT_EQ(process->ChunkSize(DAEFourCC("Xyz "), &size), kDAEChunkNotFound);
    int32_t result = 0;
    EXPECT_TRUE(process->GetChunk(DAEFourCC("Xyz "), &result).empty());
    EXPECT_EQ(result, kDAEChunkNotFound);
    // The library's own chunk of control values still works beside ours.
    process->SetControlValue(2, 12345);
    const std::vector<unsigned char> controls = process->GetChunk(kDAEControlsChunkID, &result);
    EXPECT_EQ(result, kDAENoError);
    EXPECT_FALSE(controls.empty());
}

// A chunk record as long as its size field claims, however long that is:
// only its first and its last page are backed, so that a read anywhere else
// in it or past it faults.
class ClaimedRecord {
public:
    explicit ClaimedRecord(int32_t claimed)
    {
        // A negative claim counts as 0 here, before a conversion to size_t could turn it into a
        // huge length.
        const std::size_t wanted = claimed > 0 ? static_cast<std::size_t>(claimed) : 0;
        // Rounds up to whole pages: 4096 stays 4096, and INT_MAX becomes 2147483648, which still
        // fits a 32-bit size_t.
        length = (wanted + kPage - 1) / kPage * kPage;
        if (length < kPage)
            length = kPage;
        // Address space alone is taken here; until the two Back calls below, any access would
        // fault. This is what makes a record of 2 GiB affordable.
        base = Reserve(length);
        if (base == nullptr)
            return;
        // For a record of one page both calls name the same page, and backing it twice does no
        // harm. On failure the whole range is released and Mapped returns false.
        if (!Back(base) || !Back(base + length - kPage)) {
            Release();
            return;
        }
        Chunk()->fSize = claimed;
    }
    ~ClaimedRecord() { Release(); }
    // The object owns its mapping; a copy would release the same range a second time.
    ClaimedRecord(const ClaimedRecord&) = delete;
    ClaimedRecord& operator=(const ClaimedRecord&) = delete;

    bool Mapped() const { return base != nullptr; }
    SFicPlugInChunk* Chunk() { return reinterpret_cast<SFicPlugInChunk*>(base); }
    // Writes a big-endian value at a record offset (not a data offset).
    void Put(std::size_t at, std::uint32_t value)
    {
        for (int byte = 0; byte < 4; ++byte)
            base[at + static_cast<std::size_t>(byte)] = static_cast<unsigned char>(value >> (24 - 8 * byte));
    }

private:
    static constexpr std::size_t kPage = 4096;
#ifdef _WIN32
    static unsigned char* Reserve(std::size_t bytes)
    {
        return static_cast<unsigned char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS));
    }
    static bool Back(unsigned char* page)
    {
        return VirtualAlloc(page, kPage, MEM_COMMIT, PAGE_READWRITE) != nullptr;
    }
    void Release()
    {
        // MEM_RELEASE wants a size of 0 and frees the whole reservation. Clearing base afterwards
        // makes a second call do nothing, as when the constructor gave up and the destructor still
        // runs.
        if (base != nullptr)
            VirtualFree(base, 0, MEM_RELEASE);
        base = nullptr;
    }
#else
    static unsigned char* Reserve(std::size_t bytes)
    {
        void* mapped = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        // mmap reports failure as MAP_FAILED, not null; turning it into null lets Mapped work
        // alike on both systems.
        return mapped != MAP_FAILED ? static_cast<unsigned char*>(mapped) : nullptr;
    }
    static bool Back(unsigned char* page)
    {
        return mprotect(page, kPage, PROT_READ | PROT_WRITE) == 0;
    }
    void Release()
    {
        if (base != nullptr)
            munmap(base, length);
        base = nullptr;
    }
#endif

    unsigned char* base = nullptr;
    std::size_t length = 0;
};

// A 32-bit process may lack the address space for a record of the largest
// claims (a Windows one has 2 GiB): such a case is left out there, with a
// note. Small records must always map.
bool LeftOutForWantOfRoom(const ClaimedRecord& record, int32_t claimed)
{
    // Claims up to 1 << 26, which is 64 MiB, return false even when unmapped, so the caller's
    // assertion on Mapped fails instead of the case being skipped.
    if (record.Mapped() || claimed <= (1 << 26))
        return false;
    std::printf("note: no address space for a record of %d bytes here\n", static_cast<int>(claimed));
    return true;
}

// The sizes crowd around the points where taking off the 56-byte header can go wrong in 32 bits:
// INT_MIN + 55 less 56 falls below INT_MIN and could wrap to a large positive size, while INT_MIN
// + 56 less 56 just fits.
struct SizeFieldCase {
    int32_t recordSize;
    bool restores;
};

// Every record below 68 bytes, a negative data size above all, is ignored
// by both chunks; a record that holds a block restores from the block's end,
// however far away that is.
const SizeFieldCase kSizeFieldCases[] = {
    {INT_MIN, false}, {INT_MIN + 26, false}, {INT_MIN + 55, false}, {INT_MIN + 56, false},
    {INT_MIN + 57, false}, {-1, false}, {0, false}, {55, false}, {56, false}, {60, false},
    {67, false}, {68, true}, {4096, true}, {INT_MAX, true},
};

TEST_F(ChunkTest, TheStateRecordsSizeFieldAtItsExtremesNeverLeadsOutsideTheRecord)
{
    Shape().numParams = 3;
    Shape().numPrograms = 2;
    auto process = CreateProcess(kStereoType);
    for (const SizeFieldCase& c : kSizeFieldCases) {
        SCOPED_TRACE(c.recordSize);
        ClaimedRecord record(c.recordSize);
        if (LeftOutForWantOfRoom(record, c.recordSize))
            continue;
        ASSERT_TRUE(record.Mapped());
        // A block of no programs that ends on program 1, wherever its end is.
        if (c.restores) {
            // The tail takes the record's last 8 bytes. At 68 bytes it starts at offset 60, right
            // behind the one word at 56, so 68 is the least that holds both; at INT_MAX it lies in
            // the last page, with unbacked memory between.
            const std::size_t end = static_cast<std::size_t>(c.recordSize);
            record.Put(kHeader, 0);
            record.Put(end - 8, 0x2001);
            record.Put(end - 4, 1);
        }
        probe::clearCalls(Probe());
        EXPECT_EQ(process->Process()->SetChunk(kStateChunk, record.Chunk()), 0);
        const auto programs = DispatcherCalls(effSetProgram);
        if (c.restores) {
            ASSERT_EQ(programs.size(), 1u);
            EXPECT_EQ(programs[0].value, 1);
        } else {
            EXPECT_TRUE(programs.empty());
        }
        EXPECT_TRUE(CallsOf(probe::CallKind::SetParameter).empty());
    }
}

TEST_F(ChunkTest, TheLibrarysControlRecordAtTheSizeExtremesNeverLeadsOutsideTheRecord)
{
    auto process = CreateProcess(kStereoType);
    const int32_t before = process->ControlValue(2);
    for (const SizeFieldCase& c : kSizeFieldCases) {
        SCOPED_TRACE(c.recordSize);
        ClaimedRecord record(c.recordSize);
        if (LeftOutForWantOfRoom(record, c.recordSize))
            continue;
        ASSERT_TRUE(record.Mapped());
        // Two stored values, for controls 1 and 2, at the start of the data.
        record.Put(kHeader, 2);
        record.Put(kHeader + 4, 12345);
        record.Put(kHeader + 8, 67890);
        const int32_t result = process->Process()->SetChunk(kDAEControlsChunkID, record.Chunk());
        // Widened to 64 bits because INT_MIN - 56 does not fit int32. With less than 4 bytes the
        // count itself is missing, which is an error; 4 to 11 bytes hold the count but not the
        // whole second value, so control 2 stays as it was. A size of 67 gives 11, 68 gives 12.
        const int64_t dataSize = static_cast<int64_t>(c.recordSize) - kHeader;
        if (dataSize < 4) {
            EXPECT_EQ(result, kDAEChunkTooSmall);
        } else {
            EXPECT_EQ(result, kDAENoError);
        }
        // Only values that lie wholly inside the data are taken.
        EXPECT_EQ(process->ControlValue(2), dataSize >= 12 ? 67890 : before);
        process->SetControlValue(2, before);
    }
}

// The block the other module stores for a core of 3 parameters and 2
// programs, written out byte by byte: it restores here and saves back the same.
TEST_F(ChunkTest, AParameterFormBlockFromTheOtherModuleRoundTripsByteForByte)
{
    Shape().numParams = 3;
    Shape().numPrograms = 2;
    auto process = CreateProcess(kStereoType);

    // 8 bytes of counts, two programs of 76 bytes and an 8-byte tail make 168. Filling with zeros
    // first pads the names, which are copied without a terminator, to their 64 bytes.
    std::vector<unsigned char> block(168, 0);
    PutBigEndian(block, 0, 3);
    PutBigEndian(block, 4, 2);
    const char* names[2] = {"Warm", "Bright"};
    // The probe keeps one set of values for all its programs, so both
    // programs carry the same values for the save to give them back.
    const float values[2][3] = {{0.25f, 0.125f, 0.75f}, {0.25f, 0.125f, 0.75f}};
    for (std::size_t p = 0; p < 2; ++p) {
        // Program 0 starts at 8 and program 1 at 84. Their values follow 64 bytes in, at 72 and
        // 148, and the last one ends at 160, where the tail begins.
        const std::size_t at = 8 + p * 76;
        std::memcpy(block.data() + at, names[p], std::strlen(names[p]));
        for (std::size_t j = 0; j < 3; ++j)
            PutBigEndian(block, at + 64 + 4 * j, FloatBits(values[p][j]));
    }
    PutBigEndian(block, 160, 0x2001);
    PutBigEndian(block, 164, 1);

    // This entry takes the bare block, without a record header; the save below returns a whole
    // record, so the comparison skips kHeader bytes.
    EXPECT_EQ(process->SetChunk(kStateChunk, block.data(), static_cast<int32_t>(block.size())), 0);
    EXPECT_EQ(probe::currentProgram(Probe()), 1);
    EXPECT_EQ(probe::programName(Probe(), 0), "Warm");
    EXPECT_FLOAT_EQ(probe::parameterValue(Probe(), 1), 0.125f);

    const std::vector<unsigned char> record = process->GetChunk(kStateChunk);
    ASSERT_EQ(record.size(), 224u);
    for (std::size_t at = 0; at < block.size(); ++at)
        ASSERT_EQ(record[kHeader + at], block[at]) << "byte " << at;
}

} // namespace
