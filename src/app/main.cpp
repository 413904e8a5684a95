#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/App.hpp"
#include "app/CommandLine.hpp"
#include "app/ReviewCommand.hpp"
#include "app/SimulateCommand.hpp"
#include "app/VerifyCommand.hpp"

#ifndef LUDO_VERSION
#define LUDO_VERSION "0"
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Textures are large buffers made and dropped as the screens change; mapped on their own they go back to
    // the system when freed instead of fragmenting the heap for good.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    if (argc > 1 && std::string_view(argv[1]) == "simulate")
        return app::SimulateCommand::Main(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    if (argc > 1 && std::string_view(argv[1]) == "review")
        return app::ReviewCommand::Main(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    if (argc > 1 && std::string_view(argv[1]) == "verify")
        return app::VerifyCommand::Main(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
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
