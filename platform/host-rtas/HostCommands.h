// What the command-line host does, one step per option.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct HostOptions {
    std::string modulePath;
    std::string coreDir;  // the DLL directory that holds "ZRV Tarvine2.dll"
    bool list = false;
    int32_t typeIndex = 1;
    std::vector<std::pair<int32_t, double>> controls;  // control number, value 0..1
    int32_t renderFrames = 0;
    int32_t sampleRate = 44100;
    std::string saveFile;
    std::string loadFile;
};

// Answers the process exit code; reports on standard output and errors on
// standard error.
int RunHost(const HostOptions& options);
