#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `ludo verify RECORD...`: checks a room's record after its match: the revealed seed matches the commitment
// made at the start, and every roll is the one the seed gives, every move legal.
class VerifyCommand {
public:
    static std::string Usage();
    // 0 when every record holds, 1 when one does not (or cannot be read), 2 for a bad argument.
    static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace app
