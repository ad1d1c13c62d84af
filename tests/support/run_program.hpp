#pragma once
// Runs the program under test as a user would, collecting what it prints.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace TestSupport {

struct ProgramRun {
    std::string out;
    int status = -1;  // the exit status; -1 when the program did not exit by itself
};

// Runs a shell command; its standard output is collected.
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

// `ratshot autoplay ARGS`, its standard error (the speed line) dropped.
inline ProgramRun RunAutoplay(const std::string& args) {
    return RunCommand(std::string(RATSHOT_BINARY) + " autoplay " + args + " 2>/dev/null");
}

}  // namespace TestSupport
