/*
 * Records one effect's registration: names, categories, resources, procedure pointers and
 * components. NewComponentDescriptor creates and owns the components, but they count as part of
 * the effect only once AddComponent has accepted them. Calls are logged before they are judged, so
 * refused ones appear as well.
 */
#include "aax_host/RecordingEffectDescriptor.h"

#include <algorithm>

namespace aaxhost {

AAX_IComponentDescriptor* RecordingEffectDescriptor::NewComponentDescriptor()
{
    // Requests count from 0 and refused ones count too: with 1 refused, the second call gets null
    // and the third, number 2, goes through.
    const int request = componentRequests_++;
    log_->push_back("NewComponentDescriptor");
    if (std::find(refusedRequests_.begin(), refusedRequests_.end(), request) != refusedRequests_.end())
        return nullptr;
    created_.push_back(std::make_unique<RecordingComponentDescriptor>(log_));
    return created_.back().get();
}

AAX_Result RecordingEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
    log_->push_back("AddComponent");
    // Accepts only components created here. Adding the same one twice lists it twice.
    for (const auto& own : created_)
        if (own.get() == component)
        {
            components_.push_back(own.get());
            return AAX_SUCCESS;
        }
    return AAX_ERROR_NULL_COMPONENT;
}

AAX_Result RecordingEffectDescriptor::AddName(const char* name)
{
    names_.emplace_back(name != nullptr ? name : "");
    log_->push_back("AddName " + names_.back());
    // A null or empty name is reported as an error although it stays recorded as an empty string.
    return name != nullptr && *name != '\0' ? AAX_SUCCESS : AAX_ERROR_EMPTY_EFFECT_NAME;
}

AAX_Result RecordingEffectDescriptor::AddCategory(std::uint32_t category)
{
    categories_.push_back(category);
    log_->push_back("AddCategory " + std::to_string(category));
    return AAX_SUCCESS;
}

AAX_Result RecordingEffectDescriptor::AddResourceInfo(AAX_EResourceType type, const char* info)
{
    resources_.push_back(ResourceRecord{type, info != nullptr ? info : ""});
    log_->push_back("AddResourceInfo " + std::to_string(type) + " " + resources_.back().info);
    return AAX_SUCCESS;
}

AAX_Result RecordingEffectDescriptor::AddProcPtr(void* procPtr, AAX_CProcPtrID procID)
{
    log_->push_back("AddProcPtr " + std::to_string(procID));
    if (procPtr == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    procPtrs_.push_back(ProcPtrRecord{procPtr, procID});
    return AAX_SUCCESS;
}

void* RecordingEffectDescriptor::procPtr(AAX_CProcPtrID procID) const
{
    // Searched from the end, so the latest pointer registered for an ID wins.
    for (auto it = procPtrs_.rbegin(); it != procPtrs_.rend(); ++it)
        if (it->procID == procID)
            return it->procPtr;
    return nullptr;
}

} // namespace aaxhost
