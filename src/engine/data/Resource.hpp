#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Only the few files that parse or read a document need the whole JSON library.
#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class ResourceKind { Template, Sprite, AudioClip, Material, Skeleton };

const char* ResourceKindName(ResourceKind kind);

// A loaded resource. Resources are immutable once loaded and shared by pointer.
struct Resource {
    explicit Resource(ResourceKind k) : kind(k) {}
    virtual ~Resource() = default;
    ResourceKind kind;
    std::string path;  // resource path, e.g. "Prefabs/Views/HomeView"
    std::string file;  // the file it came from, for messages
};

// A scene template: a JSON node tree (format in assets/README.md). Null root: an empty template.
struct TemplateAsset : Resource {
    TemplateAsset() : Resource(ResourceKind::Template) {}
    std::shared_ptr<const nlohmann::json> root;
};

// A PNG sprite. Pixels are decoded by the renderer back end; the size is read from the header.
struct SpriteAsset : Resource {
    SpriteAsset() : Resource(ResourceKind::Sprite) {}
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;  // the PNG file
};

// A WAV or MP3 clip. `decoded` is the audio back end's own form of it (may be null for the null back end).
// A streamed clip (long music) is neither read nor decoded whole: the back end reads `source` as it plays.
struct AudioClipAsset : Resource {
    AudioClipAsset() : Resource(ResourceKind::AudioClip) {}
    float seconds = 0;
    std::vector<uint8_t> bytes;  // the file; left empty for a streamed clip
    std::shared_ptr<void> decoded;
    bool streamed = false;
    std::string source;  // the file on disk, resolved inside the assets root (streamed clips only)
};

// Runtime material: a shader name and named properties. Images draw with none by default.
struct Material {
    std::string shader;  // e.g. "grey", "Sprites/Default"
    std::map<std::string, float> floats;
    std::map<std::string, std::shared_ptr<const SpriteAsset>> textures;
};

struct MaterialAsset : Resource {
    MaterialAsset() : Resource(ResourceKind::Material) {}
    std::shared_ptr<Material> material;  // shared: setting it on an image shares the material
};

// Skeletal-animation data, kept opaque.
struct SkeletonAsset : Resource {
    SkeletonAsset() : Resource(ResourceKind::Skeleton) {}
    std::shared_ptr<const nlohmann::json> data;
};

}  // namespace engine
