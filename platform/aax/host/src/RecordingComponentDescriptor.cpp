/*
 * Records what a module declares about one algorithm component: its context fields, property maps
 * and process procedures. The field methods all end in addField, which logs the call and stores a
 * FieldRecord. A map from NewPropertyMap is tied to a procedure by AddProcessProc_Native. The
 * queries at the end read these records back, so they reflect the calls made so far.
 */
#include "aax_host/RecordingComponentDescriptor.h"

#include <algorithm>
#include <string>

namespace aaxhost {

namespace {

// The log uses the interface's method names, so each kind must map to the method that adds it.
const char* nameOf(FieldKind kind)
{
    switch (kind)
    {
    case FieldKind::AudioIn: return "AddAudioIn";
    case FieldKind::AudioOut: return "AddAudioOut";
    case FieldKind::BufferLength: return "AddAudioBufferLength";
    case FieldKind::DataInPort: return "AddDataInPort";
    case FieldKind::PrivateData: return "AddPrivateData";
    }
    return "?";
}

} // namespace

AAX_Result RecordingComponentDescriptor::addField(FieldRecord record)
{
    std::string line = std::string(nameOf(record.kind)) + " " + std::to_string(record.index);
    // Only these two kinds carry a size and an option: private data at field 5 with 64 bytes and
    // options 0 logs "AddPrivateData 5 64 0", an audio input at field 1 just "AddAudioIn 1".
    if (record.kind == FieldKind::DataInPort || record.kind == FieldKind::PrivateData)
        line += " " + std::to_string(record.size) + " " + std::to_string(record.option);
    // Logged before the check, so a negative index shows in the log but does not enter fields_,
    // which contextSlots relies on.
    log_->push_back(line);
    if (record.index < 0)
        return AAX_ERROR_PORT_ID_OUT_OF_RANGE;
    fields_.push_back(record);
    return AAX_SUCCESS;
}

AAX_Result RecordingComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
    return addField({FieldKind::AudioIn, field});
}

AAX_Result RecordingComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
    return addField({FieldKind::AudioOut, field});
}

AAX_Result RecordingComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
    return addField({FieldKind::BufferLength, field});
}

AAX_Result RecordingComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, std::uint32_t packetSize,
                                                       AAX_EDataInPortType type)
{
    return addField({FieldKind::DataInPort, field, packetSize, type});
}

AAX_Result RecordingComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, std::int32_t dataSize,
                                                        std::uint32_t options)
{
    // Refused before the cast, which would turn -1 into 4294967295. This call does not reach the
    // log.
    if (dataSize < 0)
        return AAX_ERROR_INVALID_PARAMETER_INDEX;
    return addField({FieldKind::PrivateData, field, static_cast<std::uint32_t>(dataSize),
                     static_cast<std::int32_t>(options)});
}

AAX_IPropertyMap* RecordingComponentDescriptor::NewPropertyMap()
{
    log_->push_back("NewPropertyMap");
    maps_.push_back(std::make_unique<RecordingPropertyMap>(log_));
    return maps_.back().get();
}

AAX_Result RecordingComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc processProc,
                                                               AAX_IPropertyMap* properties,
                                                               AAX_CInstanceInitProc instanceInitProc,
                                                               AAX_CBackgroundProc backgroundProc,
                                                               AAX_CSelector* procID)
{
    log_->push_back("AddProcessProc_Native");
    if (processProc == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Stays null for a map that this descriptor did not create. The procedure is still recorded,
    // and property then answers its fallback if that procedure is the first.
    const RecordingPropertyMap* map = nullptr;
    for (const auto& own : maps_)
        if (own.get() == properties)
            map = own.get();
    processProcs_.push_back(
        ProcessProcRecord{processProc, map, instanceInitProc, backgroundProc, procID != nullptr});
    // The size after the insertion serves as the selector, so the first procedure gets 1, the
    // second 2, and 0 is not handed out.
    if (procID != nullptr)
        *procID = static_cast<AAX_CSelector>(processProcs_.size());
    return AAX_SUCCESS;
}

const FieldRecord* RecordingComponentDescriptor::field(FieldKind kind) const
{
    // With several fields of one kind, the first one added is returned.
    for (const FieldRecord& record : fields_)
        if (record.kind == kind)
            return &record;
    return nullptr;
}

std::int32_t RecordingComponentDescriptor::contextSlots() const
{
    // The slots needed to reach the highest index, gaps included: fields 0, 1 and 4 give 5, no
    // fields give 0.
    std::int32_t slots = 0;
    for (const FieldRecord& record : fields_)
        slots = std::max(slots, record.index + 1);
    return slots;
}

AAX_CPropertyValue RecordingComponentDescriptor::property(AAX_EProperty property, AAX_CPropertyValue fallback) const
{
    // Only the first process procedure is consulted, even when others have maps of their own.
    if (processProcs_.empty() || processProcs_.front().properties == nullptr)
        return fallback;
    // GetProperty leaves the value alone when the property is absent, so the fallback survives
    // without a check of its result.
    AAX_CPropertyValue value = fallback;
    processProcs_.front().properties->GetProperty(property, &value);
    return value;
}

} // namespace aaxhost
