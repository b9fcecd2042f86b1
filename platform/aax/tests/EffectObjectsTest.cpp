// The SDK library's parameters and GUI bases against the host's context:
// the packet routing of a parameter, the controls chunk, the GUI's order of
// calls around a view container, and the reference counts.
#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CEffectGUI.h"
#include "AAX_CEffectParameters.h"
#include "AAX_CParameter.h"
#include "aax_host/HostString.h"
#include "aax_host/HostViewContainer.h"
#include "aax_host/InstanceHostContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr AAX_CFieldIndex kSwitchPort = 3;

// Two switches; the first one's value feeds the port of field 3.
class TwoSwitches : public AAX_CEffectParameters
{
public:
    // Both parameters start as off. The first must be added before its packet is registered, since
    // the registration looks it up and posts its value. The second gets no route, so its changes
    // should send nothing.
    AAX_Result EffectInit() override
    {
        for (const char* id : {"first", "second"})
            mParameterManager.AddParameter(new AAX_CParameter<bool>(id, AAX_CString(id), false,
                                                                    AAX_CBinaryTaperDelegate<bool>(),
                                                                    AAX_CBinaryDisplayDelegate<bool>("off", "on"), true));
        return mPacketDispatcher.RegisterPacket("first", kSwitchPort);
    }
};

class ParametersBase : public ::testing::Test
{
protected:
    ParametersBase() : context(48000.0f, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo)
    {
        // Attached before SetUp calls Initialize, because the first packet is posted during
        // initialisation.
        context.attachPort(kSwitchPort, &port, sizeof port);
    }
    // Not done in the constructor, as a fatal assertion returns from its function and a
    // constructor does not allow that.
    void SetUp() override { ASSERT_EQ(object->Initialize(&context), AAX_SUCCESS); }
    // Gives back the reference the object was created with; the object deletes itself, so there is
    // no delete here.
    void TearDown() override { object->Release(); }

    // Saves the state as a host does: ask for the size, allocate a record, let the object fill it.
    std::vector<std::uint8_t> controls()
    {
        std::uint32_t size = 0;
        EXPECT_EQ(object->GetChunkSize(kAAX_ControlsChunkID, &size), AAX_SUCCESS);
        // Elements of 64 bits align the record for the struct laid over it, and the sum rounds up
        // to whole elements: 33 data bytes make a record of 89, which takes 12 elements or 96
        // bytes.
        std::vector<std::uint64_t> record((AAX_ChunkRecordSize(size) + 7) / 8);
        auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
        EXPECT_EQ(object->GetChunk(kAAX_ControlsChunkID, chunk), AAX_SUCCESS);
        EXPECT_EQ(chunk->fSize, static_cast<std::int32_t>(size));
        EXPECT_EQ(chunk->fChunkID, kAAX_ControlsChunkID);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk->fName)), "Complete Controls State");
        return std::vector<std::uint8_t>(chunk->fData, chunk->fData + chunk->fSize);
    }
    // Sets only the size and the data, the two parts of the record that SetChunk reads. The rest
    // stays zero.
    AAX_Result restore(const std::vector<std::uint8_t>& data)
    {
        std::vector<std::uint64_t> record((AAX_ChunkRecordSize(data.size()) + 7) / 8);
        auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
        chunk->fSize = static_cast<std::int32_t>(data.size());
        if (!data.empty())
            std::memcpy(chunk->fData, data.data(), data.size());
        return object->SetChunk(kAAX_ControlsChunkID, chunk);
    }

    // Starts at -1, a value that neither switch state posts, so a posted 0 can be told from no
    // packet at all.
    std::int32_t port = -1;
    aaxhost::InstanceHostContext context;
    TwoSwitches* object = new TwoSwitches();
};

TEST_F(ParametersBase, ARoutedParameterPostsItsValueOnEveryChange)
{
    EXPECT_EQ(port, 0); // posted at registration
    ASSERT_EQ(object->SetParameterNormalizedValue("first", 1.0), AAX_SUCCESS);
    EXPECT_EQ(port, 1);
    ASSERT_EQ(object->SetParameterNormalizedValue("second", 1.0), AAX_SUCCESS);
    // 0.2 lies in the lower half of the range and reads as off, so the port returns to 0.
    ASSERT_EQ(object->SetParameterNormalizedValue("first", 0.2), AAX_SUCCESS);
    EXPECT_EQ(port, 0);
    // One packet from the registration and two from the changes of the first switch; the change of
    // the second adds none.
    ASSERT_EQ(context.packets().size(), 3u);
    for (const auto& packet : context.packets())
        EXPECT_EQ(packet.field, kSwitchPort);
    EXPECT_EQ(object->SetParameterNormalizedValue("third", 1.0), AAX_ERROR_INVALID_PARAMETER_ID);
}

TEST_F(ParametersBase, ControlsChunkRoundTrip)
{
    object->SetParameterNormalizedValue("second", 1.0);
    const std::vector<std::uint8_t> saved = controls();
    // count, then per parameter: length, identifier, 8-byte value
    EXPECT_EQ(saved.size(), 4u + (1 + 5 + 8) + (1 + 6 + 8));
    EXPECT_EQ(std::vector<std::uint8_t>(saved.begin(), saved.begin() + 4), (std::vector<std::uint8_t>{0, 0, 0, 2}));

    // Both switches are moved away from their saved states, so the restore has to write both to
    // pass.
    object->SetParameterNormalizedValue("second", 0.0);
    object->SetParameterNormalizedValue("first", 1.0);
    ASSERT_EQ(restore(saved), AAX_SUCCESS);
    // Lies outside the normalized range, so a getter that wrote nothing would show up.
    double value = -1.0;
    object->GetParameterNormalizedValue("second", &value);
    EXPECT_EQ(value, 1.0);
    object->GetParameterNormalizedValue("first", &value);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(port, 0); // the restore went through the packet routing too
}

TEST_F(ParametersBase, MalformedControlsAreRefusedWithoutReadingPastThem)
{
    const std::vector<std::uint8_t> saved = controls();
    // The cuts at 0 and 3 break the count. The cut at 5 keeps the length byte of the first record
    // but no identifier, and the one at 17 stops a single byte short of the end of its value.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{4} + 1, std::size_t{4} + 1 + 5 + 7})
    {
        SCOPED_TRACE(cut);
        EXPECT_EQ(restore(std::vector<std::uint8_t>(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(cut))),
                  AAX_ERROR_INCORRECT_CHUNK_SIZE);
    }
    // A complete record: count 1, length 3, the identifier xyz and the eight bytes of the double
    // 1.0.
    std::vector<std::uint8_t> unknown = {0, 0, 0, 1, 3, 'x', 'y', 'z', 0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(restore(unknown), AAX_SUCCESS); // an unknown identifier is stepped over
}

TEST_F(ParametersBase, ChunkIdentifiersOfTheBase)
{
    std::int32_t count = 0;
    object->GetNumberOfChunks(&count);
    EXPECT_EQ(count, 1);
    // Starts at a value other than 0 to show that the failing call clears it.
    AAX_CTypeID id = 7;
    EXPECT_EQ(object->GetChunkIDFromIndex(1, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(id, 0u);
    std::uint32_t size = 0;
    EXPECT_EQ(object->GetChunkSize(AAX_FourCC('A', 'l', 'l', ' '), &size), AAX_ERROR_INVALID_CHUNK_ID);
}

// A GUI that writes down what the base calls.
class RecordingGui : public AAX_CEffectGUI
{
public:
    // The log belongs to the test and must outlive the GUI, which writes to it through this
    // pointer.
    explicit RecordingGui(std::vector<std::string>* log) : log_(log) {}
    AAX_Result ParameterUpdated(AAX_CParamID id) override
    {
        log_->push_back(std::string("updated ") + id);
        return AAX_SUCCESS;
    }

protected:
    void CreateViewContents() override { log_->push_back("contents"); }
    void CreateViewContainer() override
    {
        // Logs whether the base already holds the container at this call, which makes the order of
        // assignment and call visible.
        log_->push_back(std::string("container ") + (GetViewContainer() != nullptr ? "set" : "none"));
    }
    void DeleteViewContainer() override
    {
        // Expected to log none, as the base lets go of the container before it calls this.
        log_->push_back(std::string("delete ") + (GetViewContainer() != nullptr ? "set" : "none"));
    }

private:
    std::vector<std::string>* log_;
};

TEST_F(ParametersBase, GuiBaseCallsInOrderAndReleasesWhatItHeld)
{
    std::vector<std::string> log;
    aaxhost::HostViewContainer container(AAX_eViewContainer_Type_HWND, nullptr);
    context.setEffectParameters(object);
    // Paired with the Release at the end of the test, so that TearDown still finds the object
    // alive and drops the last reference.
    object->AddRef(); // the host's reference, as a host holds it
    auto* gui = new RecordingGui(&log);
    ASSERT_EQ(gui->Initialize(&context), AAX_SUCCESS);
    ASSERT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
    // The single reference is the one the GUI obtained through QueryInterface; the test itself
    // holds none, so detaching brings the count to 0.
    EXPECT_EQ(container.references(), 1u);
    ASSERT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
    EXPECT_EQ(container.references(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"contents", "container set", "updated first", "updated second",
                                             "delete none"}));
    // The context is a valid object but does not answer the view container's identifier, so the
    // GUI must refuse it.
    EXPECT_EQ(gui->SetViewContainer(&context), AAX_ERROR_NULL_OBJECT); // not a view container
    // Attached again and left so, which leaves it to the destructor, run by the Release below, to
    // give the container back.
    gui->SetViewContainer(&container);
    gui->Release();
    EXPECT_EQ(container.references(), 0u);
    object->Release();
}

} // namespace
