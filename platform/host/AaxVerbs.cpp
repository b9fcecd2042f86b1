/*
 * Carries out the command line verbs of the host tool: it checks the words, drives an AaxSession
 * through them and prints the results. runAaxVerb picks the verb, and each verb parses its own
 * arguments before it opens the module, so a mistyped option costs no load. Verbs that need a
 * running effect go through open, component choice, createInstance and applyOptions in that order;
 * describe stops after open, and runCompare uses no module at all. Results go to stdout and
 * failures to stderr, with the exit code as the return value.
 */
#include "AaxVerbs.h"

#include "AaxSession.h"
#include "BandAnalysis.h"
#include "BlockRender.h"
#include "HostLimits.h"
#include "RenderSummary.h"
#include "TestSignal.h"
#include "WavFile.h"
#include "aax_host/HostedGui.h"
#include "png_file.h"
#include "win32_testing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tolvarhost {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr double kSignalSeconds = 2.0;
constexpr long kDefaultBlock = 512;
constexpr long kMaxBlock = 65536;
// Window size used when the GUI object reports none of its own.
constexpr int kEditorWidth = 640;
constexpr int kEditorHeight = 480;
constexpr int kWakeupMilliseconds = 30;
// Changes beyond this many decibels, up or down, get a star in the comparison table.
constexpr double kMarkedDifferenceDb = 0.5;

// Asks for child 0, 1, 2 and so on until one is missing, so the first index without a window is
// the count.
int childCount(HWND window)
{
    int count = 0;
    while (Win32Testing_GetChild(window, count) != nullptr)
        ++count;
    return count;
}

// Returns the exit code, so that a verb can print its message and end in one statement: return
// fail(error).
int fail(const std::string& message)
{
    std::fprintf(stderr, "tolvar-host: %s\n", message.c_str());
    return kExitFailure;
}

// Prints nothing itself; the caller hands *error to fail. The count of positional words also
// selects the message, so positionals is meant to be 1 for a module verb or 2 for the comparison.
bool parseOrFail(Arguments& arguments, const std::vector<std::string>& words, const std::vector<std::string>& withValue,
                 const std::vector<std::string>& flags, int positionals, std::string* error)
{
    if (!arguments.parse(words, withValue, flags, error))
        return false;
    if (static_cast<int>(arguments.positional().size()) != positionals)
    {
        *error = positionals == 1 ? "give exactly one module bundle" : "give exactly two audio files";
        return false;
    }
    return true;
}

const char* fieldName(aaxhost::FieldKind kind)
{
    switch (kind)
    {
    case aaxhost::FieldKind::AudioIn: return "audio in";
    case aaxhost::FieldKind::AudioOut: return "audio out";
    case aaxhost::FieldKind::BufferLength: return "buffer length";
    case aaxhost::FieldKind::DataInPort: return "data-in port";
    case aaxhost::FieldKind::PrivateData: return "private data";
    }
    // Reached only by a kind that has no case above, so the caller still gets a printable string
    // and not a null pointer.
    return "?";
}

std::string propertyText(const aaxhost::PropertyRecord& property)
{
    // The identifiers and stem formats are bit patterns, so they are read as unsigned for
    // fourCCText and the hex form. The text "0x" with eight digits takes 11 bytes with its
    // terminator and fits the buffer.
    const auto value = static_cast<std::uint32_t>(property.value);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", value);
    switch (property.property)
    {
    case AAX_eProperty_ManufacturerID: return "manufacturer '" + fourCCText(value) + "'";
    case AAX_eProperty_ProductID: return "product '" + fourCCText(value) + "'";
    case AAX_eProperty_PlugInID_Native: return "native id '" + fourCCText(value) + "'";
    case AAX_eProperty_PlugInID_AudioSuite: return "AudioSuite id '" + fourCCText(value) + "'";
    case AAX_eProperty_InputStemFormat: return std::string("input stem ") + hex;
    case AAX_eProperty_OutputStemFormat: return std::string("output stem ") + hex;
    case AAX_eProperty_CanBypass: return "can bypass " + std::to_string(property.value);
    case AAX_eProperty_Constraint_MultiMonoSupport: return "multi-mono " + std::to_string(property.value);
    // An unlisted property still shows up, by number and in decimal, so describe leaves nothing
    // out of the list it was given.
    default: return "property " + std::to_string(property.property) + " = " + std::to_string(property.value);
    }
}

// Needs no instance: what it prints was recorded in the collection while the module registered, so
// it works even for an effect that has neither a mono nor a stereo component.
int describe(const std::vector<std::string>& words)
{
    Arguments arguments;
    std::string error;
    if (!parseOrFail(arguments, words, {}, {}, 1, &error))
        return fail(error);
    AaxSession session;
    if (!session.open(arguments.positional()[0], &error))
        return fail(error);
    const auto& collection = session.collection();
    std::printf("module %s\n", aaxhost::ModuleLibrary::binaryPathOf(arguments.positional()[0]).c_str());
    std::printf("manufacturer: %s\n", collection.manufacturerName().c_str());
    for (const std::string& name : collection.packageNames())
        std::printf("package: %s\n", name.c_str());
    std::printf("package version: 0x%08X\n", collection.packageVersion());
    for (const auto& record : collection.effects())
    {
        const auto& effect = *record.descriptor;
        std::printf("effect %s\n", record.effectID.c_str());
        for (const std::string& name : effect.names())
            std::printf("  name: %s\n", name.c_str());
        for (std::uint32_t category : effect.categories())
            std::printf("  category: %u%s\n", category, category == AAX_ePlugInCategory_EQ ? " (EQ)" : "");
        for (const auto& resource : effect.resources())
            std::printf("  resource %u: %s\n", resource.type, resource.info.c_str());
        for (const auto& proc : effect.procPtrs())
            std::printf("  procedure %u: %s\n", proc.procID,
                        proc.procID == kAAX_ProcPtrID_Create_EffectGUI ? "creates the GUI object"
                                                                       : "creates the parameters object");
        for (std::size_t i = 0; i < effect.components().size(); ++i)
        {
            const auto& component = *effect.components()[i];
            std::printf("  component %zu\n", i);
            // The size text is a temporary string, and its c_str() stays valid because the
            // temporary lives until the whole printf call has ended.
            for (const auto& field : component.fields())
                std::printf("    field %d: %s%s\n", field.index, fieldName(field.kind),
                            field.size > 0 ? (" (" + std::to_string(field.size) + " bytes)").c_str() : "");
            // Properties are read from the first process procedure only. Both tests are needed,
            // since front() must not be called on an empty list and the properties pointer can be
            // null.
            if (!component.processProcs().empty() && component.processProcs().front().properties != nullptr)
                for (const auto& property : component.processProcs().front().properties->properties())
                    std::printf("    %s\n", propertyText(property).c_str());
        }
    }
    return 0;
}

// Brings a session from nothing to a configured instance. The component can be looked up only
// after open has recorded the effects, and the options can be applied only once the instance
// exists; the short circuit in the last line keeps that order and the first error.
bool openInstance(AaxSession& session, const Arguments& arguments, int channels, double sampleRate,
                  std::string* error)
{
    if (!session.open(arguments.positional()[0], error))
        return false;
    const int component = session.componentWithChannels(channels);
    if (component < 0)
    {
        *error = "the effect has no " + std::to_string(channels) + "-channel configuration";
        return false;
    }
    return session.createInstance(component, sampleRate, error) && session.applyOptions(arguments, error);
}

// "stereo AudioSuite, plug-in id 'ZTVa'": the configuration an instance
// was made for and the plug-in id the host knows it by.
std::string configurationText(const AaxSession& session, int channels, bool audioSuite)
{
    // Has no test for -1, so the caller must have passed the same channel count through
    // openInstance successfully before.
    const int component = session.componentWithChannels(channels);
    const auto& descriptor =
        *session.collection().effects().front().descriptor->components()[static_cast<std::size_t>(component)];
    const AAX_EProperty idProperty = audioSuite ? AAX_eProperty_PlugInID_AudioSuite : AAX_eProperty_PlugInID_Native;
    return std::string(channels == 1 ? "mono" : "stereo") + (audioSuite ? " AudioSuite" : " native") +
           ", plug-in id '" + fourCCText(static_cast<std::uint32_t>(descriptor.property(idProperty, 0))) + "'";
}

int params(const std::vector<std::string>& words)
{
    Arguments arguments;
    std::string error;
    if (!parseOrFail(arguments, words, {"--set", "--state", "--core-state"}, {"--stereo", "--mono", "--audiosuite"}, 1,
                     &error))
        return fail(error);
    // Stereo is the default, so --stereo merely states it, and --mono wins when both are given.
    const int channels = arguments.has("--mono") ? 1 : 2;
    AaxSession session;
    if (!openInstance(session, arguments, channels, kDefaultSampleRate, &error))
        return fail(error);
    auto& instance = session.instance();
    std::printf("%s\n", configurationText(session, channels, arguments.has("--audiosuite")).c_str());
    std::printf("%-15s %-32s %-6s %-7s %-9s %-20s %5s %s\n", "id", "name", "short", "unit", "value", "text", "steps",
                "automatable");
    for (std::int32_t i = 0; i < instance.parameterCount(); ++i)
    {
        aaxhost::ParameterInfo info;
        // A parameter whose details cannot be read is left out of the table, and the rest still
        // follow.
        if (instance.info(instance.parameterID(i), &info) != AAX_SUCCESS)
            continue;
        std::printf("%-15s %-32s %-6s %-7s %-9.6f %-20s %5d %s\n", info.id.c_str(), info.name.c_str(),
                    info.shortName.c_str(), info.unit.c_str(), info.value, info.valueText.c_str(), info.steps,
                    info.automatable ? "yes" : "no");
    }
    return 0;
}

bool inputAudio(const Arguments& arguments, Audio* audio, std::string* error)
{
    // The two are equal when both options are given and also when neither is, so one comparison
    // covers both mistakes.
    if (arguments.has("--in") == arguments.has("--signal"))
    {
        *error = "give either --in FILE.wav or --signal NAME";
        return false;
    }
    if (arguments.has("--in"))
    {
        if (!readWav(arguments.value("--in"), audio, error))
            return false;
        if (audio->channels.size() > 2)
        {
            *error = arguments.value("--in") + " has " + std::to_string(audio->channels.size()) +
                     " channels; the effect takes 1 or 2";
            return false;
        }
        // Nothing could be rendered or measured from an empty file, so it is turned away before
        // the module is opened.
        if (audio->frames() == 0)
        {
            *error = arguments.value("--in") + " holds no frames";
            return false;
        }
        // The instance is created at the file's own rate and nothing here resamples, so a rate the
        // module does not run at has to stop the render.
        if (!isHostSampleRate(audio->sampleRate))
        {
            *error = arguments.value("--in") + " runs at " + std::to_string(audio->sampleRate) +
                     " Hz; the module runs at " + hostSampleRatesText();
            return false;
        }
        return true;
    }
    // The --mono flag matters for a generated signal only; a file brings its own channel count.
    // The signal is 2.0 s at 48000 Hz, which makes 96000 frames.
    const int channels = arguments.has("--mono") ? 1 : 2;
    if (!makeTestSignal(arguments.value("--signal"), channels, static_cast<int>(kDefaultSampleRate),
                        static_cast<std::size_t>(kSignalSeconds * kDefaultSampleRate), audio))
    {
        *error = "no test signal \"" + arguments.value("--signal") + "\" (there are " + testSignalNames() + ")";
        return false;
    }
    return true;
}

int render(const std::vector<std::string>& words)
{
    Arguments arguments;
    std::string error;
    if (!parseOrFail(arguments, words, {"--in", "--signal", "--out", "--set", "--block", "--state", "--core-state"},
                     {"--bypass", "--mono", "--stereo", "--audiosuite"}, 1, &error))
        return fail(error);
    if (!arguments.has("--out"))
        return fail("give --out FILE.wav");
    long block = kDefaultBlock;
    // The default of 512 stays in place unless the option is given. A number outside 1 to 65536 is
    // refused, not clamped.
    if (arguments.has("--block") && !parseInteger(arguments.value("--block"), 1, kMaxBlock, &block))
        return fail("--block wants a whole number of frames from 1 to " + std::to_string(kMaxBlock));
    Audio audio;
    if (!inputAudio(arguments, &audio, &error))
        return fail(error);
    AaxSession session;
    // Channel count and sample rate come from the audio, so the input has to be read before the
    // instance can be made.
    if (!openInstance(session, arguments, static_cast<int>(audio.channels.size()), audio.sampleRate, &error))
        return fail(error);
    const int channels = static_cast<int>(audio.channels.size());
    std::printf("%s\n", configurationText(session, channels, arguments.has("--audiosuite")).c_str());
    // renderInBlocks writes its output over the audio it is given, so the input is copied first
    // for the summary to compare the two.
    const Audio input = audio;
    renderInBlocks(session.instance(), audio, block);
    if (!writeWav(arguments.value("--out"), audio, &error))
        return fail(error);
    char how[64];
    std::snprintf(how, sizeof how, "with the transport playing at %.0f bpm", kRenderTempo);
    printRenderSummary(RenderRun{block, how, arguments.has("--bypass"), arguments.value("--out")}, input, audio);
    return 0;
}

int save(const std::vector<std::string>& words)
{
    Arguments arguments;
    std::string error;
    if (!parseOrFail(arguments, words, {"--state", "--core-state", "--set"}, {"--mono", "--stereo"}, 1, &error))
        return fail(error);
    // As with the audio input, this refuses both options together as well as neither.
    if (arguments.has("--state") == arguments.has("--core-state"))
        return fail("give --state FILE or --core-state FILE");
    const bool coreStateOnly = arguments.has("--core-state");
    const std::string path = arguments.value(coreStateOnly ? "--core-state" : "--state");
    // In this verb --state and --core-state name the file to write, while applyOptions would load
    // from them. It therefore gets a second Arguments holding the assignments alone: --set 3=0.5
    // --set 4=1 becomes the four words "--set", "3=0.5", "--set", "4=1".
    Arguments setOnly;
    std::vector<std::string> setWords;
    for (const std::string& assignment : arguments.values("--set"))
        setWords.insert(setWords.end(), {"--set", assignment});
    setOnly.parse(setWords, {"--set"}, {}, &error);
    AaxSession session;
    if (!session.open(arguments.positional()[0], &error))
        return fail(error);
    const int component = session.componentWithChannels(arguments.has("--mono") ? 1 : 2);
    // The component goes in unchecked, because createInstance itself reports a -1 as a missing
    // configuration.
    if (!session.createInstance(component, kDefaultSampleRate, &error) || !session.applyOptions(setOnly, &error))
        return fail(error);
    if (!(coreStateOnly ? session.saveCoreState(path, &error) : session.saveState(path, &error)))
        return fail(error);
    std::printf("saved the state to %s\n", path.c_str());
    return 0;
}

// The editor as its window shows it, printed into a bitmap and written as a PNG.
bool writeEditorPicture(HWND hostWindow, const std::string& path, std::string* error)
{
    // The module's editor is expected as the first child of the host window. Without one there is
    // nothing to print, and no file is written.
    HWND editorWindow = Win32Testing_GetChild(hostWindow, 0);
    if (editorWindow == nullptr)
    {
        *error = "the core opened no editor window to take a picture of";
        return false;
    }
    const tolvar::picture::Picture picture = tolvar::picture::printClient(editorWindow);
    if (!tolvar::picture::writePng(path, picture, error))
        return false;
    std::printf("wrote a picture of the editor (%d x %d) to %s\n", picture.width, picture.height, path.c_str());
    return true;
}

int editor(const std::vector<std::string>& words)
{
    Arguments arguments;
    std::string error;
    if (!parseOrFail(arguments, words, {"--wakeups", "--set", "--picture"}, {"--mono", "--stereo"}, 1, &error))
        return fail(error);
    long wakeups = 10;
    // Zero is allowed and skips the wake-up loop, so the window is opened, reported and closed
    // again.
    if (arguments.has("--wakeups") && !parseInteger(arguments.value("--wakeups"), 0, 100000, &wakeups))
        return fail("--wakeups wants a whole number from 0 to 100000");
    AaxSession session;
    if (!openInstance(session, arguments, arguments.has("--mono") ? 1 : 2, kDefaultSampleRate, &error))
        return fail(error);
    // Declared after the session, so on an early return it is destroyed first, while the instance
    // it was built on still exists.
    aaxhost::HostedGui gui(session.instance());
    if (gui.create() != AAX_SUCCESS)
        return fail("the module could not create its GUI object");
    AAX_Point size;
    const AAX_Result sized = gui.viewSize(&size);
    if (sized == AAX_SUCCESS)
        std::printf("editor size: %.0f x %.0f\n", size.horz, size.vert);
    else
        std::printf("no editor size (result %d)\n", sized);
    // The fallback covers only a failed query; a size the module does report is used as given, cut
    // to whole pixels.
    const int width = sized == AAX_SUCCESS ? static_cast<int>(size.horz) : kEditorWidth;
    const int height = sized == AAX_SUCCESS ? static_cast<int>(size.vert) : kEditorHeight;
    if (gui.openWindow(width, height) != AAX_SUCCESS)
        return fail("the GUI object refused the host window");
    std::printf("host window %p with %d child window(s)\n", static_cast<void*>(gui.window()),
                childCount(gui.window()));
    // Each wake-up is followed by 30 ms of the module's messages, so work that a wake-up leaves
    // for the main thread can run before the next. The default of 10 gives the editor about 300
    // ms.
    for (long i = 0; i < wakeups; ++i)
    {
        gui.wakeup();
        session.pump(kWakeupMilliseconds);
    }
    for (const AAX_Point& request : gui.container()->sizeRequests())
        std::printf("resized the window to %.0f x %.0f\n", request.horz, request.vert);
    std::printf("%ld wake-up(s)\n", wakeups);
    // The picture has to be taken while the window is still open, and after the wake-ups, so that
    // it shows what the editor has drawn by then.
    if (arguments.has("--picture") && !writeEditorPicture(gui.window(), arguments.value("--picture"), &error))
        return fail(error);
    gui.closeWindow();
    gui.destroy();
    return 0;
}

} // namespace

// An unknown verb prints the usage and returns 2, whereas a known verb that fails returns 1, even
// when its arguments were at fault.
int runAaxVerb(const std::string& verb, const std::vector<std::string>& words)
{
    if (verb == "describe")
        return describe(words);
    if (verb == "params")
        return params(words);
    if (verb == "render")
        return render(words);
    if (verb == "save")
        return save(words);
    if (verb == "editor")
        return editor(words);
    printUsage();
    return kExitUsage;
}

// Takes the first file as the input and the second as the output, so a positive change means that
// the second is louder in that band.
int runCompare(const std::vector<std::string>& words)
{
    Arguments arguments;
    std::string error;
    if (!parseOrFail(arguments, words, {}, {}, 2, &error))
        return fail(error);
    Audio in, out;
    if (!readWav(arguments.positional()[0], &in, &error) || !readWav(arguments.positional()[1], &out, &error))
        return fail(error);
    const std::vector<BandLevel> before = octaveBandLevels(in);
    const std::vector<BandLevel> after = octaveBandLevels(out);
    std::printf("%10s %10s %10s %10s\n", "band Hz", "in dB", "out dB", "change dB");
    // Bands are paired by position and labelled with the first file's centres; the loop ends with
    // the shorter list, so neither is read past its end. From -12.00 to -9.00 dB prints +3.00 with
    // a star, while a change of exactly 0.50 gets none.
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
    {
        const double change = after[i].decibels - before[i].decibels;
        std::printf("%10.1f %10.2f %10.2f %+10.2f%s\n", before[i].centre, before[i].decibels, after[i].decibels, change,
                    std::fabs(change) > kMarkedDifferenceDb ? "  *" : "");
    }
    return 0;
}

// The signal names come from testSignalNames, as in the error of inputAudio, so the two lists
// cannot drift apart.
void printUsage()
{
    std::fprintf(stderr,
                 "usage:\n"
                 "  tolvar-host aax describe BUNDLE\n"
                 "  tolvar-host aax params BUNDLE [--stereo|--mono] [--audiosuite] [--state FILE|--core-state FILE]\n"
                 "                         [--set ID=VALUE ...]\n"
                 "  tolvar-host aax render BUNDLE --in FILE.wav|--signal NAME --out FILE.wav [--set ID=VALUE ...]\n"
                 "                         [--bypass] [--block N] [--state FILE|--core-state FILE] [--mono|--stereo]\n"
                 "                         [--audiosuite]\n"
                 "  tolvar-host aax save BUNDLE --state FILE|--core-state FILE [--set ID=VALUE ...] [--mono|--stereo]\n"
                 "  tolvar-host aax editor BUNDLE [--wakeups N] [--set ID=VALUE ...] [--picture FILE.png]\n"
                 "  tolvar-host compare IN.wav OUT.wav\n"
                 "VALUE is a normalized value from 0 to 1, or a text as the parameter shows it (+3dB, \"1.5 kHz\");\n"
                 "signals: %s\n",
                 testSignalNames());
}

} // namespace tolvarhost
