#pragma once

#include "cluster/Clock.hpp"

namespace server {

// Rooms read time only through this, so tests drive deadlines and grace periods without waiting for them; the
// cluster's leases read the same clock.
using Clock = cluster::Clock;
using SteadyClock = cluster::SteadyClock;

}  // namespace server
