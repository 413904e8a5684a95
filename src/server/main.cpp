/*
 * Parses the arguments, answers help or version, or else runs the server and returns its exit
 * code.
 */
#include <iostream>

#include "server/ServerApp.hpp"
#include "server/ServerOptions.hpp"

#ifndef LUDO_VERSION
#define LUDO_VERSION "0"
#endif

int main(int argc, char** argv) {
    const auto parsed = server::ServerOptions::Parse(argc, argv);
    if (!parsed.options) {
        // Exit code 2 marks a bad command line, apart from the 1 Run returns when it cannot start.
        std::cerr << "ludo-server: " << parsed.error << "\n\n" << server::ServerOptions::Usage();
        return 2;
    }
    if (parsed.options->help) {
        std::cout << server::ServerOptions::Usage();
        return 0;
    }
    if (parsed.options->version) {
        std::cout << "ludo-server " << LUDO_VERSION << '\n';
        return 0;
    }
    return server::ServerApp(*parsed.options, std::cerr).Run();
}
