// What the command-line host does, one step per option, on options that
// main has checked already.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostOptions {
    std::string modulePath;
    std::string coreDir;  // the DLL directory that holds "ZRV Tarvine2.dll"
    bool list = false;
    long typeIndex = 1;
    std::vector<std::string> controls;  // CONTROL=VALUE, as given
    long renderFrames = 0;              // 0: no render of a test signal
    std::string signal = "sine";
    std::string inFile;                 // a WAV file to render instead
    std::string outFile;
    bool bypass = false;
    long block = 512;
    long sampleRate = 44100;
    bool rateGiven = false;
    std::string saveFile;
    std::string loadFile;
};

// Answers the process exit code; reports on standard output and errors on
// standard error.
int RunHost(const HostOptions& options);
// One line on standard error behind the host's name; answers exit code 1.
int Fail(const std::string& message);
