#pragma once
// Runs the program under test as a user would, collecting what it prints.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/temp_dir.hpp"

namespace TestSupport {

struct ProgramRun {
    std::string out;
    std::string err;  // only where the runner collects it
    int status = -1;  // the exit status; -1 when the program did not exit by itself
};

// Runs a shell command; its standard output is collected, its standard error goes where the
// command sends it.
inline ProgramRun RunCommand(const std::string& command) {
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    return run;
}

// `ratshot ARGS`, its standard output and standard error collected apart.
inline ProgramRun RunProgram(const std::string& args) {
    const TempDir dir;
    const std::string errFile = dir.File("stderr");
    ProgramRun run = RunCommand(std::string(RATSHOT_BINARY) + " " + args + " 2>'" + errFile + "'");
    run.err = ReadBytes(errFile);
    return run;
}

// `ratshot autoplay ARGS`; its standard error holds the speed line and what stopped the run.
inline ProgramRun RunAutoplay(const std::string& args) {
    return RunProgram("autoplay " + args);
}

}  // namespace TestSupport
