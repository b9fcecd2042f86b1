// The AAX side's audio processor: hosts one instance of the plug-in core
// library as its VST 2 host and presents the core's parameters, programs,
// audio processing and state through juce::AudioProcessor.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "vst2/vst2.h"
#include "windows.h"

class TolvarAudioProcessor : public juce::AudioProcessor,
                             public juce::Timer,
                             public juce::AudioProcessorListener
{
public:
    // Room for the MIDI events of one block; the list block holds two
    // pointers more, left null.
    static constexpr int eventCapacity = 65536;
    static constexpr int eventPointerCount = eventCapacity + 2;
    static constexpr std::size_t eventListBytes = offsetof (VstEvents, events) + eventPointerCount * sizeof (VstEvent*);

    static constexpr int refreshTicks = 3;
    static constexpr int refreshTimerMilliseconds = 100;

    TolvarAudioProcessor();

   // The legacy parameter interface is the one the AAX glue drives.
   JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

    //==============================================================================
    // juce::AudioProcessor, in the order of its slots
    ~TolvarAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int number) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    // Throws std::bad_alloc, or std::length_error for a state larger than a
    // host chunk can carry; nothing is appended then, and the core is left
    // on its program.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    using juce::AudioProcessor::getParameterName;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    using juce::AudioProcessor::getParameterText;
    int getParameterNumSteps (int index) override;
    void setParameter (int index, float value) override;
    bool isParameterAutomatable (int index) const override;

    const juce::String getInputChannelName (int index) const override;
    const juce::String getOutputChannelName (int index) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;
    bool silenceInProducesSilenceOut() const override;

   JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    //==============================================================================
    // Own operations, in the order of their slots
    virtual int getParameterStepCount();
    virtual VstTimeInfo* getTimeInfo();
    virtual void getCoreParameterLabel (int index, char* text);
    virtual float getCoreParameter (int index);
    virtual void setCoreParameter (int index, float value);
    virtual void setCoreSampleRate (float rate);
    virtual void setCoreBlockSize (int size);
    virtual void refreshParametersFromCore();
    virtual void resumeCore();
    virtual void suspendCore();
    virtual void coreParameterAutomated (int index, float value);

    //==============================================================================
    // juce::Timer: counts down to a refresh requested by the core.
    void timerCallback() override;

    // juce::AudioProcessorListener: never registered anywhere.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}

    //==============================================================================
    // Reached by the host callback, the block processing, the state block and
    // the AAX glue.
    AEffect* coreEffect = nullptr;
    int refreshCountdown = -1;
    bool editorResizePending = false;
    int currentProgram = 0;
    bool refreshing = false;
    bool restoringState = false;
    bool suppressCoreWrites = true;
    bool coreReady = false;
    HMODULE coreModule = nullptr;
    VstPluginMainProc coreEntry = nullptr;
    VstTimeInfo timeInfo {};
    VstEvents* eventBuffer = nullptr;

private:
    bool loadPluginCore();

    bool hasCoreDispatcher() const;
    VstIntPtr dispatchToCore (VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                              void* ptr = nullptr, float opt = 0.0f) const;
    float readCoreParameter (int index) const;
    void writeCoreParameter (int index, float value) const;
    bool isCoreParameterIndex (int index) const;
    juce::String coreParameterName (int index) const;
    VstEvent** eventSlots() const;

    void allocateEventList();
    void releaseEventList();
    void resetTimeInfo();

    void fillEventList (const juce::MidiBuffer& midiMessages);
    void updateTimeInfo();

    void writeParameterState (juce::MemoryBlock& destData);
    void writeCoreChunkState (juce::MemoryBlock& destData);
    void restoreParameterState (const std::uint8_t* block, std::size_t size);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolvarAudioProcessor)
};

static_assert (TolvarAudioProcessor::eventListBytes == (sizeof (void*) == 8 ? 524320u : 262168u),
               "the event list block holds a header and 65,538 pointers");
