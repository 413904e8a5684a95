#include "engine/platform/TextSocket.hpp"

namespace engine {
namespace {

TextSocketFactory& Factory() {
    static TextSocketFactory factory;  // a function's static: registered from other files' static set-up too
    return factory;
}

}  // namespace

void SetTextSocketFactory(TextSocketFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<TextSocket> MakeTextSocket() {
    return Factory() ? Factory()() : nullptr;
}

}  // namespace engine
