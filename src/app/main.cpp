#include <iostream>

#include "app/App.hpp"
#include "app/CommandLine.hpp"

#ifndef LUDO_VERSION
#define LUDO_VERSION "0"
#endif

int main(int argc, char** argv) {
    const app::CommandLine::Result parsed = app::CommandLine::Parse(argc, argv);
    if (!parsed.options) {
        std::cerr << "ludo: " << parsed.error << "\n\n" << app::CommandLine::Usage();
        return 2;
    }
    if (parsed.options->help) {
        std::cout << app::CommandLine::Usage();
        return 0;
    }
    if (parsed.options->version) {
        std::cout << "ludo " << LUDO_VERSION << '\n';
        return 0;
    }
    return app::App(*parsed.options, std::cout, std::cerr).Run();
}
