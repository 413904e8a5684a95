#pragma once

namespace app {

// Seconds since this process was started, as the system counts it (loading the program and its libraries
// included) where the system says; else since the program's own start-up code ran.
double SecondsSinceProcessStart();

}  // namespace app
