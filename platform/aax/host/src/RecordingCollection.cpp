/*
 * Stands in for the host's effect collection: it creates descriptors, takes registered effects and
 * keeps the package data. The descriptors write to the same log_, which puts the calls on all
 * these objects in one sequence.
 */
#include "aax_host/RecordingCollection.h"

namespace aaxhost {

AAX_IEffectDescriptor* RecordingCollection::NewDescriptor()
{
    log_.push_back("NewDescriptor");
    if (!giveDescriptors_)
        return nullptr;
    // The descriptor keeps a pointer to log_, so the collection must stay in place while
    // descriptors are in use. Refusals are handed over now; those added later do not reach it.
    created_.push_back(std::make_unique<RecordingEffectDescriptor>(&log_));
    for (int request : refusedComponentRequests_)
        created_.back()->refuseComponentRequest(request);
    return created_.back().get();
}

AAX_Result RecordingCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* effect)
{
    // A null ID counts as an empty one, so a second such effect is a duplicate. Rejected calls are
    // logged too.
    const std::string id = effectID != nullptr ? effectID : "";
    log_.push_back("AddEffect " + id);
    // Only descriptors from NewDescriptor are accepted; null or a foreign pointer matches none.
    for (const auto& own : created_)
        if (own.get() == effect)
        {
            for (const EffectRecord& known : effects_)
                if (known.effectID == id)
                    return AAX_ERROR_DUPLICATE_EFFECT_ID;
            effects_.push_back(EffectRecord{id, own.get()});
            return AAX_SUCCESS;
        }
    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result RecordingCollection::SetManufacturerName(const char* name)
{
    manufacturerName_ = name != nullptr ? name : "";
    log_.push_back("SetManufacturerName " + manufacturerName_);
    return AAX_SUCCESS;
}

AAX_Result RecordingCollection::AddPackageName(const char* name)
{
    packageNames_.emplace_back(name != nullptr ? name : "");
    log_.push_back("AddPackageName " + packageNames_.back());
    return AAX_SUCCESS;
}

AAX_Result RecordingCollection::SetPackageVersion(std::uint32_t version)
{
    packageVersion_ = version;
    log_.push_back("SetPackageVersion " + std::to_string(version));
    return AAX_SUCCESS;
}

} // namespace aaxhost
