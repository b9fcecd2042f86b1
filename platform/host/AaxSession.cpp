#include "AaxSession.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

namespace tolvarhost {

namespace {

constexpr int kSettleMilliseconds = 450; // the refresh comes on the third 100 ms tick
constexpr int kPumpSlice = 20;
constexpr int kTakeMilliseconds = 5000;
constexpr int kRetryMilliseconds = 100;
constexpr AAX_CTypeID kCoreStateChunk = AAX_FourCC('A', 'l', 'l', ' ');
constexpr double kValueTolerance = 1e-6;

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
    if (collection_.effects().empty())
    {
        *error = "the module describes no effect";
        return false;
    }
    return true;
}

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

void AaxSession::pump(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
        if (library_.runPendingMessages(kPumpSlice) != AAX_SUCCESS)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPumpSlice));
}

void AaxSession::settle()
{
    if (settled_)
        return;
    settled_ = true;
    pump(kSettleMilliseconds);
}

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
    return true;
}

bool AaxSession::saveState(const std::string& path, std::string* error)
{
    std::vector<SavedChunk> chunks;
    for (AAX_CTypeID id : instance_->chunkIDs())
    {
        SavedChunk chunk{id, {}};
        const AAX_Result result = instance_->saveChunk(id, &chunk.data);
        if (result != AAX_SUCCESS)
        {
            *error = "the module gave no chunk '" + fourCCText(id) + "' (result " + std::to_string(result) + ")";
            return false;
        }
        chunks.push_back(std::move(chunk));
    }
    return writeStateFile(path, chunks, error);
}

bool AaxSession::loadCoreState(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        *error = "cannot read " + path;
        return false;
    }
    const std::vector<std::uint8_t> block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const AAX_Result result = instance_->loadChunk(kCoreStateChunk, block);
    if (result != AAX_SUCCESS)
    {
        *error = "the module refused the core state of " + path + " (result " + std::to_string(result) + ")";
        return false;
    }
    settled_ = true;
    pump(kSettleMilliseconds);
    return true;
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
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    if (!out)
    {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool AaxSession::setParameter(const std::string& assignment, std::string* error)
{
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0)
    {
        *error = "--set wants ID=VALUE, not \"" + assignment + "\"";
        return false;
    }
    const std::string id = assignment.substr(0, equals);
    const std::string text = assignment.substr(equals + 1);
    std::int32_t index = -1;
    if (instance_->parameters()->GetParameterIndex(id.c_str(), &index) != AAX_SUCCESS)
    {
        *error = "no parameter \"" + id + "\": the module's identifiers are " + instance_->parameterID(0) + " and " +
                 (instance_->parameterCount() > 1
                      ? "0 to " + std::to_string(instance_->parameterCount() - 2)
                      : std::string("nothing else"));
        return false;
    }
    double value = 0.0;
    if (!parseNumber(text, 0.0, 1.0, &value))
    {
        *error = "the value of " + id + " must be a number from 0 to 1, not \"" + text + "\"";
        return false;
    }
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
