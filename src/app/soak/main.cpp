/*
 * Turns the soak's command line into a run and its result into the exit status.
 */
#include <iostream>

#include "app/Soak.hpp"

int main(int argc, char** argv) {
    const app::Soak::Parsed parsed = app::Soak::Parse(std::vector<std::string>(argv + 1, argv + argc));
    // Tested first, since Parse leaves the options empty for help too.
    if (parsed.help) {
        std::cout << app::Soak::Usage();
        return 0;
    }
    if (!parsed.options) {
        std::cerr << "ludo_soak: " << parsed.error << "\n\n" << app::Soak::Usage();
        return 2;
    }
    return app::Soak::Run(*parsed.options);
}
