// A module holding the processor, loaded by the loading tests in place of
// the AAX module so that the processor finds its core beside it. It carries
// its own JUCE, so only plain C functions cross its border.
#include "processor/TolvarAudioProcessor.h"

#include <memory>

#define LOADER_TEST_API extern "C" __attribute__((visibility("default")))

namespace {

struct Session
{
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<TolvarAudioProcessor> processor = std::make_unique<TolvarAudioProcessor>();
};

} // namespace

LOADER_TEST_API void* loaderTestCreate()
{
    return new Session();
}

LOADER_TEST_API AEffect* loaderTestCoreEffect (void* session)
{
    return static_cast<Session*> (session)->processor->coreEffect;
}

LOADER_TEST_API int loaderTestHasCoreModule (void* session)
{
    return static_cast<Session*> (session)->processor->coreModule != nullptr ? 1 : 0;
}

LOADER_TEST_API int loaderTestCoreReady (void* session)
{
    return static_cast<Session*> (session)->processor->coreReady ? 1 : 0;
}

LOADER_TEST_API void loaderTestDestroy (void* session)
{
    delete static_cast<Session*> (session);
}
