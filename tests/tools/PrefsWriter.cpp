// Saves preferences in a tight loop until it is killed; the crash-safety test forks it and kills it mid-save.
// Usage: prefs_writer <folder>. Writes "saved" to stdout after each save.
#include <cstdio>
#include <string>

#include <unistd.h>

#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"
#include "tools/PrefsPattern.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    engine::Log::SetEnabled(false);
    engine::Prefs prefs(argv[1]);
    int32_t n = prefs.GetInt("counter", 0);
    for (;;) {
        ++n;
        prefs.SetInt("counter", n);
        prefs.SetFloat("half", static_cast<float>(n) * 0.5f);
        prefs.SetString("text", testing_support::PrefsPattern(n));
        if (!prefs.Save()) return 1;
        if (::write(STDOUT_FILENO, "saved\n", 6) != 6) return 1;
    }
}
