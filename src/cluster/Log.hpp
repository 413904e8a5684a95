#pragma once

#include <functional>
#include <string_view>

namespace cluster {

// Where the cluster's parts write their log lines (one line a call, no newline). The owner decides where they go.
using LogSink = std::function<void(std::string_view line)>;

}  // namespace cluster
