/*
 * Drives one VST 2 effect record on behalf of JUCE: host calls become dispatcher opcodes or
 * parameter calls, and texts come back through fixed buffers. The constructor loads and opens the
 * core, then configures it while suspended; the destructor suspends and closes it before unloading
 * the library. Values flow to the host in refreshParametersFromCore, which the timer starts, and
 * to the core in setParameter, which suppressCoreWrites holds shut until a first refresh has
 * ended. Without a core, calls give neutral answers such as 0 or an empty text.
 */
#include "processor/TolvarAudioProcessor.h"

#include "processor/TolvarAudioProcessorEditor.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
constexpr std::size_t coreTextCapacity = 1024;
constexpr int parameterStepCount = 100;
constexpr float lowestCoreSampleRate = 15000.0f;
constexpr float highestCoreSampleRate = 200000.0f;
constexpr float fallbackCoreSampleRate = 44100.0f;

// A text the core wrote into a buffer of coreTextCapacity bytes; the read
// stops at the buffer's end should the core leave out the terminating zero.
juce::String coreText (const char* buffer)
{
    return juce::String::fromUTF8 (buffer, static_cast<int> (strnlen (buffer, coreTextCapacity)));
}
} // namespace

TolvarAudioProcessor::TolvarAudioProcessor()
{
    allocateEventList();
    resetTimeInfo();

    // On failure coreEffect is null, the timer stays off and coreReady stays false, so the object
    // lives on as a processor without parameters.
    if (! loadPluginCore())
        return;

    // Every VST 2 host opens an effect once before anything else, and many
    // effects make their processing only there.
    dispatchToCore (effOpen);

    setLatencySamples (coreEffect->initialDelay);

    // Rate and block size are set only between suspend and resume, the same order as in
    // prepareToPlay.
    suspendCore();
    setCoreSampleRate (static_cast<float> (getSampleRate()));
    setCoreBlockSize (getBlockSize());
    resumeCore();

    coreReady = true;

    // Host writes pass only after a refresh, and most cores never ask for
    // one: the first is scheduled here as a display update would schedule
    // it, so the host shows the core's values and its changes reach the core.
    refreshCountdown = refreshTicks;
    // Three ticks of 100 ms put the first refresh about 300 ms after construction.
    startTimer (refreshTimerMilliseconds);
}

TolvarAudioProcessor::~TolvarAudioProcessor()
{
    // The timer goes first, so no refresh can start while the core is being taken down.
    stopTimer();
    suspendCore();

    if (coreEffect != nullptr)
    {
        auto* effect = coreEffect;
        // Cleared before effClose, so a call that comes back into this object during the close
        // finds no core.
        coreEffect = nullptr;

        if (effect->dispatcher != nullptr)
            effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
    }

    if (coreModule != nullptr)
    {
        // Unloading comes after effClose because the dispatcher's code lives in this library.
        FreeLibrary (coreModule);
        coreModule = nullptr;
    }

    releaseEventList();
}

//==============================================================================
void TolvarAudioProcessor::allocateEventList()
{
    // Zeroed memory leaves the pointers beyond eventCapacity null, as the loop below fills only
    // the first 65536.
    eventBuffer = static_cast<VstEvents*> (std::calloc (1, eventListBytes));

    if (eventBuffer == nullptr)
        throw std::bad_alloc();

    auto** slots = eventSlots();

    for (int i = 0; i < eventCapacity; ++i)
        slots[i] = reinterpret_cast<VstEvent*> (new VstMidiEvent {});
}

void TolvarAudioProcessor::releaseEventList()
{
    if (eventBuffer == nullptr)
        return;

    auto** slots = eventSlots();

    for (int i = 0; i < eventCapacity; ++i)
        delete reinterpret_cast<VstMidiEvent*> (slots[i]);

    std::free (eventBuffer);
    eventBuffer = nullptr;
}

// The pointers run on past the two that the header declares, so they are
// reached through the block's address rather than the declared array.
VstEvent** TolvarAudioProcessor::eventSlots() const
{
    return reinterpret_cast<VstEvent**> (reinterpret_cast<char*> (eventBuffer) + offsetof (VstEvents, events));
}

void TolvarAudioProcessor::resetTimeInfo()
{
    // Every field is cleared first, so whatever is not set below starts at zero; the flags vouch
    // for beat position and tempo only.
    timeInfo = {};
    timeInfo.sampleRate = 44100.0;
    timeInfo.tempo = 120.0;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;
    timeInfo.ppqPos = 0.0;
    timeInfo.flags = kVstPpqPosValid | kVstTempoValid;
}

//==============================================================================
// A record may come with null function pointers: such a function is never
// called, and what it would have answered is what an instance without a
// core answers.
bool TolvarAudioProcessor::hasCoreDispatcher() const
{
    return coreEffect != nullptr && coreEffect->dispatcher != nullptr;
}

// Answers 0 when there is no dispatcher, so a caller that must tell this from a core's own 0 asks
// hasCoreDispatcher first.
VstIntPtr TolvarAudioProcessor::dispatchToCore (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                                float opt) const
{
    return hasCoreDispatcher() ? coreEffect->dispatcher (coreEffect, opcode, index, value, ptr, opt) : 0;
}

float TolvarAudioProcessor::readCoreParameter (int index) const
{
    return coreEffect != nullptr && coreEffect->getParameter != nullptr ? coreEffect->getParameter (coreEffect, index)
                                                                          : 0.0f;
}

void TolvarAudioProcessor::writeCoreParameter (int index, float value) const
{
    if (coreEffect != nullptr && coreEffect->setParameter != nullptr)
        coreEffect->setParameter (coreEffect, index, value);
}

// The count is read from the record at each call: with numParams 10, indices 0 to 9 pass, and
// without a core none does.
bool TolvarAudioProcessor::isCoreParameterIndex (int index) const
{
    return coreEffect != nullptr && index >= 0 && index < coreEffect->numParams;
}

juce::String TolvarAudioProcessor::coreParameterName (int index) const
{
    // Zero-filled, so a core that ignores the opcode yields an empty name.
    char name[coreTextCapacity] = {};
    dispatchToCore (effGetParamName, index, 0, name);
    return coreText (name);
}

//==============================================================================
const juce::String TolvarAudioProcessor::getName() const
{
    return "ZRV Tarvine2";
}

// Both arguments are ignored in favour of getSampleRate and getBlockSize, so the caller must have
// stored the new values in the base class beforehand.
void TolvarAudioProcessor::prepareToPlay (double, int)
{
    suspendCore();
    setCoreSampleRate (static_cast<float> (getSampleRate()));
    setCoreBlockSize (getBlockSize());
    resumeCore();
}

void TolvarAudioProcessor::releaseResources() {}

double TolvarAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TolvarAudioProcessor::acceptsMidi() const { return false; }
bool TolvarAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* TolvarAudioProcessor::createEditor()
{
    return new TolvarAudioProcessorEditor (*this);
}

bool TolvarAudioProcessor::hasEditor() const { return true; }

//==============================================================================
int TolvarAudioProcessor::getNumPrograms()
{
    // One program rather than none without a core, since JUCE expects a processor to have at least
    // one.
    return coreEffect != nullptr ? coreEffect->numPrograms : 1;
}

// Asking also renews the cached currentProgram, so the cache follows a core that has changed
// program by itself.
int TolvarAudioProcessor::getCurrentProgram()
{
    // Without a core the cached number is all there is to tell.
    if (hasCoreDispatcher())
        currentProgram = static_cast<int> (dispatchToCore (effGetProgram));

    return currentProgram;
}

// The number is cached before the core hears of it and without a range check. setStateInformation
// ends by passing the cached number through here, which puts the core on the restored program
// after the restore loop has stepped through the others.
void TolvarAudioProcessor::setCurrentProgram (int number)
{
    currentProgram = number;

    if (coreEffect != nullptr)
        dispatchToCore (effSetProgram, 0, number);
}

// The index is ignored because effGetProgramName answers for the core's current program.
const juce::String TolvarAudioProcessor::getProgramName (int)
{
    if (! hasCoreDispatcher())
        return {};

    char name[coreTextCapacity] = {};
    dispatchToCore (effGetProgramName, 0, 0, name);
    return coreText (name);
}

void TolvarAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
int TolvarAudioProcessor::getNumParameters()
{
    return coreEffect != nullptr ? coreEffect->numParams : 0;
}

const juce::String TolvarAudioProcessor::getParameterName (int index)
{
    if (! hasCoreDispatcher())
        return {};

    // The index prefix keeps names distinct even where the core repeats one: a parameter 3 called
    // Gain reads "3: Gain".
    return juce::String (index) + ": " + coreParameterName (index);
}

// The index reaches the core unchecked, so callers keep it below getNumParameters;
// getCoreParameter is the checked variant.
float TolvarAudioProcessor::getParameter (int index)
{
    return readCoreParameter (index);
}

const juce::String TolvarAudioProcessor::getParameterText (int index)
{
    if (! hasCoreDispatcher())
        return {};

    char text[coreTextCapacity] = {};
    dispatchToCore (effGetParamDisplay, index, 0, text);
    return coreText (text);
}

// Goes through the virtual getParameterStepCount, so an override there changes this answer too;
// the count is the same for every index.
int TolvarAudioProcessor::getParameterNumSteps (int)
{
    return getParameterStepCount();
}

void TolvarAudioProcessor::setParameter (int index, float value)
{
    // setParameterNotifyingHost lands here during a refresh; without this gate each value just
    // read from the core would be written back to it.
    if (! suppressCoreWrites)
        writeCoreParameter (index, value);
}

bool TolvarAudioProcessor::isParameterAutomatable (int index) const
{
    if (! isCoreParameterIndex (index) || ! hasCoreDispatcher())
        return false;

    const auto name = coreParameterName (index);
    // "Gain" can be automated; "-Gain", "~Gain" and an empty name cannot.
    return name.isNotEmpty() && ! name.startsWithChar ('-') && ! name.startsWithChar ('~');
}

//==============================================================================
const juce::String TolvarAudioProcessor::getInputChannelName (int index) const { return juce::String (index + 1); }
const juce::String TolvarAudioProcessor::getOutputChannelName (int index) const { return juce::String (index + 1); }
bool TolvarAudioProcessor::isInputChannelStereoPair (int) const { return true; }
bool TolvarAudioProcessor::isOutputChannelStereoPair (int) const { return true; }
bool TolvarAudioProcessor::silenceInProducesSilenceOut() const { return false; }

//==============================================================================
int TolvarAudioProcessor::getParameterStepCount()
{
    return parameterStepCount;
}

VstTimeInfo* TolvarAudioProcessor::getTimeInfo()
{
    return &timeInfo;
}

void TolvarAudioProcessor::getCoreParameterLabel (int index, char* text)
{
    // Emptied first, so a bad index or a silent core leaves an empty label. The caller's buffer
    // must have room for whatever the core writes.
    text[0] = '\0';

    if (isCoreParameterIndex (index))
        dispatchToCore (effGetParamLabel, index, 0, text);
}

float TolvarAudioProcessor::getCoreParameter (int index)
{
    return isCoreParameterIndex (index) ? readCoreParameter (index) : 0.0f;
}

// Bypasses suppressCoreWrites, so a state restored before the first refresh still reaches the
// core.
void TolvarAudioProcessor::setCoreParameter (int index, float value)
{
    if (isCoreParameterIndex (index))
        writeCoreParameter (index, value);
}

void TolvarAudioProcessor::setCoreSampleRate (float rate)
{
    // A rate outside the range is replaced, not clamped: 8000 becomes 44100, as does the 0 that
    // JUCE reports before a rate is set, while 192000 passes.
    if (rate < lowestCoreSampleRate || rate > highestCoreSampleRate)
        rate = fallbackCoreSampleRate;

    // What audioMasterGetTime tells the core agrees with what it was given.
    timeInfo.sampleRate = rate;

    dispatchToCore (effSetSampleRate, 0, 0, nullptr, rate);
}

void TolvarAudioProcessor::setCoreBlockSize (int size)
{
    dispatchToCore (effSetBlockSize, size, size);
}

// Does nothing while a state is being restored, as the core would then show half-restored values,
// nor when a notification leads back here.
void TolvarAudioProcessor::refreshParametersFromCore()
{
    if (coreEffect == nullptr || restoringState || refreshing)
        return;

    refreshing = true;
    suppressCoreWrites = true;

    const int count = coreEffect->numParams;

    for (int index = 0; index < count; ++index)
        setParameterNotifyingHost (index, getCoreParameter (index));

    const auto program = hasCoreDispatcher() ? static_cast<int> (dispatchToCore (effGetProgram)) : currentProgram;

    // Set to false whatever it was before: this is where the gate, shut since construction, first
    // opens.
    suppressCoreWrites = false;
    refreshing = false;
    currentProgram = program;
}

void TolvarAudioProcessor::resumeCore()
{
    dispatchToCore (effMainsChanged, 1, 1);
}

void TolvarAudioProcessor::suspendCore()
{
    dispatchToCore (effMainsChanged, 0, 0);
}

// Notifying the host also runs setParameter, so once writes are open the value goes back to the
// core as well.
void TolvarAudioProcessor::coreParameterAutomated (int index, float value)
{
    if (isCoreParameterIndex (index))
        setParameterNotifyingHost (index, value);
}

//==============================================================================
void TolvarAudioProcessor::timerCallback()
{
    // From 3 the count runs 2, 1, 0 and refreshes on the third tick; the next tick takes it to -1,
    // where it rests until set again.
    if (refreshCountdown >= 0 && --refreshCountdown == 0)
        refreshParametersFromCore();
}
