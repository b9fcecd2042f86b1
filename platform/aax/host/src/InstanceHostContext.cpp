/*
 * Answers a module's questions about one instance from fixed formats and sample rate, and records
 * the latencies, values and packets it sends back. Packet bytes go to the storage attached for
 * their field. Outside a block PostPacket writes them there at once; between beginBlock and
 * endBlock it parks them in the port, and the next beginBlock delivers them. The storage thus does
 * not change through PostPacket while a block is being rendered. portLock_ makes the choice
 * between the two paths and the copy one step.
 */
#include "aax_host/InstanceHostContext.h"

#include <algorithm>
#include <cstring>

namespace aaxhost {

InstanceHostContext::InstanceHostContext(AAX_CSampleRate sampleRate, AAX_EStemFormat input, AAX_EStemFormat output)
    : sampleRate_(sampleRate), inputFormat_(input), outputFormat_(output)
{
    packets_.reserve(64);
}

AAX_Result InstanceHostContext::QueryInterface(AAX_CTypeID iid, void** object)
{
    // On success the caller owns the reference added below and has to release it. An unknown ID
    // sets *object to null and adds none. The casts come before the conversion to void*, since
    // each base can sit at its own address within the object.
    if (object == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    switch (iid)
    {
    case kAAX_IID_Unknown: *object = static_cast<IACFUnknown*>(this); break;
    case kAAX_IID_Controller: *object = static_cast<AAX_IController*>(this); break;
    case kAAX_IID_AutomationDelegate: *object = static_cast<AAX_IAutomationDelegate*>(this); break;
    default: *object = nullptr; return AAX_ERROR_UNIMPLEMENTED;
    }
    AddRef();
    return AAX_SUCCESS;
}

AAX_Result InstanceHostContext::GetSampleRate(AAX_CSampleRate* sampleRate) const
{
    if (sampleRate == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *sampleRate = sampleRate_;
    return AAX_SUCCESS;
}

AAX_Result InstanceHostContext::GetInputStemFormat(AAX_EStemFormat* format) const
{
    if (format == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *format = inputFormat_;
    return AAX_SUCCESS;
}

AAX_Result InstanceHostContext::GetOutputStemFormat(AAX_EStemFormat* format) const
{
    if (format == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *format = outputFormat_;
    return AAX_SUCCESS;
}

AAX_Result InstanceHostContext::GetSignalLatency(std::int32_t* samples) const
{
    if (samples == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *samples = latency_;
    return AAX_SUCCESS;
}

AAX_Result InstanceHostContext::SetSignalLatency(std::int32_t samples)
{
    latency_ = samples;
    // latency_ holds the last report, while this list keeps them all in order, repeats included.
    latencyReports_.push_back(samples);
    return AAX_SUCCESS;
}

AAX_Result InstanceHostContext::PostPacket(AAX_CFieldIndex field, const void* data, std::uint32_t size)
{
    if (data == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    for (Port& port : ports_)
        if (port.field == field)
        {
            // A long packet is cut to the port: 12 bytes for an 8-byte port copy 8. A short one
            // leaves the rest of the storage as it was.
            const std::uint32_t copied = std::min(size, port.size);
            {
                const std::lock_guard<std::mutex> hold(portLock_);
                if (rendering_)
                {
                    // assign replaces what was pending, so of several packets for one port within
                    // a block the last one is delivered.
                    port.pending.assign(static_cast<const std::uint8_t*>(data),
                                        static_cast<const std::uint8_t*>(data) + copied);
                    port.waiting = true;
                }
                else
                    std::memcpy(port.storage, data, copied);
            }
            // Starts at zero so that a packet under four bytes still gives a defined word: the
            // single byte 5 reads as 5 on little-endian x64. The record keeps the size as posted,
            // not the cut one.
            std::int32_t word = 0;
            std::memcpy(&word, data, std::min<std::uint32_t>(size, sizeof word));
            packets_.push_back(PostedPacket{field, word, size});
            return AAX_SUCCESS;
        }
    return AAX_ERROR_POST_PACKET_FAILED;
}

AAX_Result InstanceHostContext::PostCurrentValue(AAX_CParamID parameterID, double normalizedValue)
{
    postedValues_.push_back(PostedValue{parameterID != nullptr ? parameterID : "", normalizedValue});
    return AAX_SUCCESS;
}

void InstanceHostContext::attachPort(AAX_CFieldIndex field, void* storage, std::uint32_t size)
{
    // The port keeps the bare pointer, so the storage must hold size bytes and outlive the posts
    // and blocks that write to it.
    ports_.push_back(Port{field, storage, size, {}, false});
}

void InstanceHostContext::beginBlock()
{
    const std::lock_guard<std::mutex> hold(portLock_);
    // Set under the same lock as the delivery: a packet lands either before this point or waits
    // for a later block.
    rendering_ = true;
    for (Port& port : ports_)
        if (port.waiting)
        {
            std::memcpy(port.storage, port.pending.data(), port.pending.size());
            port.waiting = false;
        }
}

void InstanceHostContext::endBlock()
{
    const std::lock_guard<std::mutex> hold(portLock_);
    rendering_ = false;
}

} // namespace aaxhost
