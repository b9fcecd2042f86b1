/*
 * Loads a plug-in bundle, makes one instance of the first effect it registers, and moves state
 * files and parameter values into and out of that instance. open has to succeed first, then
 * createInstance, and only then the state and parameter methods, because they use instance_
 * without testing it. Loading state and setting parameters share settled_, so the wait for the
 * module's first refresh is not repeated for each assignment. Failures come back as false with a
 * sentence in *error.
 */
#include "AaxSession.h"

#include "CoreStateCheck.h"
#include "FileBytes.h"
#include "RenderSummary.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace tolvarhost {

namespace {

constexpr int kSettleMilliseconds = 450; // the refresh comes on the third 100 ms tick
constexpr int kPumpSlice = 20;
constexpr int kTakeMilliseconds = 5000;
constexpr int kRetryMilliseconds = 100;
constexpr AAX_CTypeID kCoreStateChunk = AAX_FourCC('A', 'l', 'l', ' ');
constexpr double kValueTolerance = 1e-6;
constexpr std::int32_t kLongestName = 31;

} // namespace

std::string fourCCText(std::uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = static_cast<char>((code >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

bool AaxSession::open(const std::string& bundlePath, std::string* error)
{
    if (!library_.load(bundlePath, error))
        return false;
    const AAX_Result result = library_.registerEffects(collection_);
    if (result != AAX_SUCCESS)
    {
        *error = "the module refused registration (result " + std::to_string(result) + ")";
        return false;
    }
    // Registration can succeed with nothing described. Stopping here lets componentWithChannels
    // and createInstance call front() on the effects without a test of their own.
    if (collection_.effects().empty())
    {
        *error = "the module describes no effect";
        return false;
    }
    return true;
}

// Compares input stem formats only and returns the first match, so the module's own order decides
// between two components of equal width.
int AaxSession::componentWithChannels(int channels) const
{
    const auto& components = collection_.effects().front().descriptor->components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (AAX_StemFormatChannelCount(static_cast<std::uint32_t>(components[i]->property(
                AAX_eProperty_InputStemFormat, static_cast<AAX_CPropertyValue>(AAX_eStemFormat_None))))
            == channels)
            return static_cast<int>(i);
    return -1;
}

bool AaxSession::createInstance(int component, double sampleRate, std::string* error)
{
    const auto& effect = *collection_.effects().front().descriptor;
    // The range test also catches the -1 of componentWithChannels, so a caller may pass that
    // result straight on. It has to come before the cast to size_t, which would turn -1 into a
    // huge index.
    if (component < 0 || component >= static_cast<int>(effect.components().size()))
    {
        *error = "the effect has no such configuration";
        return false;
    }
    instance_ = std::make_unique<aaxhost::HostedInstance>(library_, effect,
                                                          *effect.components()[static_cast<std::size_t>(component)],
                                                          static_cast<AAX_CSampleRate>(sampleRate));
    const AAX_Result result = instance_->create();
    if (result != AAX_SUCCESS)
    {
        *error = "the module could not create an instance (result " + std::to_string(result) + ")";
        return false;
    }
    return true;
}

// The clock is read only between slices, so the call can run somewhat over the requested time.
// When the messages cannot be run, the sleep keeps the loop from spinning while the time still
// passes.
void AaxSession::pump(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
        if (library_.runPendingMessages(kPumpSlice) != AAX_SUCCESS)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPumpSlice));
}

// Waits on the first call only. After a loaded state it returns at once too, since loadState and
// loadCoreState pump for the same time and set the flag themselves.
void AaxSession::settle()
{
    if (settled_)
        return;
    settled_ = true;
    pump(kSettleMilliseconds);
}

// The order decides which option wins: a state can overwrite parameters, so --set follows both
// kinds of state. The first failure ends the work, with the earlier options already applied.
bool AaxSession::applyOptions(const Arguments& arguments, std::string* error)
{
    if (arguments.has("--state") && !loadState(arguments.value("--state"), error))
        return false;
    if (arguments.has("--core-state") && !loadCoreState(arguments.value("--core-state"), error))
        return false;
    for (const std::string& assignment : arguments.values("--set"))
        if (!setParameter(assignment, error))
            return false;
    if (arguments.has("--bypass") && instance_->setBypass(true) != AAX_SUCCESS)
    {
        *error = "the module has no master bypass";
        return false;
    }
    return true;
}

bool AaxSession::loadState(const std::string& path, std::string* error)
{
    std::vector<SavedChunk> chunks;
    if (!readStateFile(path, &chunks, error))
        return false;
    std::string check;
    // Core state chunks are all checked before the first chunk is loaded, so a file with a bad
    // block is turned away while the instance is still unchanged. Other chunks are left for the
    // module to judge.
    for (const SavedChunk& chunk : chunks)
        if (chunk.id == kCoreStateChunk && !checkCoreStateBlock(chunk.data, &check))
        {
            *error = "the chunk 'All ' of " + path + " is no core state block: it " + check;
            return false;
        }
    // Has to be read before the first loadChunk, as printRestoreChanges sets these texts against
    // those shown after the pump.
    const std::vector<ParameterText> before = parameterTexts();
    for (const SavedChunk& chunk : chunks)
    {
        const AAX_Result result = instance_->loadChunk(chunk.id, chunk.data);
        if (result != AAX_SUCCESS)
        {
            *error = "the module refused chunk '" + fourCCText(chunk.id) + "' of " + path + " (result " +
                     std::to_string(result) + ")";
            return false;
        }
    }
    settled_ = true;
    pump(kSettleMilliseconds);
    printRestoreChanges(path, before, parameterTexts());
    return true;
}

bool AaxSession::saveState(const std::string& path, std::string* error)
{
    std::vector<SavedChunk> chunks;
    // The chunks are gathered in memory first, so a refusal or a failed check returns before the
    // file at path is written.
    for (AAX_CTypeID id : instance_->chunkIDs())
    {
        SavedChunk chunk{id, {}};
        const AAX_Result result = instance_->saveChunk(id, &chunk.data);
        if (result != AAX_SUCCESS)
        {
            *error = "the module gave no chunk '" + fourCCText(id) + "' (result " + std::to_string(result) + ")";
            return false;
        }
        if (id == kCoreStateChunk && !checkSavedCoreState(chunk.data, error))
            return false;
        chunks.push_back(std::move(chunk));
    }
    return writeStateFile(path, chunks, error);
}

bool AaxSession::loadCoreState(const std::string& path, std::string* error)
{
    std::vector<std::uint8_t> block;
    if (!readFileBytes(path, "core state file", kMaxStateFileBytes, &block, error))
        return false;
    // Filled either way: on failure it completes the sentence "it ...", on success it describes
    // the block in the heading of the printed changes.
    std::string check;
    if (!checkCoreStateBlock(block, &check))
    {
        *error = path + " is no core state block: it " + check;
        return false;
    }
    const std::vector<ParameterText> before = parameterTexts();
    const AAX_Result result = instance_->loadChunk(kCoreStateChunk, block);
    if (result != AAX_SUCCESS)
    {
        *error = "the module refused the core state of " + path + " (result " + std::to_string(result) + ")";
        return false;
    }
    settled_ = true;
    pump(kSettleMilliseconds);
    printRestoreChanges(path + " (" + check + ")", before, parameterTexts());
    return true;
}

std::vector<ParameterText> AaxSession::parameterTexts() const
{
    std::vector<ParameterText> texts;
    for (std::int32_t i = 0; i < instance_->parameterCount(); ++i)
    {
        const std::string id = instance_->parameterID(i);
        std::string name, text;
        instance_->nameOfLength(id, kLongestName, &name);
        instance_->valueString(id, 0, &text);
        texts.push_back(ParameterText{name, text});
    }
    return texts;
}

bool AaxSession::saveCoreState(const std::string& path, std::string* error)
{
    std::vector<std::uint8_t> block;
    const AAX_Result result = instance_->saveChunk(kCoreStateChunk, &block);
    if (result != AAX_SUCCESS)
    {
        *error = "the module gave no chunk 'All ' (result " + std::to_string(result) + ")";
        return false;
    }
    if (!checkSavedCoreState(block, error))
        return false;
    return writeFileBytes(path, "core state file", block.data(), block.size(), error);
}

bool AaxSession::setParameter(const std::string& assignment, std::string* error)
{
    std::string id, text;
    if (!splitAssignment(assignment, &id, &text, error))
        return false;
    std::int32_t index = -1;
    // Only the result matters here; the index is not used, since the later calls address the
    // parameter by its id.
    if (instance_->parameters()->GetParameterIndex(id.c_str(), &index) != AAX_SUCCESS)
    {
        *error = "no parameter \"" + id + "\": the module's identifiers are " + instance_->parameterID(0) + " and " +
                 (instance_->parameterCount() > 1
                      ? "0 to " + std::to_string(instance_->parameterCount() - 2)
                      : std::string("nothing else"));
        return false;
    }
    SetValue wanted;
    if (!parseSetValue("parameter " + id, text, &wanted, error))
        return false;
    double value = wanted.normalized;
    // A text goes through the parameter's own display, as a host's type-in
    // field sends it.
    if (wanted.isText && instance_->valueFromString(id, text, &value) != AAX_SUCCESS)
    {
        std::string name;
        instance_->nameOfLength(id, kLongestName, &name);
        *error = "parameter " + id + " (" + name + ") does not take the text \"" + text + "\"";
        return false;
    }
    // The settle comes before the value is read, because the refresh may itself move the
    // parameter, and that move would then pass for an accepted write.
    settle();
    double before = 0.0;
    instance_->value(id, &before);
    // Host writes reach the core once the processor has refreshed from it,
    // a few timer ticks after the settle; on a busy machine that can come
    // late, so the value is offered again until the core takes it. A core
    // may round to its own steps; one that did not move at all never saw it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTakeMilliseconds);
    double taken = before;
    for (;;)
    {
        if (instance_->setValue(id, value) != AAX_SUCCESS)
        {
            *error = "the module refused " + assignment;
            return false;
        }
        instance_->value(id, &taken);
        // Either test is enough. Going from 0.2 to 0.503 in a core with steps of 0.01 may read
        // back 0.50: that misses the wanted value by 0.003 but has moved by 0.3, so it counts as
        // taken. Because before keeps the reading from ahead of the first write, a move that shows
        // up only on a later pass counts as well.
        const bool took = std::fabs(taken - value) <= kValueTolerance || std::fabs(taken - before) > kValueTolerance;
        if (took || std::chrono::steady_clock::now() >= deadline)
            break;
        pump(kRetryMilliseconds);
    }
    if (std::fabs(taken - value) > kValueTolerance && std::fabs(taken - before) <= kValueTolerance)
    {
        *error = "the module did not take " + assignment + " (it reads " + std::to_string(taken) + ")";
        return false;
    }
    return true;
}

} // namespace tolvarhost
