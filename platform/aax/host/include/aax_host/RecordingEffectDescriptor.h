// An effect descriptor that records names, categories, resources, creation
// procedures and components.
#pragma once

#include "AAX_IEffectDescriptor.h"
#include "aax_host/DescriptionLog.h"
#include "aax_host/RecordingComponentDescriptor.h"

#include <memory>
#include <string>
#include <vector>

namespace aaxhost {

struct ResourceRecord
{
    AAX_EResourceType type;
    std::string info;
};

struct ProcPtrRecord
{
    // Kept untyped and paired with its id because ModuleLibrary::createObject takes both: create()
    // in HostedInstance and HostedGui looks the pointer up by id and passes the two on together.
    void* procPtr;
    AAX_CProcPtrID procID;
};

class RecordingEffectDescriptor final : public AAX_IEffectDescriptor
{
public:
    // The log is borrowed, not owned, so it has to outlive this descriptor.
    explicit RecordingEffectDescriptor(DescriptionLog* log) : log_(log) {}

    // Gives component descriptors until refusals say otherwise.
    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
    AAX_Result AddName(const char* name) override;
    AAX_Result AddCategory(std::uint32_t category) override;
    AAX_Result AddResourceInfo(AAX_EResourceType type, const char* info) override;
    AAX_Result AddProcPtr(void* procPtr, AAX_CProcPtrID procID) override;

    // The n-th request (from 0) of NewComponentDescriptor answers null.
    void refuseComponentRequest(int request) { refusedRequests_.push_back(request); }

    const std::vector<std::string>& names() const { return names_; }
    const std::vector<std::uint32_t>& categories() const { return categories_; }
    const std::vector<ResourceRecord>& resources() const { return resources_; }
    const std::vector<ProcPtrRecord>& procPtrs() const { return procPtrs_; }
    const std::vector<const RecordingComponentDescriptor*>& components() const { return components_; }
    // The procedure registered last with the id, or null.
    void* procPtr(AAX_CProcPtrID procID) const;

private:
    DescriptionLog* log_;
    int componentRequests_ = 0;
    // Request numbers counted from 0; several can be refused, so with 0 and 2 in the list the
    // first and third requests answer null.
    std::vector<int> refusedRequests_;
    // Owns the component descriptors, while components_ holds bare pointers. Those pointers, and
    // the references a HostedInstance keeps, are valid only as long as this descriptor lives.
    std::vector<std::unique_ptr<RecordingComponentDescriptor>> created_;
    std::vector<const RecordingComponentDescriptor*> components_;
    std::vector<std::string> names_;
    std::vector<std::uint32_t> categories_;
    std::vector<ResourceRecord> resources_;
    std::vector<ProcPtrRecord> procPtrs_;
};

} // namespace aaxhost
