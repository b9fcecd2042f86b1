// The probe libraries' exports, the entry's variants, the record it fills,
// the host requests made from the entry and from effOpen, and instances.
#include "probe_test_host.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <typeinfo>

using namespace probe_test;

namespace {

// Checks how a probe library is entered and what becomes of the instances it makes. Tests shape
// the next instance, call a library's entry, and look at the returned record, the host's log and
// the instance's own records. The controls called directly by the tests and the loaded libraries
// work on the same process-wide state, which is what lets a test see an instance made inside a
// library. The shape must be set before the entry is called, and the reset after each test puts
// the default shape back, which the tests with default counts rely on.
class ProbeEntryTest : public ::testing::Test
{
protected:
    void SetUp() override { resetHost(); }
    void TearDown() override { probe::reset(); }
};

// A library folder and which of the two entry names its library exports; with both false, the
// library has no entry that a loader would find.
struct ExportCase
{
    const char* folder;
    bool exportsMain;
    bool exportsCapitalMain;
};

class ProbeExportTest : public ProbeEntryTest, public ::testing::WithParamInterface<ExportCase>
{
};

// The mangled name of a control, as a library that exported it would show
// it (both platforms mangle as the Itanium C++ ABI does: the name, then the
// parameter types, which typeid spells the same way).
std::string controlSymbolName()
{
    // In the prefix, 5 is the length of probe and 12 that of createEffect, and N and E enclose the
    // qualified name. The parameter type follows, while the return type of an ordinary function is
    // not part of the name.
    return std::string("_ZN5probe12createEffectE") + typeid(audioMasterCallback).name();
}

// Besides the expected entry name, this makes sure that neither a control nor the entry's source
// name probeEntry can be looked up from outside.
TEST_P(ProbeExportTest, ExportsOnlyItsEntry)
{
    const ExportCase& c = GetParam();
    LoadedLibrary library(probeLibraryPath(c.folder));
    ASSERT_TRUE(library.loaded()) << c.folder;
    EXPECT_EQ(library.exports("main"), c.exportsMain);
    EXPECT_EQ(library.exports("Main"), c.exportsCapitalMain);
    const std::string control = controlSymbolName();
    ASSERT_FALSE(control.empty());
    EXPECT_FALSE(library.exports(control.c_str())) << control;
    EXPECT_FALSE(library.exports("probeEntry"));
}

// Calls the entry under the name it was exported with and looks the record up through the test's
// own controls, which works only if library and test share one registry.
TEST_P(ProbeExportTest, ExportedEntryMakesAnInstance)
{
    const ExportCase& c = GetParam();
    LoadedLibrary library(probeLibraryPath(c.folder));
    const char* name = c.exportsMain ? "main" : c.exportsCapitalMain ? "Main" : nullptr;
    // The library without a known entry name is loaded but not entered, so no instance may exist.
    if (!name)
    {
        EXPECT_EQ(library.entry("main"), nullptr);
        EXPECT_EQ(library.entry("Main"), nullptr);
        EXPECT_TRUE(probe::instances().empty());
        return;
    }
    AEffect* effect = callEntry(library.entry(name));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(probe::instanceFor(effect), probe::lastInstance());
}

std::string nameOfProbeExportTest(const ::testing::TestParamInfo<ProbeExportTest::ParamType>& info)
{
    return std::string(info.param.folder);
}

INSTANTIATE_TEST_SUITE_P(Libraries, ProbeExportTest,
                         ::testing::Values(ExportCase{"main", true, false}, ExportCase{"Main", false, true},
                                           ExportCase{"none", false, false}), nameOfProbeExportTest);

// One entry result and what the host then sees. The last two flags describe the record and are not
// looked at when none is returned.
struct EntryCase
{
    probe::EntryResult result;
    bool recordReturned;
    bool hasDispatcher;
    bool rightMagic;
};

class ProbeEntryResultTest : public ProbeEntryTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(ProbeEntryResultTest, EntryAnswersAsShaped)
{
    const EntryCase& c = GetParam();
    ProbeFixtureLibrary probeLibrary;
    probe::nextShape().entry = c.result;
    AEffect* effect = probeLibrary.create();

    // lastInstance is used because a null record leaves nothing to look the instance up by.
    probe::Instance* instance = probe::lastInstance();
    ASSERT_NE(instance, nullptr) << "every entry call makes an instance";
    const std::vector<probe::Call> calls = probe::callsOf(instance);
    // The entry call is the one call at this point; requests to the host are kept apart, as host
    // answers.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, probe::CallKind::Entry);
    EXPECT_EQ(calls[0].ptr, reinterpret_cast<void*>(&testHost));
    EXPECT_EQ(probe::hostOf(instance), &testHost);

    ASSERT_EQ(effect != nullptr, c.recordReturned);
    if (!effect)
        return;
    EXPECT_EQ(effect, probe::effectOf(instance));
    EXPECT_EQ(effect->dispatcher != nullptr, c.hasDispatcher);
    EXPECT_EQ(effect->magic == kEffectMagic, c.rightMagic);
    // The other functions are filled in for each returned record, even when the dispatcher is null
    // or the magic is wrong.
    EXPECT_NE(effect->processReplacing, nullptr);
    EXPECT_NE(effect->getParameter, nullptr);
    EXPECT_NE(effect->setParameter, nullptr);
}

// The array must keep the order of the EntryResult values, as the result is used as its index.
std::string nameOfProbeEntryResultTest(const ::testing::TestParamInfo<ProbeEntryResultTest::ParamType>& info)
{
    const char* names[] = {"Record", "Null", "NullDispatcher", "WrongMagic"};
    return std::string(names[static_cast<int>(info.param.result)]);
}

INSTANTIATE_TEST_SUITE_P(Results, ProbeEntryResultTest,
                         ::testing::Values(EntryCase{probe::EntryResult::Record, true, true, true},
                                           EntryCase{probe::EntryResult::Null, false, false, false},
                                           EntryCase{probe::EntryResult::NullDispatcher, true, false, true},
                                           EntryCase{probe::EntryResult::WrongMagic, true, true, false}), nameOfProbeEntryResultTest);

// Sets values that differ from the defaults checked in the next test, such as 5 parameters instead
// of 2, so a field that was not copied would be noticed.
TEST_F(ProbeEntryTest, RecordCarriesTheShape)
{
    ProbeFixtureLibrary probeLibrary;
    probe::Shape& shape = probe::nextShape();
    shape.numParams = 5;
    shape.numPrograms = 3;
    shape.numInputs = 1;
    shape.numOutputs = 1;
    shape.flags = effFlagsCanReplacing | effFlagsHasEditor | effFlagsProgramChunks;
    shape.initialDelay = 1000;
    shape.uniqueID = vstFourCC('Q', 'r', 's', 't');
    AEffect* effect = probeLibrary.create();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->numParams, 5);
    EXPECT_EQ(effect->numPrograms, 3);
    EXPECT_EQ(effect->numInputs, 1);
    EXPECT_EQ(effect->numOutputs, 1);
    EXPECT_EQ(effect->flags, effFlagsCanReplacing | effFlagsHasEditor | effFlagsProgramChunks);
    EXPECT_EQ(effect->initialDelay, 1000);
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'r', 's', 't'));
    EXPECT_EQ(effect->resvd1, 0) << "the host's field is the host's";
    // The back pointer is what later calls on the record use to find their instance.
    EXPECT_EQ(effect->object, probe::lastInstance());
}

// Pins the defaults that other tests count on, such as the 2 parameters expected again after a
// reset.
TEST_F(ProbeEntryTest, DefaultShapeIsAStereoEffectWithTwoParameters)
{
    ProbeFixtureLibrary probeLibrary;
    AEffect* effect = probeLibrary.create();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->numParams, 2);
    EXPECT_EQ(effect->numPrograms, 1);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->uniqueID, vstFourCC('Z', 'z', 'T', 'V'));
}

// The three requests cover the three pointers a host can receive: null for the version, a text for
// the question, and a buffer to fill for the vendor.
std::vector<probe::HostRequest> sampleRequests()
{
    probe::HostRequest version;
    version.opcode = audioMasterVersion;
    probe::HostRequest canDo;
    canDo.opcode = audioMasterCanDo;
    canDo.text = "supplyIdle";
    probe::HostRequest vendor;
    vendor.opcode = audioMasterGetVendorString;
    vendor.bufferPtr = true;
    return {version, canDo, vendor};
}

// The answers must come in the order of sampleRequests, with 2, 1 and the vendor text from the
// test host. A failed ASSERT leaves just this helper, not the test that called it.
void expectSampleAnswers(probe::Instance* instance)
{
    const std::vector<probe::HostAnswer> answers = probe::hostAnswersOf(instance);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].request.opcode, audioMasterVersion);
    EXPECT_EQ(answers[0].answer, 2);
    EXPECT_EQ(answers[1].request.opcode, audioMasterCanDo);
    EXPECT_EQ(answers[1].answer, 1);
    EXPECT_EQ(answers[2].request.opcode, audioMasterGetVendorString);
    EXPECT_EQ(answers[2].text, kHostVendor);
}

// The host's log shows when the requests arrived, and the instance's answers show what came back;
// both must hold three entries in the order requested.
TEST_F(ProbeEntryTest, RequestsInEntryReachTheHostDuringTheEntryCall)
{
    ProbeFixtureLibrary probeLibrary;
    probe::nextShape().requestsInEntry = sampleRequests();
    ASSERT_NE(probeLibrary.create(), nullptr);
    // Checked fatally before the loop, which reads three log slots.
    ASSERT_EQ(hostLog.count.load(), 3);
    const VstInt32 expected[] = {audioMasterVersion, audioMasterCanDo, audioMasterGetVendorString};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(hostLog.opcodes[i], expected[i]) << i;
        EXPECT_TRUE(hostLog.duringEntry[i]) << i;
    }
    expectSampleAnswers(probe::lastInstance());
}

// The requests are made before the entry decides what to return, so a refusal still leaves their
// answers on record. The instance is reached without a record, through lastInstance.
TEST_F(ProbeEntryTest, RequestsInEntryAreMadeAlsoForANullRecord)
{
    ProbeFixtureLibrary probeLibrary;
    probe::nextShape().entry = probe::EntryResult::Null;
    probe::nextShape().requestsInEntry = sampleRequests();
    EXPECT_EQ(probeLibrary.create(), nullptr);
    expectSampleAnswers(probe::lastInstance());
}

TEST_F(ProbeEntryTest, RequestsInOpenWaitForEffOpen)
{
    ProbeFixtureLibrary probeLibrary;
    probe::nextShape().requestsInOpen = sampleRequests();
    AEffect* effect = probeLibrary.create();
    ASSERT_NE(effect, nullptr);
    probe::Instance* instance = probe::lastInstance();
    // Nothing may have reached the host yet: the entry has returned, and the requests are tied to
    // effOpen.
    EXPECT_EQ(hostLog.count.load(), 0);
    EXPECT_TRUE(probe::hostAnswersOf(instance).empty());

    dispatch(effect, effOpen);
    ASSERT_EQ(hostLog.count.load(), 3);
    EXPECT_FALSE(hostLog.duringEntry[0]);
    expectSampleAnswers(instance);
    // The entry call is on record too, but it is of another kind and so is left out of the
    // dispatcher's opcodes.
    EXPECT_EQ(probe::dispatcherOpcodes(instance), std::vector<VstInt32>{effOpen});
}

// The third way to make the same requests: the test itself triggers them through callHost, with
// neither the entry nor effOpen involved.
TEST_F(ProbeEntryTest, CallHostAsksNowAndRecordsTheAnswer)
{
    ProbeFixtureLibrary probeLibrary;
    ASSERT_NE(probeLibrary.create(), nullptr);
    probe::Instance* instance = probe::lastInstance();
    for (const probe::HostRequest& request : sampleRequests())
        probe::callHost(instance, request);
    expectSampleAnswers(instance);
}

// Each instance copies the shape when the entry is called. Changing numParams to 7 between the two
// calls therefore leaves the first at 2, and each instance keeps its own calls and values.
TEST_F(ProbeEntryTest, EachEntryCallMakesItsOwnInstance)
{
    ProbeFixtureLibrary probeLibrary;
    AEffect* first = probeLibrary.create();
    probe::nextShape().numParams = 7;
    AEffect* second = probeLibrary.create();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->numParams, 2) << "a shape is taken when the entry is called";
    EXPECT_EQ(second->numParams, 7);

    dispatch(first, effMainsChanged, 1, 1);
    second->setParameter(second, 3, 0.75f);
    probe::Instance* a = probe::instanceFor(first);
    probe::Instance* b = probe::instanceFor(second);
    // The list keeps the order in which the instances were made.
    EXPECT_EQ(probe::instances(), (std::vector<probe::Instance*>{a, b}));
    EXPECT_EQ(probe::dispatcherOpcodes(a), std::vector<VstInt32>{effMainsChanged});
    EXPECT_TRUE(probe::dispatcherOpcodes(b).empty());
    EXPECT_EQ(probe::parameterValue(b, 3), 0.75f);
    // Two calls each: the entry call, and then one dispatcher call for the first and one
    // setParameter call for the second.
    EXPECT_EQ(probe::callsOf(a).size(), 2u);
    EXPECT_EQ(probe::callsOf(b).size(), 2u);
}

// Both copies have the same file name in different folders. One shape set by the test must reach
// both of them, and their instances must land in one list.
TEST_F(ProbeEntryTest, CopiesOfTheLibraryShareOneSetOfControls)
{
    namespace fs = std::filesystem;
    const tolvartesting::TempFolder folder("probe-copies");
    const fs::path& root = folder.path();
    const std::string source = probeLibraryPath("main");
    std::vector<std::string> copies;
    for (const char* tree : {"one", "two"})
    {
        fs::create_directories(root / tree / "Plug-Ins");
        const fs::path copy = root / tree / "Plug-Ins" / "ZRV Tarvine2.dll";
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        copies.push_back(copy.string());
    }
    {
        // Both libraries leave this block before the folder that holds their files goes out of
        // scope.
        LoadedLibrary one(copies[0]);
        LoadedLibrary two(copies[1]);
        ASSERT_TRUE(one.loaded());
        ASSERT_TRUE(two.loaded());
        probe::nextShape().numPrograms = 4;
        AEffect* a = callEntry(one.entry("main"));
        AEffect* b = callEntry(two.entry("main"));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->numPrograms, 4);
        EXPECT_EQ(b->numPrograms, 4);
        // Sharing the controls must not mean sharing state: the program changes in the second
        // instance and stays 0 in the first.
        dispatch(b, effSetProgram, 0, 2);
        EXPECT_EQ(probe::currentProgram(probe::instanceFor(a)), 0);
        EXPECT_EQ(probe::currentProgram(probe::instanceFor(b)), 2);
        EXPECT_EQ(probe::instances().size(), 2u);
    }
}

// One instance is closed and one left open, because reset treats them differently: the closed one
// is destroyed, while the open one is retired and stays callable. Its record must therefore not be
// used after the reset, and the test calls only openOne from there on.
TEST_F(ProbeEntryTest, ResetForgetsInstancesAndTheShape)
{
    ProbeFixtureLibrary probeLibrary;
    probe::nextShape().numParams = 9;
    AEffect* closedOne = probeLibrary.create();
    AEffect* openOne = probeLibrary.create();
    dispatch(closedOne, effClose);
    probe::reset();
    EXPECT_TRUE(probe::instances().empty());
    EXPECT_EQ(probe::lastInstance(), nullptr);
    EXPECT_EQ(probe::instanceFor(openOne), nullptr);
    // Back to the default 2 from the 9 set above.
    EXPECT_EQ(probe::nextShape().numParams, 2);

    // A host that has not let go of its instance may still call it.
    openOne->setParameter(openOne, 1, 0.5f);
    // A retired instance records no more calls, but it still stores and returns its values.
    EXPECT_EQ(openOne->getParameter(openOne, 1), 0.5f);
    EXPECT_EQ(dispatch(openOne, effEditOpen), 1);
}

// effClose marks the instance as closed without freeing it; that waits for reset. Its calls,
// effClose itself among them, can thus still be read, and the instance stays in the list.
TEST_F(ProbeEntryTest, CloseKeepsTheRecordReadable)
{
    ProbeFixtureLibrary probeLibrary;
    AEffect* effect = probeLibrary.create();
    probe::Instance* instance = probe::lastInstance();
    dispatch(effect, effMainsChanged, 0, 0);
    EXPECT_FALSE(probe::isClosed(instance));
    dispatch(effect, effClose);
    EXPECT_TRUE(probe::isClosed(instance));
    EXPECT_EQ(probe::dispatcherOpcodes(instance), (std::vector<VstInt32>{effMainsChanged, effClose}));
    EXPECT_EQ(probe::instances(), std::vector<probe::Instance*>{instance});
}

} // namespace
