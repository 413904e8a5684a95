/*
 * Finds, reads and decodes resources, at once or in the background. Both ways go through Load,
 * which turns a kind and a path into an outcome: a resource, or an error with a severity that
 * decides whether it is logged. For a background load, LoadAsync queues a request, the worker
 * thread runs Load without holding the queue's lock, and the outcome is posted for Deliver, which
 * completes the request and runs its callbacks. Without a worker, the posted call does the loading
 * too. The destructor joins the worker before it abandons the requests still alive, so completions
 * that run later do nothing.
 */
#include "engine/data/Resources.hpp"

#include <cassert>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/base/Log.hpp"
#include "engine/data/InputFile.hpp"
#include "engine/data/ResourcePath.hpp"
#include "engine/data/Template.hpp"

namespace engine {

const char* ResourceKindName(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Template:
            return "Template";
        case ResourceKind::Sprite:
            return "Sprite";
        case ResourceKind::AudioClip:
            return "AudioClip";
        case ResourceKind::Material:
            return "Material";
        case ResourceKind::Skeleton:
            return "Skeleton";
    }
    return "Resource";
}

// ---- LoadRequest

void LoadRequest::OnCompleted(std::function<void()> fn) {
    if (!fn || abandoned_) return;
    if (done_) {
        fn();
        return;
    }
    callbacks_.push_back(std::move(fn));
}

// The first completion wins and later ones are ignored. The result and error are stored before any
// callback runs, so a callback can read them; the error is kept only when there is no result.
void LoadRequest::Complete(std::shared_ptr<Resource> result, std::string error) {
    if (done_ || abandoned_) return;
    done_ = true;
    result_ = std::move(result);
    error_ = result_ ? std::string() : std::move(error);
    // Whoever is called back may register again; they see a done request and run at once.
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(callbacks_);
    for (auto& fn : callbacks) fn();
}

// ---- decoding

namespace {

// Assets may be replaced by anything (a FIFO, a device, a huge file): read bounded and without blocking.
bool ReadFile(const std::filesystem::path& file, ResourceKind kind, std::vector<uint8_t>& out, std::string& error) {
    InputFile::Result r =
        InputFile::Read(file, kind == ResourceKind::Template ? InputFile::Kind::Template : InputFile::Kind::Asset);
    if (!r.bytes) {
        error = r.why;
        return false;
    }
    out.assign(r.bytes->begin(), r.bytes->end());
    return true;
}

// Big-endian, as PNG stores its numbers: 00 00 01 00 gives 256. Each byte is widened before the
// shift, since a byte of 0x80 or more moved up 24 bits would not fit a signed int.
uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Width and height from the IHDR chunk that must follow the signature.
bool ReadPngSize(const std::vector<uint8_t>& b, int& width, int& height) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes are the signature (8), the chunk length (4), its type at 12, the width at 16
    // and the height at 20. The size test must come first, as the reads after it are unchecked.
    if (b.size() < 24 || std::memcmp(b.data(), signature, 8) != 0 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = Be32(b.data() + 16), h = Be32(b.data() + 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool IsCommentKey(const std::string& key) {
    return !key.empty() && key[0] == '_';
}

// {"shader": "grey", "floats": {"name": number}}; keys starting with "_" are notes.
std::shared_ptr<MaterialAsset> ReadMaterial(const nlohmann::json& j, const std::string& file, std::string& error) {
    if (!j.is_object()) {
        error = file + ": a material must be a JSON object";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "shader") {
            if (!it->is_string()) {
                error = file + ": /shader: expected a text";
                return nullptr;
            }
            material->shader = it->get<std::string>();
        } else if (key == "floats") {
            if (!it->is_object()) {
                error = file + ": /floats: expected an object of numbers";
                return nullptr;
            }
            for (auto f = it->begin(); f != it->end(); ++f) {
                // A value that is not a number becomes NaN, so the one test below refuses it along
                // with infinities and numbers too large for a float, such as 1e39. Notes are not
                // skipped in here: "_note" under "floats" must hold a number as well.
                const double v = f->is_number() ? f->get<double>() : NAN;
                if (!std::isfinite(v) || std::fabs(v) > 3.4e38) {
                    error = file + ": /floats/" + f.key() + ": expected a number";
                    return nullptr;
                }
                material->floats[f.key()] = static_cast<float>(v);
            }
        } else if (!IsCommentKey(key)) {
            error = file + ": unknown key \"" + key + "\" (a material has \"shader\" and \"floats\")";
            return nullptr;
        }
    }
    if (material->shader.empty()) {
        error = file + ": a material needs a \"shader\"";
        return nullptr;
    }
    auto asset = std::make_shared<MaterialAsset>();
    asset->material = std::move(material);
    return asset;
}

}  // namespace

// ---- Resources

Resources::Resources(std::filesystem::path root, bool workerThread, Poster post, Decoder decode)
    : root_(std::move(root)), post_(std::move(post)), decode_(std::move(decode)) {
    // Started in the body, once every member is initialized, because WorkerLoop uses the mutex and
    // the queue right away.
    if (workerThread) worker_ = std::thread([this] { WorkerLoop(); });
}

// Jobs not yet started are dropped, but one being loaded runs to its end and is still posted. The
// flag is set under the mutex so that the worker cannot miss it between testing its condition and
// going to sleep.
Resources::~Resources() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Completions still queued in the engine must find no one to call.
    for (auto& weak : issued_)
        if (auto request = weak.lock()) request->Abandon();
}

const char* Resources::Extension(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Template:
            return ".json";
        case ResourceKind::Sprite:
            return ".png";
        case ResourceKind::AudioClip:
            return ".wav";
        case ResourceKind::Material:
            return ".mat.json";
        case ResourceKind::Skeleton:
            return ".skel.json";
    }
    return "";
}

std::optional<std::filesystem::path> Resources::Find(ResourceKind kind, const std::string& path,
                                                     std::string* why) const {
    if (!ResourcePath::IsWellFormed(path, why)) return std::nullopt;
    // "X.mat" asked as a template would open the material X.mat.json: another kind, so absent.
    if (kind == ResourceKind::Template) {
        auto endsWith = [&](std::string_view s) {
            return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
        };
        if (endsWith(".mat") || endsWith(".skel")) {
            if (why) why->clear();
            return std::nullopt;
        }
    }
    // Load passes a why, so a ".wav" that was refused, say for a link leading outside the assets,
    // ends the search; only an absent one lets ".mp3" be tried.
    auto file = ResourcePath::ResolveInside(root_, path + Extension(kind), why);
    // A clip may come compressed instead (the page's music): the WAV file wins where both lie.
    if (!file && kind == ResourceKind::AudioClip && (!why || why->empty()))
        file = ResourcePath::ResolveInside(root_, path + ".mp3", why);
    return file;
}

std::optional<std::filesystem::path> Resources::Resolve(ResourceKind kind, const std::string& path,
                                                       std::string* why) const {
    return Find(kind, path, why);
}

void Resources::StreamAudio(const std::string& path) {
    // Load may ask IsStreamed on the worker thread while the set grows here, hence the lock. A
    // mark counts only for loads that reach that question afterwards, so it belongs before the
    // clip's load.
    std::lock_guard lock(streamedMutex_);
    streamed_.insert(path);
}

bool Resources::IsStreamed(const std::string& path) const {
    std::lock_guard lock(streamedMutex_);
    return streamed_.count(path) > 0;
}

Resources::Outcome Resources::Load(ResourceKind kind, const std::string& path) const {
    Outcome out;
    std::string why;
    const auto file = Find(kind, path, &why);
    if (!file) {
        // Find leaves why empty when there is simply no such file. A sprite "Icons/a" then
        // reports: no Sprite at "Icons/a" (looked for Icons/a.png).
        out.severity = why.empty() ? Severity::Absent : Severity::Refused;
        out.error = !why.empty() ? why
                                 : std::string("no ") + ResourceKindName(kind) + " at \"" + path + "\" (looked for " +
                                       path + Extension(kind) + ")";
        return out;
    }
    // Messages name the file as it lies in the assets, not where the assets lie on this machine.
    const std::string name =
        path + (kind == ResourceKind::AudioClip && file->extension() == ".mp3" ? ".mp3" : Extension(kind));
    // Set ahead of the work, so that every failure from here on counts as a broken file; success
    // resets it at the end.
    out.severity = Severity::Corrupt;
    // A streamed clip is read by the back end as it plays; reading it here would only hold it in memory.
    const bool streamed = kind == ResourceKind::AudioClip && IsStreamed(path);
    std::vector<uint8_t> bytes;
    std::string readError;
    if (!streamed && !ReadFile(*file, kind, bytes, readError)) {
        out.error = name + ": cannot be read (" + readError + ")";
        return out;
    }
    // Only a view into bytes: a case that parses text must not move bytes away first, as the
    // sprite and audio cases do.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::shared_ptr<Resource> resource;
    switch (kind) {
        case ResourceKind::Template:
            resource = ParseTemplate(text, name, &out.error);
            break;
        case ResourceKind::Sprite: {
            auto sprite = std::make_shared<SpriteAsset>();
            if (!ReadPngSize(bytes, sprite->width, sprite->height)) {
                out.error = name + ": not a PNG image";
                break;
            }
            sprite->bytes = std::move(bytes);
            resource = std::move(sprite);
            break;
        }
        case ResourceKind::AudioClip: {
            auto clip = std::make_shared<AudioClipAsset>();
            // The decoder receives the clip before the common code below fills in these two
            // fields, so they are set early here.
            clip->path = path;
            clip->file = name;
            clip->bytes = std::move(bytes);
            clip->streamed = streamed;
            if (streamed) clip->source = file->string();
            // On the worker thread, as the back end expects; it must not be replaced while loads are pending.
            if (!decode_ || !decode_(*clip)) {
                out.error = name + ": the audio back end cannot decode it";
                break;
            }
            resource = std::move(clip);
            break;
        }
        case ResourceKind::Material: {
            if (auto j = ParseJson(text, name, &out.error)) resource = ReadMaterial(*j, name, out.error);
            break;
        }
        case ResourceKind::Skeleton: {
            if (auto j = ParseJson(text, name, &out.error)) {
                auto skeleton = std::make_shared<SkeletonAsset>();
                skeleton->data = std::make_shared<const nlohmann::json>(std::move(*j));
                resource = std::move(skeleton);
            }
            break;
        }
    }
    if (!resource) return out;
    resource->path = path;
    resource->file = name;
    out.resource = std::move(resource);
    out.error.clear();
    // Report logs nothing for Absent, which makes it the quiet value for a success too.
    out.severity = Severity::Absent;
    return out;
}

void Resources::Report(const Outcome& out) {
    // A missing file is the caller's to judge; a refused path or a broken file is worth a line.
    if (out.severity == Severity::Refused) Log::Warning(out.error);
    if (out.severity == Severity::Corrupt) Log::Error(out.error);
}

std::shared_ptr<Resource> Resources::LoadSync(ResourceKind kind, const std::string& path, std::string* error) {
    Outcome out = Load(kind, path);
    Report(out);
    if (error) *error = out.error;
    return out.resource;
}

void Resources::Deliver(const std::shared_ptr<LoadRequest>& request, Outcome outcome) {
    // Tested before Report, so a load that outlives its Resources neither logs nor calls anyone.
    if (request->abandoned_) return;
    Report(outcome);
    request->Complete(std::move(outcome.resource), std::move(outcome.error));
}

std::shared_ptr<LoadRequest> Resources::LoadAsync(ResourceKind kind, const std::string& path) {
    auto request = std::make_shared<LoadRequest>(kind, path);
    // The request is completed before the caller has it, so a callback registered afterwards runs
    // at once, with a null result.
    if (!post_) {
        Log::Error("cannot load \"" + path + "\" in the background: nothing runs its completion");
        request->Complete(nullptr, "no frame loop to complete the load");
        return request;
    }

    // Expired entries are swept when the list holds 64, 128 and so on. With 60 of 64 expired, 4
    // stay and this request makes 5; with none expired, the next sweep waits for 128.
    if (issued_.size() >= 64 && issued_.size() % 64 == 0)
        std::erase_if(issued_, [](const std::weak_ptr<LoadRequest>& w) { return w.expired(); });
    issued_.push_back(request);

    if (!worker_.joinable()) {
        // No worker: read on the main thread at the start of the next frame.
        post_([this, request] {
            // The flag is tested before Load because this may be gone by then; the destructor has
            // abandoned the request in that case, which the lambda itself keeps alive.
            if (!request->abandoned_) Deliver(request, Load(request->Kind(), request->Path()));
        });
        return request;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({request});
    }
    wake_.notify_one();
    return request;
}

void Resources::WorkerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so WaitForWorker never sees an empty queue and an
        // idle worker while a job is in hand.
        busy_ = true;
        // Unlocked while reading and decoding, so LoadAsync can queue more without waiting for the
        // disk.
        lock.unlock();
        Outcome out = Load(job.request->Kind(), job.request->Path());
        // Posted before busy_ is cleared: once WaitForWorker sees the worker idle, the outcomes
        // have been handed over.
        post_([request = std::move(job.request), out = std::move(out)]() mutable { Deliver(request, std::move(out)); });
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    busy_ = false;
    // The loop can stop with a waiter still asleep, which this wakes to see stop_.
    idle_.notify_all();
}

void Resources::WaitForWorker() {
    if (!worker_.joinable()) return;
    std::unique_lock lock(mutex_);
    // Waits for the loading, not for the requests: their callbacks run only when the posted
    // completions do.
    idle_.wait(lock, [this] { return stop_ || (jobs_.empty() && !busy_); });
}

}  // namespace engine
