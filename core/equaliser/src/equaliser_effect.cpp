/*
 * Joins the host, the audio chain, the programs and the editor. Parameter changes from host or
 * editor land in live_, which processReplacing hands to the chain with each block. The bank holds
 * the stored programs, and the current one falls behind live_ until saveLiveValues copies the
 * values back, which happens before a program change and before a chunk is written. Sample rate
 * and reset requests are left in atomics, and processReplacing acts on them at the start of a
 * block.
 */
#include "equaliser_effect.h"

#include "text_copy.h"
#include "window_class.h"

#include <cmath>
#include <cstring>

namespace tarvine {
namespace {

constexpr double kMinSampleRate = 1000.0;
constexpr double kMaxSampleRate = 1000000.0;
constexpr std::size_t kNameCapacity = 32;
constexpr std::size_t kLabelCapacity = 16;

bool usableRate(double rate)
{
    return rate >= kMinSampleRate && rate <= kMaxSampleRate; // NaN fails
}

bool isValueDisplayRequest(const char* text)
{
    // Compares a fixed number of bytes, so the text buffer must have at least that many to read.
    return std::memcmp(text, kValueDisplayTag, kValueDisplayTagSize) == 0;
}

float requestedValue(const char* text)
{
    float value;
    // Copied bytewise because a float inside a character buffer need not be aligned.
    std::memcpy(&value, text + kValueDisplayValueOffset, sizeof value);
    return clampNormalised(value);
}

} // namespace

EqualiserEffect::EqualiserEffect(audioMasterCallback host)
    : host_(host), bank_(factoryPrograms()), editor_(*this)
{
    effect_.magic = kEffectMagic;
    effect_.numPrograms = kProgramCount;
    effect_.numParams = kParameterCount;
    effect_.numInputs = kChannels;
    effect_.numOutputs = kChannels;
    effect_.flags = effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks;
    effect_.initialDelay = 0;
    effect_.ioRatio = 1.0f;
    effect_.object = this;
    effect_.uniqueID = kUniqueId;
    effect_.version = kEffectVersion;
    // Must come before the reset below, which reads these values.
    live_.setAll(bank_[0].values);
    // No other thread knows the effect yet, so the chain gets a whole set
    // here, and a reset that meets a set being written can keep this one.
    chain_.reset(sampleRate_.load(std::memory_order_relaxed), live_);
    EditorWindowClass::addUser();
}

EqualiserEffect::~EqualiserEffect()
{
    // The window goes first, since a window class cannot be unregistered while a window of it
    // exists.
    editor_.close();
    EditorWindowClass::removeUser();
}

VstIntPtr EqualiserEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Without a host the answer is 0, which resume rejects as a rate and as a block size.
    return host_ != nullptr ? host_(&effect_, opcode, index, value, ptr, opt) : 0;
}

void EqualiserEffect::setParameter(int index, float value)
{
    // NaN is dropped here, as it compares unequal even to itself and idle would see a change each
    // time.
    if (!isValidParameter(index) || std::isnan(value)) return;
    live_.set(index, clampNormalised(value));
}

float EqualiserEffect::getParameter(int index) const
{
    return isValidParameter(index) ? live_.get(index) : 0.0f;
}

void EqualiserEffect::processReplacing(float** inputs, float** outputs, VstInt32 frames)
{
    if (frames <= 0 || inputs == nullptr || outputs == nullptr || inputs[0] == nullptr || outputs[0] == nullptr)
        return;
    // A missing second channel falls back to the first: the one input feeds both sides, and both
    // outputs then share one buffer.
    const float* in1 = inputs[1] != nullptr ? inputs[1] : inputs[0];
    float* out1 = outputs[1] != nullptr ? outputs[1] : outputs[0];
    const double rate = sampleRate_.load(std::memory_order_relaxed);
    // The exchange comes first so that a pending request is always used up, even if the rate has
    // changed too. Comparing rates catches one set without a resume, or stored just after the load
    // above.
    if (resetPending_.exchange(false, std::memory_order_acq_rel) || rate != chainRate_) {
        chainRate_ = rate;
        chain_.reset(rate, live_);
    }
    chain_.process(inputs[0], in1, outputs[0], out1, frames, live_);
}

void EqualiserEffect::setSampleRate(float rate)
{
    // An unusable rate is ignored and the last good one stays.
    if (usableRate(rate)) sampleRate_.store(rate, std::memory_order_relaxed);
}

void EqualiserEffect::setBlockSize(VstIntPtr frames)
{
    if (frames > 0) blockSize_.store(frames, std::memory_order_relaxed);
}

void EqualiserEffect::resume()
{
    // The host's rate wins, except that it answers in whole hertz: a rate
    // given with its fraction that agrees with the answer is kept.
    const VstIntPtr hostRate = callHost(audioMasterGetSampleRate);
    const double given = sampleRate_.load(std::memory_order_relaxed);
    // A given 44100.5 is cut to 44100, matches a host answer of 44100 and stays; an answer of
    // 48000 replaces it.
    if (usableRate(static_cast<double>(hostRate)) && hostRate != static_cast<VstIntPtr>(given))
        sampleRate_.store(static_cast<double>(hostRate), std::memory_order_relaxed);
    setBlockSize(callHost(audioMasterGetBlockSize));
    // Only asks for the reset, so that the chain is not changed here while a block may be running.
    // Set last, after the new rate is stored.
    resetPending_.store(true, std::memory_order_release);
}

void EqualiserEffect::saveLiveValues()
{
    Program& program = bank_[currentProgram()];
    for (int i = 0; i < kParameterCount; ++i) program.values[i] = live_.get(i);
}

void EqualiserEffect::loadLiveValues()
{
    live_.setAll(bank_[currentProgram()].values);
}

bool EqualiserEffect::setProgram(VstIntPtr program)
{
    if (program < 0 || program >= kProgramCount) return false;
    // Choosing the current program again must not reload it, or edits not yet saved to the bank
    // would be lost.
    if (program == currentProgram()) return true;
    // The order matters: save and load both go by the current index, so the old program is saved
    // before the index moves and the new one loaded after.
    saveLiveValues();
    currentProgram_.store(static_cast<int>(program), std::memory_order_relaxed);
    loadLiveValues();
    callHost(audioMasterUpdateDisplay);
    return true;
}

void EqualiserEffect::programName(char* text) const
{
    copyText(text, bank_[currentProgram()].name, kProgramNameSize);
}

void EqualiserEffect::renameProgram(const char* name)
{
    if (name != nullptr) setProgramName(bank_[currentProgram()], name);
}

bool EqualiserEffect::programNameAt(VstInt32 program, char* text) const
{
    if (program < 0 || program >= kProgramCount) return false;
    copyText(text, bank_[program].name, kProgramNameSize);
    return true;
}

bool EqualiserEffect::parameterName(VstInt32 index, char* text) const
{
    // A bad index still writes an empty string, so the caller does not show what was in the buffer
    // before.
    copyText(text, isValidParameter(index) ? parameterInfo(index).name : "", kNameCapacity);
    return isValidParameter(index);
}

bool EqualiserEffect::parameterLabel(VstInt32 index, char* text) const
{
    copyText(text, isValidParameter(index) ? parameterInfo(index).label : "", kLabelCapacity);
    return isValidParameter(index);
}

bool EqualiserEffect::parameterDisplay(VstInt32 index, char* text) const
{
    if (!isValidParameter(index)) {
        copyText(text, "", kVstMaxParamStrLen);
        return false;
    }
    // A request for another value than the current one arrives tagged.
    const float value = isValueDisplayRequest(text) ? requestedValue(text) : getParameter(index);
    formatValue(index, value, text, kVstMaxParamStrLen);
    return true;
}

bool EqualiserEffect::parameterProperties(VstInt32 index, VstParameterProperties* properties) const
{
    if (!isValidParameter(index) || properties == nullptr) return false;
    fillProperties(index, *properties);
    return true;
}

VstIntPtr EqualiserEffect::bankChunk(void** data)
{
    // Brings edits made since the last program change into the saved bank.
    saveLiveValues();
    BankState state;
    state.programs = bank_;
    state.current = currentProgram();
    // The host gets a pointer into this member, not a copy, so the data holds only until the next
    // call rewrites it.
    writeChunk(state, chunk_);
    *data = chunk_.data();
    return static_cast<VstIntPtr>(chunk_.size());
}

bool EqualiserEffect::restoreBankChunk(const void* data, VstIntPtr size)
{
    // Checked before the cast, which would turn a negative size into a huge one.
    if (size < 0) return false;
    BankState state;
    // Read into a local state, so a chunk that fails leaves the bank and the live values as they
    // were.
    if (!readChunk(data, static_cast<std::size_t>(size), state)) return false;
    bank_ = state.programs;
    currentProgram_.store(state.current, std::memory_order_relaxed);
    // The live values are replaced without being saved first, since the bank they belonged to is
    // gone.
    loadLiveValues();
    callHost(audioMasterUpdateDisplay);
    return true;
}

void EqualiserEffect::beginEdit(int index)
{
    callHost(audioMasterBeginEdit, index);
}

void EqualiserEffect::editParameter(int index, float value)
{
    setParameter(index, value);
    // Reports the stored value, not the one asked for: 1.2 is clamped first, and the host records
    // what is really in use.
    callHost(audioMasterAutomate, index, 0, nullptr, getParameter(index));
}

void EqualiserEffect::endEdit(int index)
{
    callHost(audioMasterEndEdit, index);
}

} // namespace tarvine
