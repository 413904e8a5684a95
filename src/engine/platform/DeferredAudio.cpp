#include "engine/platform/DeferredAudio.hpp"

#include <exception>
#include <utility>

namespace engine {

DeferredAudio::DeferredAudio(Opener open) : opening_(std::async(std::launch::async, std::move(open))) {}

// The device closes here, on the thread that owns the engine.
DeferredAudio::~DeferredAudio() {
    (void)Device();
}

AudioBackend& DeferredAudio::Device() {
    std::call_once(opened_, [this] {
        try {
            device_ = opening_.get();
        } catch (const std::exception&) {
            device_.reset();  // an opener that threw: silent, like one that found no device
        }
        if (!device_) device_ = std::make_unique<NullAudio>();
    });
    return *device_;
}

}  // namespace engine
