/*
 * Keeps one table of the policies a seat can be given, each row pairing a name and a description
 * with the function that makes the policy, and hands it out as a span.
 */
#include "match/model/PolicyRegistry.hpp"
#include "match/model/RandomPolicy.hpp"
#include "match/players/ExpertPolicy.hpp"
#include "match/players/HardPolicy.hpp"
#include "match/players/NormalPolicy.hpp"

namespace match::model {

// Every policy a seat can be given, in the order usage texts list them.
std::span<const PolicyInfo> PolicyRegistry::All() {
    // Static because the span only points at the rows: an ordinary local array would be gone
    // before the caller read it.
    static const PolicyInfo list[] = {
        {"random", "a uniformly random legal move", &RandomPolicy::Make},
        {"easy", "the easy computer: the normal one, playing some moves at random", &players::NormalPolicy::MakeEasy},
        {"normal", "the normal computer: weighs captures, safety, danger and progress", &players::NormalPolicy::Make},
        {"hard", "the hard computer: plays each move out many times as normal", &players::HardPolicy::Make},
        {"expert", "the expert computer: the hard search, refined by rollouts of every move",
         &players::ExpertPolicy::Make},
    };
    return list;
}

}  // namespace match::model
