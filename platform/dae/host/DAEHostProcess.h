// One process instance as the DAE host drives it: connections and renders,
// offline passes, chunks, controls, views and idle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DAEHostWindow.h"
#include "dae_types.h"

class CEffectProcess;
class CPluginControl;

class DAEHostProcess {
public:
    explicit DAEHostProcess(CEffectProcess* process);  // takes ownership
    ~DAEHostProcess();                                 // closes the view, deletes the process

    CEffectProcess* Process() const { return fProcess; }

    // One render: inputs as connections 0.., outputs likewise, the side
    // chain (if any) as the input connection after the inputs. Answers the
    // render's frame count; the counts the process left are readable after.
    int32_t Render(const std::vector<const float*>& inputs, const std::vector<float*>& outputs, int32_t frames,
                   const float* sideChain = nullptr);
    int32_t InputCountAfterRender(int32_t index) const;
    int32_t OutputCountAfterRender(int32_t index) const;

    // An offline pass over input channels of equal length: pass start, then
    // per buffer of blockFrames the input position of connection 1 for the
    // running output position, input from there (zeros past the end), and
    // a render, until the output is full. Renders that deliver nothing are
    // allowed a few times in a row before the pass gives up. Answers the
    // pass start status.
    int32_t RunOfflinePass(const std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs,
                           int32_t blockFrames);
    // The per-render results of the last pass, and its input positions.
    const std::vector<int32_t>& LastPassResults() const { return fPassResults; }
    const std::vector<int32_t>& LastPassPositions() const { return fPassPositions; }

    // Chunks: the record as the process fills it (empty on an error, with
    // the code in result), and a record built around data.
    std::vector<unsigned char> GetChunk(OSType chunkID, int32_t* result = nullptr);
    int32_t SetChunk(OSType chunkID, const unsigned char* data, int32_t dataSize);
    int32_t SetChunkRecord(OSType chunkID, std::vector<unsigned char> record);
    int32_t ChunkSize(OSType chunkID, int32_t* size) const;

    // Controls by number, from 1.
    int32_t NumControls() const;
    CPluginControl* Control(int32_t number) const;
    int32_t ControlValue(int32_t number) const;  // 0 for none
    int32_t SetControlValue(int32_t number, int32_t value);
    int32_t PostControlChange(int32_t number, int32_t value);
    std::string ControlName(int32_t number, int32_t maxLength) const;
    std::string ValueText(int32_t number, int32_t maxLength, int32_t value) const;
    int32_t NumSteps(int32_t number) const;
    bool IsAutomatable(int32_t number) const;

    // Views: a host window of its own handed over as a port; null closes.
    void OpenView(int width, int height);
    void CloseView();
    DAEHostWindow* View() const { return fView.get(); }
    Rect ViewRect();

    void Idle();
    void SetSampleRate(int32_t sampleRate);
    int32_t Latency(int32_t* samples);

    DAEHostProcess(const DAEHostProcess&) = delete;
    DAEHostProcess& operator=(const DAEHostProcess&) = delete;

private:
    void Connect(const std::vector<const float*>& inputs, const std::vector<float*>& outputs, int32_t frames,
                 const float* sideChain);

    CEffectProcess* fProcess;
    std::unique_ptr<DAEHostWindow> fView;
    std::vector<int32_t> fPassResults;
    std::vector<int32_t> fPassPositions;
};
