// The module's registration: one effect with a mono and a stereo
// configuration, each offered for native and AudioSuite processing.
#include "AAX_Exports.h"
#include "AAX_ICollection.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IPropertyMap.h"
#include "glue/AlgorithmContext.h"
#include "glue/EffectIdentity.h"
#include "glue/JuceAAX_GUI.h"
#include "glue/JuceAAX_Processor.h"
#include "glue/StemFormat.h"

#include <juce_events/juce_events.h>

namespace AAXClasses {

namespace {

// Four-character codes and stem formats are unsigned here, while the property map has its own
// value type; the conversion is kept in one place.
AAX_CPropertyValue propertyValue(std::uint32_t value)
{
    return static_cast<AAX_CPropertyValue>(value);
}

void describeComponent(AAX_IComponentDescriptor& component, const Configuration& configuration)
{
    // The indices given here fix which pointer lands in which member of JuceAlgorithmContext. A
    // new field needs its index, its struct member and its declaration here, all in the same
    // order.
    component.AddAudioIn(kFieldInputChannels);
    component.AddAudioOut(kFieldOutputChannels);
    component.AddAudioBufferLength(kFieldBufferLength);
    component.AddDataInPort(kFieldBypass, kBypassPacketSize, AAX_eDataInPortType_Buffered);
    // The private block is only the size of a pointer: it refers to the parameters object and does
    // not contain it.
    component.AddPrivateData(kFieldPrivateData, kPrivateDataSize, 0);

    AAX_IPropertyMap* properties = component.NewPropertyMap();
    // Without a property map the process procedure is still added, with null properties.
    if (properties != nullptr)
    {
        properties->AddProperty(AAX_eProperty_ManufacturerID, propertyValue(kManufacturerCode));
        properties->AddProperty(AAX_eProperty_ProductID, propertyValue(kProductCode));
        properties->AddProperty(AAX_eProperty_CanBypass, 1);
        properties->AddProperty(AAX_eProperty_InputStemFormat,
                                propertyValue(stemFormatForChannelCount(configuration.inputs)));
        properties->AddProperty(AAX_eProperty_OutputStemFormat,
                                propertyValue(stemFormatForChannelCount(configuration.outputs)));
        // 'ZTVm' is passed twice over the two configurations, once as the mono AudioSuite id and
        // once as the stereo native id. The ids are kept apart by property, so they must not be
        // merged or swapped.
        properties->AddProperty(AAX_eProperty_PlugInID_Native, propertyValue(configuration.nativeID));
        properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite, propertyValue(configuration.audioSuiteID));
        properties->AddProperty(AAX_eProperty_Constraint_MultiMonoSupport, 0);
    }
    // Both configurations share one callback, so nothing in it may assume a fixed channel count.
    component.AddProcessProc_Native(algorithmProcessCallback, properties);
}

void describeEffect(AAX_IEffectDescriptor& effect)
{
    effect.AddName(kEffectName);
    effect.AddName(kEffectName);
    effect.AddCategory(AAX_ePlugInCategory_EQ);
    effect.AddResourceInfo(AAX_eResourceType_PageTable, kPageTableFile);
    // Factories are handed over as untyped pointers, and the selector beside each tells the host
    // what it creates. Swapping the two would compile without complaint.
    effect.AddProcPtr(reinterpret_cast<void*>(&JuceAAX_GUI::Create), kAAX_ProcPtrID_Create_EffectGUI);
    effect.AddProcPtr(reinterpret_cast<void*>(&JuceAAX_Processor::Create), kAAX_ProcPtrID_Create_EffectParameters);

    for (const Configuration& configuration : kConfigurations)
    {
        AAX_IComponentDescriptor* component = effect.NewComponentDescriptor();
        if (component == nullptr)
            continue;
        // A configuration over the limit of 8 channels is left out instead of failing the
        // registration. With the present counts of 1 and 2, neither is.
        if (configuration.inputs > kMaxChannels || configuration.outputs > kMaxChannels)
            continue;
        describeComponent(*component, configuration);
        effect.AddComponent(component);
    }
}

} // namespace

} // namespace AAXClasses

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
    using namespace AAXClasses;
    // Held for the whole call; the last holder shuts JUCE's GUI support
    // down again.
    const juce::ScopedJuceInitialiser_GUI guiHold;

    // A null descriptor ends the call before anything has been added to the collection.
    AAX_IEffectDescriptor* effect = collection->NewDescriptor();
    if (effect == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The effect is described completely before it is added, so the collection receives it with
    // its components in place.
    describeEffect(*effect);
    collection->AddEffect(kEffectIdentifier, effect);
    collection->SetManufacturerName(kManufacturerName);
    collection->AddPackageName(kEffectName);
    collection->AddPackageName(kEffectName);
    collection->SetPackageVersion(kPackageVersion);
    return AAX_SUCCESS;
}
