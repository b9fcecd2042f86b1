// The host's side of one instance: what a parameters or GUI object finds
// through QueryInterface on the context given to Initialize. It answers the
// controller and the automation delegate, owns the transport and stores the
// packets posted for the context's data-in ports.
#pragma once

#include "AAX_IAutomationDelegate.h"
#include "AAX_IController.h"
#include "AAX_IACFUnknown.h"
#include "aax_host/HostTransport.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace aaxhost {

struct PostedValue
{
    std::string parameterID;
    double normalizedValue;
};

struct PostedPacket
{
    AAX_CFieldIndex field;
    std::int32_t word; // the packet's first four bytes
    std::uint32_t size;
};

class InstanceHostContext : public IACFUnknown, public AAX_IController, public AAX_IAutomationDelegate
{
public:
    InstanceHostContext(AAX_CSampleRate sampleRate, AAX_EStemFormat input, AAX_EStemFormat output);
    virtual ~InstanceHostContext() = default;

    // The host owns this object for the instance's life: the counts are
    // not used to delete it.
    AAX_Result QueryInterface(AAX_CTypeID iid, void** object) override;
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override { return --references_; }

    AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const override;
    AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override;
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override;
    AAX_Result GetSignalLatency(std::int32_t* samples) const override;
    AAX_Result SetSignalLatency(std::int32_t samples) override;
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, std::uint32_t size) override;
    AAX_ITransport* GetTransport() override { return &transport_; }
    IACFUnknown* GetEffectParameters() override { return effectParameters_; }

    AAX_Result PostCurrentValue(AAX_CParamID parameterID, double normalizedValue) override;

    // Storage of a data-in port: posted packets are copied there, up to its
    // size. Packets for a field without storage are refused.
    void attachPort(AAX_CFieldIndex field, void* storage, std::uint32_t size);
    // Around each call of the process procedure, on the audio thread. As a
    // host does, a packet posted while a block renders reaches the port at
    // the start of the next block; between blocks it lands at once.
    void beginBlock();
    void endBlock();
    void setEffectParameters(IACFUnknown* parameters) { effectParameters_ = parameters; }

    TransportState& transport() { return transport_.state; }
    const std::vector<std::int32_t>& latencyReports() const { return latencyReports_; }
    const std::vector<PostedPacket>& packets() const { return packets_; }
    const std::vector<PostedValue>& postedValues() const { return postedValues_; }
    std::uint32_t references() const { return references_; }

private:
    struct Port
    {
        AAX_CFieldIndex field;
        void* storage;
        std::uint32_t size;
        std::vector<std::uint8_t> pending; // the last packet posted while a block rendered
        bool waiting = false;
    };

    AAX_CSampleRate sampleRate_;
    AAX_EStemFormat inputFormat_;
    AAX_EStemFormat outputFormat_;
    std::int32_t latency_ = 0;
    HostTransport transport_;
    IACFUnknown* effectParameters_ = nullptr;
    std::vector<Port> ports_;
    std::mutex portLock_; // the ports' storage and pending packets; never held across a module call
    bool rendering_ = false;
    std::vector<std::int32_t> latencyReports_;
    std::vector<PostedPacket> packets_;
    std::vector<PostedValue> postedValues_;
    std::uint32_t references_ = 0;
};

} // namespace aaxhost
