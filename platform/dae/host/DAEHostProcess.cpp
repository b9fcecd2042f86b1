/*
 * Drives one effect process the way a host does: it connects buffers and renders, runs whole
 * offline passes, carries chunk records in and out, and reaches the controls and the view. The
 * object owns the process it is given. Render connects afresh on each call, and an offline pass
 * calls Render block by block, so connection counts read after a pass belong to its last block.
 * Control queries look the control up by number and give an empty, zero or false answer when there
 * is none.
 */
#include "DAEHostProcess.h"

#include <algorithm>
#include <cstring>

#include "CEffectProcess.h"
#include "CPluginControl.h"

namespace {
// Renders in a row that may deliver nothing (a pre-roll) before a pass stops.
constexpr int kMaxEmptyRenders = 4;
}  // namespace

DAEHostProcess::DAEHostProcess(CEffectProcess* process) : fProcess(process) {}

// CloseView still calls into the process, so it must come before the delete.
DAEHostProcess::~DAEHostProcess()
{
    CloseView();
    delete fProcess;
}

void DAEHostProcess::Connect(const std::vector<const float*>& inputs, const std::vector<float*>& outputs,
                             int32_t frames, const float* sideChain)
{
    // Without this, a call with fewer channels than the last one would leave old buffer pointers
    // connected.
    fProcess->ClearConnections();
    int32_t index = 0;
    for (const float* input : inputs)
        fProcess->SetInputConnection(index++, const_cast<float*>(input), frames);
    // The side chain takes the input index after the main inputs, so index 2 with two inputs.
    // Without one, -1 replaces whatever an earlier call set.
    if (sideChain != nullptr) {
        fProcess->SetInputConnection(index, const_cast<float*>(sideChain), frames);
        fProcess->ConnectSideChain(index);
    } else {
        fProcess->ConnectSideChain(-1);
    }
    index = 0;
    for (float* output : outputs)
        fProcess->SetOutputConnection(index++, output, frames);
}

int32_t DAEHostProcess::Render(const std::vector<const float*>& inputs, const std::vector<float*>& outputs,
                               int32_t frames, const float* sideChain)
{
    Connect(inputs, outputs, frames, sideChain);
    return fProcess->RenderAudio();
}

// -1 means no such connection, which keeps it apart from a count of zero.
int32_t DAEHostProcess::InputCountAfterRender(int32_t index) const
{
    const SConnection* connection = fProcess->GetInputConnection(index);
    return connection != nullptr ? connection->frameCount : -1;
}

int32_t DAEHostProcess::OutputCountAfterRender(int32_t index) const
{
    const SConnection* connection = fProcess->GetOutputConnection(index);
    return connection != nullptr ? connection->frameCount : -1;
}

// Fills outputs with as many frames as the input has and records each render's result and input
// position. The return value is the status of BeginOfflinePass, which does not stop the loop.
int32_t DAEHostProcess::RunOfflinePass(const std::vector<std::vector<float>>& inputs,
                                       std::vector<std::vector<float>>& outputs, int32_t blockFrames)
{
    fPassResults.clear();
    fPassPositions.clear();
    const int32_t status = fProcess->BeginOfflinePass();
    // The first channel sets the length for all; the others must be at least as long, because
    // reads are checked against this length only.
    const int64_t length = inputs.empty() ? 0 : int64_t(inputs[0].size());
    // At least one frame per block, so a zero or negative size still moves forward.
    const size_t block = size_t(std::max<int32_t>(blockFrames, 1));
    const size_t outputChannels = size_t(std::max<int16_t>(fProcess->GetNumOutputs(), 1));
    outputs.assign(outputChannels, std::vector<float>(size_t(length), 0.0f));

    std::vector<std::vector<float>> inBlocks(inputs.size(), std::vector<float>(block));
    std::vector<std::vector<float>> outBlocks(outputChannels, std::vector<float>(block));
    std::vector<const float*> inPointers;
    std::vector<float*> outPointers;
    // The pointers hold for the whole pass because the blocks are not resized after this.
    for (auto& channel : inBlocks)
        inPointers.push_back(channel.data());
    for (auto& channel : outBlocks)
        outPointers.push_back(channel.data());

    int64_t position = 0;
    int emptyRenders = 0;
    // Four empty renders in a row are tolerated and the fifth ends the pass; output not reached by
    // then stays zero.
    while (position < length && emptyRenders <= kMaxEmptyRenders) {
        // Starts as the output position, which stands if the process does not map it elsewhere.
        int32_t inputPosition = int32_t(position);
        fProcess->MapInputPosition(1, int32_t(position), &inputPosition);
        fPassPositions.push_back(inputPosition);
        for (size_t c = 0; c < inputs.size(); ++c)
            for (size_t k = 0; k < block; ++k) {
                // A mapped position may lie before the start or run past the end, and silence
                // fills the gap. With 10 frames, blocks of 4 and a mapped position of 8, the block
                // holds frames 8 and 9 and two zeros.
                const int64_t at = int64_t(inputPosition) + int64_t(k);
                inBlocks[c][k] = at >= 0 && at < length ? inputs[c][size_t(at)] : 0.0f;
            }
        // The last block asks only for what remains: 10 frames in blocks of 4 give 4, 4 and 2.
        const int32_t frames = int32_t(std::min<int64_t>(int64_t(block), length - position));
        const int32_t result = Render(inPointers, outPointers, frames);
        fPassResults.push_back(result);
        // A negative result counts as nothing delivered, and one above frames is capped, so the
        // copy stays inside both buffers.
        const int32_t delivered = std::max(0, std::min(result, frames));
        for (size_t c = 0; c < outputChannels; ++c)
            std::copy(outBlocks[c].begin(), outBlocks[c].begin() + delivered, outputs[c].begin() + position);
        // Only delivered frames move the position: if a render gives 3 of 4, the next one starts 3
        // further on.
        position += delivered;
        emptyRenders = delivered == 0 ? emptyRenders + 1 : 0;
    }
    return status;
}

std::vector<unsigned char> DAEHostProcess::GetChunk(OSType chunkID, int32_t* result)
{
    int32_t size = 0;
    int32_t code = fProcess->GetChunkSize(chunkID, &size);
    std::vector<unsigned char> record;
    if (code == kDAENoError) {
        // At least a whole SFicPlugInChunk is allocated, even for a smaller reported size, because
        // the bytes are used through that type.
        record.assign(size_t(std::max<int32_t>(size, int32_t(sizeof(SFicPlugInChunk)))), 0);
        SFicPlugInChunk* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
        chunk->fChunkID = chunkID;
        code = fProcess->GetChunk(chunkID, chunk);
        const int32_t filled = chunk->fSize;
        // On failure the caller gets an empty record. Otherwise it is cut to the size the process
        // wrote, but only if that covers the header and fits the buffer; any other size leaves the
        // record at its full length.
        if (code != kDAENoError)
            record.clear();
        else if (filled >= kFicPlugInChunkHeaderSize && size_t(filled) <= record.size())
            record.resize(size_t(filled));
    }
    if (result != nullptr)
        *result = code;
    return record;
}

int32_t DAEHostProcess::SetChunkRecord(OSType chunkID, std::vector<unsigned char> record)
{
    // Short records are padded with zeros so that the cast covers a whole structure. The record is
    // passed by value, so the caller's bytes stay as they are.
    if (record.size() < sizeof(SFicPlugInChunk))
        record.resize(sizeof(SFicPlugInChunk), 0);
    return fProcess->SetChunk(chunkID, reinterpret_cast<SFicPlugInChunk*>(record.data()));
}

int32_t DAEHostProcess::SetChunk(OSType chunkID, const unsigned char* data, int32_t dataSize)
{
    // No record holds more than the size field can tell.
    if (dataSize > INT32_MAX - kFicPlugInChunkHeaderSize)
        return kDAEBadParameter;
    // The size field counts header and data together. A negative dataSize is taken as no data.
    const int32_t size = kFicPlugInChunkHeaderSize + std::max(dataSize, 0);
    std::vector<unsigned char> record(size_t(size), 0);
    SFicPlugInChunk header = {};
    header.fSize = size;
    header.fChunkID = chunkID;
    // Only the header bytes are copied, as the record may be shorter than the whole structure.
    std::memcpy(record.data(), &header, size_t(kFicPlugInChunkHeaderSize));
    // With no data the pointer is not touched, so it may be null.
    if (dataSize > 0)
        std::memcpy(record.data() + kFicPlugInChunkHeaderSize, data, size_t(dataSize));
    return SetChunkRecord(chunkID, record);
}

int32_t DAEHostProcess::ChunkSize(OSType chunkID, int32_t* size) const
{
    return fProcess->GetChunkSize(chunkID, size);
}

int32_t DAEHostProcess::NumControls() const { return fProcess->GetNumControls(); }

CPluginControl* DAEHostProcess::Control(int32_t number) const { return fProcess->GetControl(number); }

// Zero can be the control's value or mean that there is no such control.
int32_t DAEHostProcess::ControlValue(int32_t number) const
{
    const CPluginControl* control = Control(number);
    return control != nullptr ? control->GetValue() : 0;
}

int32_t DAEHostProcess::SetControlValue(int32_t number, int32_t value)
{
    return fProcess->HostSetControlValue(number, value);
}

int32_t DAEHostProcess::PostControlChange(int32_t number, int32_t value)
{
    return fProcess->PostControlChange(number, value);
}

std::string DAEHostProcess::ControlName(int32_t number, int32_t maxLength) const
{
    const CPluginControl* control = Control(number);
    if (control == nullptr || maxLength < 0)
        return std::string();
    // The extra byte is for the terminator, and the zero fill ends the text even if nothing is
    // written.
    std::string name(size_t(maxLength) + 1, '\0');
    control->GetNameOfLength(&name[0], maxLength);
    name.resize(std::char_traits<char>::length(name.c_str()));
    return name;
}

std::string DAEHostProcess::ValueText(int32_t number, int32_t maxLength, int32_t value) const
{
    const CPluginControl* control = Control(number);
    if (control == nullptr || maxLength < 0)
        return std::string();
    std::string text(size_t(maxLength) + 1, '\0');
    // This is the text for the value passed in, which need not be the control's current one.
    control->GetValueString(&text[0], maxLength, value);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

int32_t DAEHostProcess::NumSteps(int32_t number) const
{
    const CPluginControl* control = Control(number);
    return control != nullptr ? control->GetNumSteps() : 0;
}

bool DAEHostProcess::IsAutomatable(int32_t number) const
{
    const CPluginControl* control = Control(number);
    return control != nullptr && control->IsAutomatable();
}

void DAEHostProcess::OpenView(int width, int height)
{
    // An open view is taken down first, so the process lets go of the old port before its window
    // is replaced.
    CloseView();
    fView.reset(new DAEHostWindow(width, height));
    fProcess->SetViewPort(fView->Port());
}

void DAEHostProcess::CloseView()
{
    if (!fView)
        return;
    // The port belongs to the window, so the process must give it up before the window is
    // destroyed.
    fProcess->SetViewPort(nullptr);
    fView.reset();
}

Rect DAEHostProcess::ViewRect()
{
    // Zeroed first, so a process that fills in nothing gives an empty rectangle.
    Rect rect = {0, 0, 0, 0};
    fProcess->GetViewRect(&rect);
    return rect;
}

void DAEHostProcess::Idle() { fProcess->DoIdle(0); }

void DAEHostProcess::SetSampleRate(int32_t sampleRate) { fProcess->ApplySampleRate(sampleRate); }

int32_t DAEHostProcess::Latency(int32_t* samples) { return fProcess->GetDelaySamplesLong(samples); }
