#include "match/model/PolicyRegistry.hpp"
#include "match/model/RandomPolicy.hpp"

namespace match::model {

// Every policy a seat can be given, in the order usage texts list them.
std::span<const PolicyInfo> PolicyRegistry::All() {
    static const PolicyInfo list[] = {
        {"random", "a uniformly random legal move", &RandomPolicy::Make},
    };
    return list;
}

}  // namespace match::model
