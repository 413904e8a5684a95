#pragma once

// Running the real `ludo` binary from a test: its status and what it wrote, under a time limit so that a run
// that would never end fails instead of hanging.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace app_test {

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

// `prefix` goes before the binary (e.g. another user to run it as).
inline Outcome RunLudo(const std::filesystem::path& work, const std::vector<std::string>& args, int seconds = 240,
                       const std::string& prefix = "") {
    std::string cmd = "timeout " + std::to_string(seconds) + " " + prefix + Quote(LUDO_BIN);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote((work / "out.txt").string()) + " 2>" + Quote((work / "err.txt").string()) + " </dev/null";
    const int raw = std::system(cmd.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadAll(work / "out.txt");
    r.err = ReadAll(work / "err.txt");
    return r;
}

}  // namespace app_test
