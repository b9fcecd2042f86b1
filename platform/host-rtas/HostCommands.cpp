/*
 * Opens a plug-in module, builds one process of the chosen effect type and runs the requested
 * steps on it. RunHost sets up the library folder and the module, then hands over to RunProcess,
 * which fixes the sample rate before the process is built and then loads, sets, lists, renders and
 * saves in that order. The helpers return false with a message in *error, and RunProcess turns
 * that into an exit code through Fail. The process lives only inside RunProcess, so it is gone
 * before RunHost closes the module.
 */
#include "HostCommands.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "Arguments.h"
#include "CPluginControl.h"
#include "CoreStateCheck.h"
#include "DAEHost.h"
#include "FileBytes.h"
#include "HostLimits.h"
#include "RenderSummary.h"
#include "TestSignal.h"
#include "WavFile.h"
#include "windows.h"

namespace {

// Loading and saving use this same chunk type, so a saved file goes back to where it came from.
constexpr OSType kStateChunk = DAEFourCC("All ");
constexpr int32_t kNameLength = 31;
constexpr int32_t kMasterBypassControl = 1;

// A relative path would go through the library search; the user means the
// file they named.
std::string AbsolutePath(const std::string& path)
{
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    // When the path cannot be resolved it is handed on as given, and the open that follows reports
    // the failure.
    return failure ? path : absolute.lexically_normal().string();
}

// Spells a four-character code with its highest byte first: 0x5A545673 becomes "ZTVs".
std::string CodeText(OSType code)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[static_cast<std::size_t>(i)] = static_cast<char>((code >> (24 - 8 * i)) & 0xff);
    return text;
}

// Every format other than stereo counts as one channel, also those that StemText can only give by
// number.
int32_t Channels(int32_t stemFormat)
{
    return stemFormat == kDAEStemFormatStereo ? 2 : 1;
}

std::string StemText(int32_t stemFormat)
{
    switch (stemFormat) {
    case kDAEStemFormatMono: return "mono";
    case kDAEStemFormatStereo: return "stereo";
    default: return "stem format " + std::to_string(stemFormat);
    }
}

// The control value that stands for a core value (0..1).
int32_t ControlValueFor(double coreValue)
{
    // Clamps to 0..1. The comparisons are written so that a NaN fails the first one and becomes 0,
    // which keeps the cast below in range.
    const double t = coreValue > 0.0 ? (coreValue < 1.0 ? coreValue : 1.0) : 0.0;
    // Stretches 0..1 over the whole signed 32-bit range, rounding to the nearest step: 0 gives
    // -2147483648, 0.5 gives 0 and 1 gives 2147483647. The arithmetic has to be done in double, as
    // the intermediate 4294967295 does not fit an int32_t.
    return static_cast<int32_t>(std::floor(4294967295.0 * t - 2147483648.0 + 0.5));
}

std::string ControlLabel(const DAEHostProcess& process, int32_t number)
{
    return "control " + std::to_string(number) + " (" + process.ControlName(number, kNameLength) + ")";
}

void ListModule(const DAEHost& host)
{
    std::printf("product %s, manufacturer %s\n", host.ProductName(kNameLength).c_str(),
                host.ManufacturerName(kNameLength).c_str());
    for (int32_t i = 0; i < host.GetNumEffectTypes(); ++i) {
        const DAEHostTypeInfo info = host.DescribeType(i);
        std::printf("type %d %s %s, %s in, %s out\n", static_cast<int>(i), CodeText(info.typeCode).c_str(),
                    info.processKind == kDAEProcessKindAudioSuite ? "AudioSuite" : "RTAS",
                    StemText(info.inputStemFormat).c_str(), StemText(info.outputStemFormat).c_str());
    }
}

void ListControls(const DAEHostProcess& process)
{
    // Control numbers start at 1, unlike effect types, which start at 0.
    for (int32_t number = 1; number <= process.NumControls(); ++number) {
        const int32_t value = process.ControlValue(number);
        std::printf("control %d %s = %s\n", static_cast<int>(number),
                    process.ControlName(number, kNameLength).c_str(),
                    process.ValueText(number, kNameLength, value).c_str());
    }
}

// Takes a snapshot of names and displayed values in control order. LoadState takes one before and
// one after the restore, so that the two can be compared entry by entry.
std::vector<tolvarhost::ParameterText> ControlTexts(const DAEHostProcess& process)
{
    std::vector<tolvarhost::ParameterText> texts;
    for (int32_t number = 1; number <= process.NumControls(); ++number)
        texts.push_back({process.ControlName(number, kNameLength),
                         process.ValueText(number, kNameLength, process.ControlValue(number))});
    return texts;
}

// Applies one CONTROL=VALUE word. The number is checked against the module's own count before
// anything asks the module for that control, so 0 or 99 never reaches it.
bool SetControl(DAEHostProcess& process, const std::string& assignment, std::string* error)
{
    std::string id, text;
    if (!tolvarhost::splitAssignment(assignment, &id, &text, error))
        return false;
    long number = 0;
    if (!tolvarhost::parseInteger(id, 1, process.NumControls(), &number)) {
        *error = "no control \"" + id + "\": the module's controls are 1 to " + std::to_string(process.NumControls());
        return false;
    }
    const int32_t control = static_cast<int32_t>(number);
    tolvarhost::SetValue wanted;
    if (!tolvarhost::parseSetValue(ControlLabel(process, control), text, &wanted, error))
        return false;
    // Holds for a plain number. For a text, ConvertStringToValue below overwrites it with the
    // module's own reading.
    int32_t value = ControlValueFor(wanted.normalized);
    // A text goes through the control's typed entry, as the host's entry
    // field hands it over.
    if (wanted.isText && process.Control(control)->ConvertStringToValue(text.c_str(), &value) != kDAENoError) {
        *error = ControlLabel(process, control) + " does not take the text \"" + text + "\"";
        return false;
    }
    if (process.SetControlValue(control, value) != kDAENoError) {
        *error = ControlLabel(process, control) + " refused the value " + text;
        return false;
    }
    return true;
}

// Fills *audio with the generated signal or the input file. A generated signal is made to fit the
// effect type and the chosen rate, whereas a file is neither remixed nor resampled, so one that
// does not fit is refused.
bool InputAudio(const HostOptions& options, const DAEHostTypeInfo& info, tolvarhost::Audio* audio,
                std::string* error)
{
    const int32_t channels = Channels(info.inputStemFormat);
    if (options.inFile.empty()) {
        if (!tolvarhost::makeTestSignal(options.signal, channels, static_cast<int>(options.sampleRate),
                                        static_cast<std::size_t>(options.renderFrames), audio)) {
            *error = "no test signal \"" + options.signal + "\" (there are " + tolvarhost::testSignalNames() + ")";
            return false;
        }
        return true;
    }
    if (!tolvarhost::readWav(options.inFile, audio, error))
        return false;
    // An empty file opens without an error, so it has to be refused here, before a render of
    // nothing.
    if (audio->frames() == 0) {
        *error = options.inFile + " holds no frames";
        return false;
    }
    if (static_cast<int32_t>(audio->channels.size()) != channels) {
        *error = options.inFile + " has " + std::to_string(audio->channels.size()) + " channel(s); effect type " +
                 std::to_string(options.typeIndex) + " takes " + StemText(info.inputStemFormat) + " input";
        return false;
    }
    if (!tolvarhost::isHostSampleRate(audio->sampleRate)) {
        *error = options.inFile + " runs at " + std::to_string(audio->sampleRate) + " Hz; the module runs at " +
                 tolvarhost::hostSampleRatesText();
        return false;
    }
    // Only a rate the user gave can conflict with the file. The default of 44100 does not count,
    // so a 48000 Hz file without --rate runs at 48000.
    if (options.rateGiven && audio->sampleRate != options.sampleRate) {
        *error = options.inFile + " runs at " + std::to_string(audio->sampleRate) + " Hz, not at the --rate " +
                 std::to_string(options.sampleRate);
        return false;
    }
    return true;
}

// Feeds the input through in blocks, as a running session would. The output channels must already
// be as long as the input, since the module writes straight into them.
void RenderRealTime(DAEHostProcess& process, const tolvarhost::Audio& input, tolvarhost::Audio& output,
                    std::size_t block)
{
    std::vector<const float*> in(input.channels.size());
    std::vector<float*> out(output.channels.size());
    for (std::size_t first = 0; first < input.frames(); first += block) {
        // The last block may be shorter: 4800 frames in blocks of 512 make nine full blocks and
        // one of 192. Without the minimum the pointers would run past the end of the channels.
        const std::size_t count = std::min(block, input.frames() - first);
        for (std::size_t c = 0; c < in.size(); ++c)
            in[c] = input.channels[c].data() + first;
        for (std::size_t c = 0; c < out.size(); ++c)
            out[c] = output.channels[c].data() + first;
        process.Render(in, out, static_cast<int32_t>(count));
    }
}

bool Render(DAEHostProcess& process, const DAEHostTypeInfo& info, const HostOptions& options,
            const tolvarhost::Audio& input, std::string* error)
{
    tolvarhost::Audio output;
    output.sampleRate = input.sampleRate;
    // The output may have another channel count than the input, but always the same length; both
    // render paths write into this memory.
    output.channels.assign(static_cast<std::size_t>(Channels(info.outputStemFormat)),
                           std::vector<float>(input.frames()));
    const bool offline = info.processKind == kDAEProcessKindAudioSuite;
    // The type decides the path, not an option: an AudioSuite type gets the whole input in one
    // pass and still uses the block size inside it.
    if (offline)
        process.RunOfflinePass(input.channels, output.channels, static_cast<int32_t>(options.block));
    else
        RenderRealTime(process, input, output, static_cast<std::size_t>(options.block));
    // The file is written before the summary, so a failed write does not leave a report of a
    // finished render behind.
    if (!options.outFile.empty() && !tolvarhost::writeWav(options.outFile, output, error))
        return false;
    const std::string how = std::string(offline ? "in an AudioSuite pass" : "in real time") + " of type '" +
                            CodeText(info.typeCode) + "'";
    tolvarhost::printRenderSummary(tolvarhost::RenderRun{options.block, how, options.bypass, options.outFile}, input,
                                   output);
    return true;
}

// Restores a state file and prints which controls it changed. The file is checked before the
// module sees it, so a file that is no state block leaves the process as it was.
bool LoadState(DAEHostProcess& process, const std::string& file, std::string* error)
{
    std::vector<std::uint8_t> block;
    if (!tolvarhost::readFileBytes(file, "state file", tolvarhost::kMaxStateFileBytes, &block, error))
        return false;
    std::string check;
    // The text in check serves both outcomes: the reason when the block is refused, and its
    // description for the report when it is accepted.
    if (!tolvarhost::checkCoreStateBlock(block, &check)) {
        *error = file + " is no core state block: it " + check;
        return false;
    }
    // Must be taken before SetChunk, or there would be nothing to compare the restored values
    // with.
    const auto before = ControlTexts(process);
    // The block goes in without a header. SaveState cuts the header off what GetChunk answers, so
    // a saved file can be passed here as it is.
    const int32_t result = process.SetChunk(kStateChunk, block.data(), static_cast<int32_t>(block.size()));
    if (result != kDAENoError) {
        *error = "the module refused the state of " + file + " (" + std::to_string(result) + ")";
        return false;
    }
    tolvarhost::printRestoreChanges(file + " (" + check + ")", before, ControlTexts(process));
    return true;
}

bool SaveState(DAEHostProcess& process, const std::string& file, std::string* error)
{
    int32_t result = 0;
    const std::vector<unsigned char> record = process.GetChunk(kStateChunk, &result);
    // The length check also keeps the iterator arithmetic below within the record.
    if (result != kDAENoError || record.size() < static_cast<std::size_t>(kFicPlugInChunkHeaderSize)) {
        *error = "the module gave no state (" + std::to_string(result) + ")";
        return false;
    }
    const std::vector<std::uint8_t> block(record.begin() + kFicPlugInChunkHeaderSize, record.end());
    std::string check;
    // Both checks come before the file is opened, so a block that no module restores leaves no
    // file. The second one also supplies the description printed at the end.
    if (!tolvarhost::checkSavedCoreState(block, error) || !tolvarhost::checkCoreStateBlock(block, &check))
        return false;
    if (!tolvarhost::writeFileBytes(file, "state file", block.data(), block.size(), error))
        return false;
    std::printf("saved %zu bytes (%s) to %s\n", block.size(), check.c_str(), file.c_str());
    return true;
}

// Runs the steps in a fixed order, whatever the order on the command line: controls are set over a
// loaded state, the bypass over both, and the listing, the render and the save see the result.
int RunProcess(DAEHost& host, const HostOptions& options)
{
    const DAEHostTypeInfo info = host.DescribeType(static_cast<int32_t>(options.typeIndex));
    const bool renders = options.renderFrames > 0 || !options.inFile.empty();
    tolvarhost::Audio input;
    std::string error;
    // Read before the process exists, because the input decides the sample rate the process is
    // built with.
    if (renders && !InputAudio(options, info, &input, &error))
        return Fail(error);
    host.SetSampleRate(renders ? input.sampleRate : static_cast<int32_t>(options.sampleRate));
    std::unique_ptr<DAEHostProcess> process = host.CreateProcess(static_cast<int32_t>(options.typeIndex));
    if (!process)
        return Fail("the module built no process of type " + std::to_string(options.typeIndex));
    if (!options.loadFile.empty() && !LoadState(*process, options.loadFile, &error))
        return Fail(error);
    for (const std::string& assignment : options.controls)
        if (!SetControl(*process, assignment, &error))
            return Fail(error);
    // A value of 1.0 becomes 2147483647, the top of the control's range. It comes after the --set
    // values, so it wins over a "1=0" among them.
    if (options.bypass && process->SetControlValue(kMasterBypassControl, ControlValueFor(1.0)) != kDAENoError)
        return Fail("the module has no master bypass");
    if (options.list)
        ListControls(*process);
    if (renders && !Render(*process, info, options, input, &error))
        return Fail(error);
    // Saved last, so the file holds the loaded state with the --set values and the bypass applied.
    if (!options.saveFile.empty() && !SaveState(*process, options.saveFile, &error))
        return Fail(error);
    return 0;
}

} // namespace

int Fail(const std::string& message)
{
    std::fprintf(stderr, "tolvar-host-rtas: %s\n", message.c_str());
    return 1;
}

// The library folder is set before the module is opened, so it is already in force for what the
// module loads.
int RunHost(const HostOptions& options)
{
    if (!options.coreDir.empty()) {
        std::error_code failure;
        if (!std::filesystem::is_directory(options.coreDir, failure))
            return Fail("--core-dir " + options.coreDir + " is no folder");
        SetDllDirectoryA(AbsolutePath(options.coreDir).c_str());
    }
    std::error_code failure;
    if (!std::filesystem::is_regular_file(options.modulePath, failure))
        return Fail("no module file at " + options.modulePath);
    DAEHost host;
    const int32_t opened = host.Open(AbsolutePath(options.modulePath).c_str());
    if (opened != kDAENoError)
        return Fail("cannot open the module " + options.modulePath + " (" + std::to_string(opened) + ")");
    if (options.list)
        ListModule(host);
    // Only the upper bound is checked; main already refuses a negative number. A listing is
    // printed before this, so it also appears when the type turns out not to exist.
    if (options.typeIndex >= host.GetNumEffectTypes())
        return Fail("no effect type " + std::to_string(options.typeIndex) + ": the module has types 0 to " +
                    std::to_string(host.GetNumEffectTypes() - 1));
    int result = 1;
    // Exceptions are caught here and not left to main, so that the module is still closed. By then
    // RunProcess has unwound and destroyed its process.
    try {
        result = RunProcess(host, options);
    } catch (const std::exception& failure) {
        result = Fail(std::string("the module failed: ") + failure.what());
    } catch (...) {
        result = Fail("the module failed with an exception of its own");
    }
    host.Close();
    return result;
}
