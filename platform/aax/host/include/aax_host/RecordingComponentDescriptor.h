// A component descriptor that records the context fields, property maps and
// process procedures a module declares.
#pragma once

#include "AAX_IComponentDescriptor.h"
#include "aax_host/DescriptionLog.h"
#include "aax_host/RecordingPropertyMap.h"

#include <memory>
#include <vector>

namespace aaxhost {

enum class FieldKind
{
    AudioIn,
    AudioOut,
    BufferLength,
    DataInPort,
    PrivateData,
};

struct FieldRecord
{
    FieldKind kind;
    AAX_CFieldIndex index;
    std::uint32_t size = 0;     // packet size or private data size
    std::int32_t option = 0;    // port type or private data options
};

struct ProcessProcRecord
{
    AAX_CProcessProc proc = nullptr;
    const RecordingPropertyMap* properties = nullptr;
    AAX_CInstanceInitProc instanceInitProc = nullptr;
    AAX_CBackgroundProc backgroundProc = nullptr;
    bool askedForProcID = false;
};

class RecordingComponentDescriptor final : public AAX_IComponentDescriptor
{
public:
    explicit RecordingComponentDescriptor(DescriptionLog* log) : log_(log) {}

    AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
    AAX_Result AddDataInPort(AAX_CFieldIndex field, std::uint32_t packetSize, AAX_EDataInPortType type) override;
    AAX_Result AddPrivateData(AAX_CFieldIndex field, std::int32_t dataSize, std::uint32_t options) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                     AAX_CInstanceInitProc instanceInitProc, AAX_CBackgroundProc backgroundProc,
                                     AAX_CSelector* procID) override;

    const std::vector<FieldRecord>& fields() const { return fields_; }
    const std::vector<ProcessProcRecord>& processProcs() const { return processProcs_; }
    // The first field of the kind, or null.
    const FieldRecord* field(FieldKind kind) const;
    // Fields are indexed from 0; a context has one slot per index up to the
    // highest declared.
    std::int32_t contextSlots() const;
    // A property of the first process procedure's map; fallback when absent.
    AAX_CPropertyValue property(AAX_EProperty property, AAX_CPropertyValue fallback) const;

private:
    AAX_Result addField(FieldRecord record);

    DescriptionLog* log_;
    std::vector<FieldRecord> fields_;
    std::vector<std::unique_ptr<RecordingPropertyMap>> maps_;
    std::vector<ProcessProcRecord> processProcs_;
};

} // namespace aaxhost
