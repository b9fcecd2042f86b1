// Writes the page-table file of the bundle: the effect's plug-in types and
// pages of control ids, the parameter long names ("0: Low Cut Freq") as the
// equaliser reports them. Run at build time on the equaliser itself.
//
//   tolvar-page-table CORE.dll OUTPUT.xml
#include "glue/EffectIdentity.h"
#include "vst2/vst2.h"
#include "windows.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kControlsPerPage = 8;
constexpr std::size_t kNameBufferSize = 1024;

// A VST 2 plug-in may refuse to start if the host reports version 0, so that opcode gets a real
// answer; the rest get 0.
VstIntPtr VSTCALLBACK quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2 : 0;
}

std::string fourCC(AAX_CTypeID code)
{
    // The highest byte comes first: 0x416C6C20 gives "All ".
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

std::string escaped(const std::string& text)
{
    std::string out;
    // Reads the input once, character by character, so the ampersands it writes are not escaped
    // again.
    for (char c : text)
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    return out;
}

bool longNames(const char* corePath, std::vector<std::string>* names)
{
    HMODULE core = LoadLibraryA(corePath);
    if (core == nullptr)
        return false;
    // The step through void (*)() avoids a compiler warning about incompatible function types.
    // Export names are case-sensitive, hence the second lookup.
    auto entry = reinterpret_cast<VstPluginMainProc>(reinterpret_cast<void (*)()>(GetProcAddress(core, "main")));
    if (entry == nullptr)
        entry = reinterpret_cast<VstPluginMainProc>(reinterpret_cast<void (*)()>(GetProcAddress(core, "Main")));
    AEffect* effect = entry != nullptr ? entry(quietHost) : nullptr;
    if (effect == nullptr)
    {
        FreeLibrary(core);
        return false;
    }
    for (VstInt32 i = 0; i < effect->numParams; ++i)
    {
        // Zero-filled and terminated again after the call, so a missing or overlong name still
        // ends inside the buffer. An empty name for index 3 becomes "3: ".
        char name[kNameBufferSize] = {};
        effect->dispatcher(effect, effGetParamName, i, 0, name, 0.0f);
        name[kNameBufferSize - 1] = '\0';
        names->push_back(std::to_string(i) + ": " + name);
    }
    // The effect's code lives in the library, so it is closed before the library is unloaded.
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    FreeLibrary(core);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s CORE.dll OUTPUT.xml\n", argv[0]);
        // Exit code 2 means wrong usage; 1 means the core could not be loaded or the output
        // failed.
        return 2;
    }
    std::vector<std::string> names;
    if (!longNames(argv[1], &names))
    {
        std::fprintf(stderr, "%s: cannot load the core %s\n", argv[0], argv[1]);
        return 1;
    }
    // Binary mode keeps the line ends as plain newlines on Windows.
    std::ofstream out(argv[2], std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out << "<PageTables manufacturer=\"" << fourCC(AAXClasses::kManufacturerCode) << "\" product=\""
        << fourCC(AAXClasses::kProductCode) << "\" name=\"" << AAXClasses::kEffectName << "\">\n";
    out << "  <PlugInTypes>\n";
    for (const auto& configuration : AAXClasses::kConfigurations)
        out << "    <PlugInType id=\"" << fourCC(configuration.nativeID) << "\" inputs=\"" << configuration.inputs
            << "\" outputs=\"" << configuration.outputs << "\"/>\n";
    out << "  </PlugInTypes>\n";
    out << "  <Page number=\"1\">\n    <Control slot=\"1\" id=\"MasterBypassID\"/>\n  </Page>\n";
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // Page 1 holds the bypass, so the names start on page 2: index 7 is page 2, slot 8, and
        // index 8 opens page 3 at slot 1.
        if (i % kControlsPerPage == 0)
            out << "  <Page number=\"" << (i / kControlsPerPage + 2) << "\">\n";
        out << "    <Control slot=\"" << (i % kControlsPerPage + 1) << "\" id=\"" << escaped(names[i]) << "\"/>\n";
        // The last name also closes its page: with 10 names, index 9 ends page 3 after two slots.
        if (i % kControlsPerPage == kControlsPerPage - 1 || i + 1 == names.size())
            out << "  </Page>\n";
    }
    out << "</PageTables>\n";
    // Stream errors persist, so this one test also catches a failed open and earlier failed
    // writes.
    return out ? 0 : 1;
}
