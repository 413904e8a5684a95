/*
 * Holds the one cache that all LoadAsync and Get instantiations share.
 */
#include "core/services/ResLoader.hpp"

namespace core {

std::unordered_map<std::string, std::shared_ptr<engine::Resource>>& ResLoader::Cache() {
    static std::unordered_map<std::string, std::shared_ptr<engine::Resource>> cache;
    return cache;
}

}  // namespace core
