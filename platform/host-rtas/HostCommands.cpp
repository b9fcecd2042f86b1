#include "HostCommands.h"

#include <filesystem>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "CPluginControl.h"
#include "DAEHost.h"
#include "windows.h"

#include <stdlib.h>

namespace {

constexpr OSType kStateChunk = DAEFourCC("All ");
constexpr int32_t kBlockFrames = 512;
constexpr int32_t kNameLength = 31;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTestToneHz = 440.0;
constexpr double kTestToneLevel = 0.5;

// A relative path would go through the library search; the user means the
// file they named.
std::string AbsolutePath(const std::string& path)
{
    std::error_code failure;
    const std::filesystem::path resolved = std::filesystem::canonical(path, failure);
    return failure ? path : resolved.string();
}

std::string CodeText(OSType code)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[static_cast<std::size_t>(i)] = static_cast<char>((code >> (24 - 8 * i)) & 0xff);
    return text;
}

int32_t Channels(int32_t stemFormat)
{
    return stemFormat == kDAEStemFormatStereo ? 2 : 1;
}

// The control value that stands for a core value (0..1).
int32_t ControlValueFor(double coreValue)
{
    const double t = coreValue < 0.0 ? 0.0 : (coreValue > 1.0 ? 1.0 : coreValue);
    return static_cast<int32_t>(std::floor(4294967295.0 * t - 2147483648.0 + 0.5));
}

void ListModule(const DAEHost& host)
{
    std::printf("product %s, manufacturer %s\n", host.ProductName(kNameLength).c_str(),
                host.ManufacturerName(kNameLength).c_str());
    for (int32_t i = 0; i < host.GetNumEffectTypes(); ++i) {
        const DAEHostTypeInfo info = host.DescribeType(i);
        std::printf("type %d %s %s in %d out %d\n", static_cast<int>(i), CodeText(info.typeCode).c_str(),
                    info.processKind == kDAEProcessKindAudioSuite ? "AudioSuite" : "RTAS",
                    static_cast<int>(info.inputStemFormat), static_cast<int>(info.outputStemFormat));
    }
}

void ListControls(const DAEHostProcess& process)
{
    for (int32_t number = 1; number <= process.NumControls(); ++number) {
        const int32_t value = process.ControlValue(number);
        std::printf("control %d %s = %s\n", static_cast<int>(number),
                    process.ControlName(number, kNameLength).c_str(),
                    process.ValueText(number, kNameLength, value).c_str());
    }
}

double Rms(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

std::vector<std::vector<float>> TestTone(int32_t channels, int32_t frames, int32_t sampleRate)
{
    std::vector<std::vector<float>> tone(static_cast<std::size_t>(channels),
                                         std::vector<float>(static_cast<std::size_t>(frames)));
    const double step = 2.0 * kPi * kTestToneHz / static_cast<double>(sampleRate > 0 ? sampleRate : 44100);
    for (auto& channel : tone)
        for (std::size_t n = 0; n < channel.size(); ++n)
            channel[n] = static_cast<float>(kTestToneLevel * std::sin(step * static_cast<double>(n)));
    return tone;
}

void RenderRealTime(DAEHostProcess& process, const std::vector<std::vector<float>>& input,
                    std::vector<std::vector<float>>& output)
{
    const std::size_t frames = input[0].size();
    for (std::size_t first = 0; first < frames; first += kBlockFrames) {
        const int32_t count = static_cast<int32_t>(std::min<std::size_t>(kBlockFrames, frames - first));
        std::vector<const float*> in;
        std::vector<float*> out;
        for (const auto& channel : input)
            in.push_back(channel.data() + first);
        for (auto& channel : output)
            out.push_back(channel.data() + first);
        process.Render(in, out, count);
    }
}

int Render(DAEHostProcess& process, const DAEHostTypeInfo& info, const HostOptions& options)
{
    const auto input = TestTone(Channels(info.inputStemFormat), options.renderFrames, options.sampleRate);
    std::vector<std::vector<float>> output(static_cast<std::size_t>(Channels(info.outputStemFormat)),
                                           std::vector<float>(input[0].size()));
    if (info.processKind == kDAEProcessKindAudioSuite)
        process.RunOfflinePass(input, output, kBlockFrames);
    else
        RenderRealTime(process, input, output);
    std::printf("rendered %d frames, input rms %.4f, output rms %.4f\n", static_cast<int>(options.renderFrames),
                Rms(input[0]), Rms(output[0]));
    return 0;
}

int LoadState(DAEHostProcess& process, const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    process.SetChunk(kStateChunk, data.data(), static_cast<int32_t>(data.size()));
    std::printf("loaded %zu bytes\n", data.size());
    return 0;
}

int SaveState(DAEHostProcess& process, const std::string& file)
{
    const std::vector<unsigned char> record = process.GetChunk(kStateChunk);
    if (record.size() < static_cast<std::size_t>(kFicPlugInChunkHeaderSize)) {
        std::fprintf(stderr, "the module gave no state\n");
        return 1;
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(record.data()) + kFicPlugInChunkHeaderSize,
              static_cast<std::streamsize>(record.size()) - kFicPlugInChunkHeaderSize);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("saved %zu bytes\n", record.size() - static_cast<std::size_t>(kFicPlugInChunkHeaderSize));
    return 0;
}

} // namespace

int RunHost(const HostOptions& options)
{
    if (!options.coreDir.empty())
        SetDllDirectoryA(AbsolutePath(options.coreDir).c_str());
    DAEHost host;
    host.SetSampleRate(options.sampleRate);
    const int32_t opened = host.Open(AbsolutePath(options.modulePath).c_str());
    if (opened != kDAENoError) {
        std::fprintf(stderr, "cannot open %s (%d)\n", options.modulePath.c_str(), static_cast<int>(opened));
        return 1;
    }
    if (options.list)
        ListModule(host);
    if (options.typeIndex < 0 || options.typeIndex >= host.GetNumEffectTypes()) {
        std::fprintf(stderr, "no effect type %d\n", static_cast<int>(options.typeIndex));
        return 1;
    }
    std::unique_ptr<DAEHostProcess> process = host.CreateProcess(options.typeIndex);
    if (!process) {
        std::fprintf(stderr, "the module built no process\n");
        return 1;
    }
    int result = 0;
    if (!options.loadFile.empty())
        result |= LoadState(*process, options.loadFile);
    for (const auto& control : options.controls)
        process->SetControlValue(control.first, ControlValueFor(control.second));
    if (options.list)
        ListControls(*process);
    if (options.renderFrames > 0)
        result |= Render(*process, host.DescribeType(options.typeIndex), options);
    if (!options.saveFile.empty())
        result |= SaveState(*process, options.saveFile);
    process.reset();
    host.Close();
    return result;
}
