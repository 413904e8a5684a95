#pragma once
// Older libc++ (the browser toolchain's) ships coroutine support only as <experimental/coroutine>;
// the engine spells the few names it needs through here so that it builds on both. (Its handles resume only
// when not const, hence the mutable lambdas that resume them.)

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
