// Runs a program with its arguments and gathers what it writes to its
// standard output and error streams, for tests of the command-line hosts.
// POSIX: through the shell, each word in single quotes. Windows: through
// CreateProcessA, each word quoted as the C runtime splits a command line.
#pragma once

#include "WindowsPath.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace tolvartesting {

struct ProgramRun
{
    int exitCode = -1; // -1 when the program could not be run or did not exit
    std::string output;
};

#ifdef _WIN32

inline std::string quotedWord(const std::string& word)
{
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (char c : word)
    {
        if (c == '\\') { ++backslashes; continue; }
        if (c == '"') text.append(backslashes * 2 + 1, '\\');
        else text.append(backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, '\\');
    return text + "\"";
}

inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& words)
{
    ProgramRun run;
    std::string commandLine = quotedWord(windowsPathOf(program));
    for (const std::string& word : words)
        commandLine += " " + quotedWord(word);
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    CloseHandle(writeEnd);
    if (started)
    {
        // Read while it runs, and stop once it has ended and its output is
        // read: a process that it started and that outlives it keeps the
        // pipe open (under Wine the desktop process, started by the first
        // window of a session, inherits it), so the end of the pipe is no
        // sign that the program has ended.
        char buffer[4096];
        bool ended = false;
        for (;;)
        {
            DWORD waiting = 0;
            if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &waiting, nullptr))
                break;
            if (waiting > 0)
            {
                DWORD got = 0;
                if (!ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr))
                    break;
                run.output.append(buffer, got);
                continue;
            }
            if (ended)
                break;
            ended = WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0;
        }
        // Its text streams end lines in CR LF there; the tests read lines.
        std::string::size_type at = 0;
        while ((at = run.output.find("\r\n", at)) != std::string::npos)
            run.output.erase(at, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code))
            run.exitCode = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
    return run;
}

#else

inline std::string quotedWord(const std::string& word)
{
    std::string text = "'";
    for (char c : word)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& words)
{
    ProgramRun run;
    std::string command = quotedWord(program);
    for (const std::string& word : words)
        command += " " + quotedWord(word);
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

#endif

} // namespace tolvartesting
