#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/Resource.hpp"
#include "engine/time/Coroutine.hpp"

namespace engine {

// One asynchronous load. Shared between the loader and whoever waits; read on the main thread only.
class LoadRequest {
public:
    LoadRequest(ResourceKind kind, std::string path) : kind_(kind), path_(std::move(path)) {}

    ResourceKind Kind() const { return kind_; }
    const std::string& Path() const { return path_; }
    bool IsDone() const { return done_; }
    std::shared_ptr<Resource> Result() const { return result_; }  // null: absent
    const std::string& Error() const { return error_; }           // why it is absent; empty when loaded
    // Calls fn once, on the main thread, when the request is done; at once when it already is.
    void OnCompleted(std::function<void()> fn);

    // Ends the request and notifies (main thread). The loader calls it; so may test doubles.
    void Complete(std::shared_ptr<Resource> result, std::string error);

private:
    friend class Resources;
    // The loader is going away: nobody will be notified any more.
    void Abandon() {
        abandoned_ = true;
        callbacks_.clear();
    }

    ResourceKind kind_;
    std::string path_;
    bool done_ = false;
    bool abandoned_ = false;
    std::shared_ptr<Resource> result_;
    std::string error_;
    std::vector<std::function<void()>> callbacks_;
};

// Resources on disk under the assets root, by kind and path ("Audios/click", no extension).
// Files: template .json, sprite .png, audio clip .wav, material .mat.json, skeleton .skel.json.
// Nothing is cached here; the game's resource cache sits on top.
class Resources {
public:
    // workerThread false: asynchronous loads are read on the main thread, still completing in a later frame.
    // Thread-safe hand-over of a completion to the main thread, and the audio back end's decoder
    // (called on the worker thread).
    using Poster = std::function<void(std::function<void()>)>;
    using Decoder = std::function<bool(AudioClipAsset& clip)>;

    // Without a poster, asynchronous loads cannot complete (they are refused); without a decoder, audio clips
    // do not load.
    Resources(std::filesystem::path root, bool workerThread, Poster post, Decoder decode);
    explicit Resources(std::filesystem::path root, bool workerThread = true)
        : Resources(std::move(root), workerThread, {}, {}) {}
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // Reads and decodes on the worker thread (one, first in first out); completes on the main thread
    // at the start of a later frame, never within this call.
    std::shared_ptr<LoadRequest> LoadAsync(ResourceKind kind, const std::string& path);
    // Reads at once (main thread: it may log). Null and *error when absent, refused or unreadable.
    std::shared_ptr<Resource> LoadSync(ResourceKind kind, const std::string& path, std::string* error = nullptr);
    // The file that holds `path` as `kind`; nullopt when the path is refused or holds no such file (`why` then
    // says what is wrong, and stays empty when nothing is there).
    std::optional<std::filesystem::path> Resolve(ResourceKind kind, const std::string& path,
                                                 std::string* why = nullptr) const;
    const std::filesystem::path& Root() const { return root_; }
    // Audio clips at `path` loaded from now on are streamed: the back end plays them from their file instead
    // of keeping them decoded (long music). The game names them; a clip already loaded keeps its form.
    void StreamAudio(const std::string& path);
    bool IsStreamed(const std::string& path) const;

    // Blocks until the worker has read every load asked so far and queued its completion
    // (tools and tests; the completions still arrive with the next frame).
    void WaitForWorker();

    static const char* Extension(ResourceKind kind);

private:
    enum class Severity { Absent, Refused, Corrupt };
    struct Outcome {
        std::shared_ptr<Resource> resource;
        std::string error;
        Severity severity = Severity::Absent;
    };
    struct Job {
        std::shared_ptr<LoadRequest> request;
    };
    // Thread-safe: touches only the file system and the audio back end's decoder.
    Outcome Load(ResourceKind kind, const std::string& path) const;
    std::optional<std::filesystem::path> Find(ResourceKind kind, const std::string& path, std::string* why) const;
    static void Report(const Outcome& out);  // main thread: the log is not thread-safe
    static void Deliver(const std::shared_ptr<LoadRequest>& request, Outcome outcome);
    void WorkerLoop();

    std::filesystem::path root_;
    mutable std::mutex streamedMutex_;  // the worker reads the set while the game may add to it
    std::set<std::string> streamed_;
    Poster post_;
    Decoder decode_;
    std::vector<std::weak_ptr<LoadRequest>> issued_;  // main thread; abandoned at shutdown

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

struct LoadRequestAwaiter {
    std::shared_ptr<LoadRequest> request;
    bool await_ready() const noexcept { return request->IsDone(); }
    void await_suspend(coro::coroutine_handle<> h) const {
        request->OnCompleted([h]() mutable { h.resume(); });
    }
    std::shared_ptr<Resource> await_resume() const { return request->Result(); }
};
// In a task: auto resource = co_await request;  (null when absent; request->Error() says why)
inline LoadRequestAwaiter operator co_await(std::shared_ptr<LoadRequest> request) {
    return {std::move(request)};
}

}  // namespace engine
