#pragma once

namespace engine {

// The coroutine task of Task.hpp, for headers that only declare functions returning one: whoever calls them
// includes Task.hpp.
template <class T = void>
class Task;

}  // namespace engine
