#include "match/model/PolicyRegistry.hpp"
#include "match/model/RandomPolicy.hpp"
#include "match/players/EasyPolicy.hpp"
#include "match/players/HardPolicy.hpp"
#include "match/players/NormalPolicy.hpp"

namespace match::model {

// Every policy a seat can be given, in the order usage texts list them.
std::span<const PolicyInfo> PolicyRegistry::All() {
    static const PolicyInfo list[] = {
        {"random", "a uniformly random legal move", &RandomPolicy::Make},
        {"easy", "the easy computer: the first of yard, exact finish, ring, board", &players::EasyPolicy::Make},
        {"normal", "the normal computer: weighs captures, safety, danger and progress", &players::NormalPolicy::Make},
        {"hard", "the hard computer: plays each move out many times as normal", &players::HardPolicy::Make},
    };
    return list;
}

}  // namespace match::model
