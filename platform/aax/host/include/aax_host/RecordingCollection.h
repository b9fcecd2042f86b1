// The collection a host hands to a module's registration: it records the
// effects, the maker and the package, and every call in order.
#pragma once

#include "AAX_ICollection.h"
#include "aax_host/DescriptionLog.h"
#include "aax_host/RecordingEffectDescriptor.h"

#include <memory>
#include <string>
#include <vector>

namespace aaxhost {

struct EffectRecord
{
    std::string effectID;
    const RecordingEffectDescriptor* descriptor;
};

class RecordingCollection : public AAX_ICollection
{
public:
    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) override;
    AAX_Result SetManufacturerName(const char* name) override;
    AAX_Result AddPackageName(const char* name) override;
    AAX_Result SetPackageVersion(std::uint32_t version) override;

    // Off: NewDescriptor answers null.
    void giveDescriptors(bool give) { giveDescriptors_ = give; }
    // Applied to each effect descriptor given from now on.
    void refuseComponentRequest(int request) { refusedComponentRequests_.push_back(request); }

    const std::vector<EffectRecord>& effects() const { return effects_; }
    const std::string& manufacturerName() const { return manufacturerName_; }
    const std::vector<std::string>& packageNames() const { return packageNames_; }
    std::uint32_t packageVersion() const { return packageVersion_; }
    const DescriptionLog& log() const { return log_; }

private:
    bool giveDescriptors_ = true;
    std::vector<int> refusedComponentRequests_;
    DescriptionLog log_;
    std::vector<std::unique_ptr<RecordingEffectDescriptor>> created_;
    std::vector<EffectRecord> effects_;
    std::string manufacturerName_;
    std::vector<std::string> packageNames_;
    std::uint32_t packageVersion_ = 0;
};

} // namespace aaxhost
