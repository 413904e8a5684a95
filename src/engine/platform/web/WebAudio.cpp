/*
 * Plays the engine's sounds through the browser: the EM_JS functions run on the page and keep
 * their state in Module.audio, and the WebAudio methods call them with integer ids. Open has to
 * succeed first, since it creates Module.audio, which the source functions use without a check.
 * Decode hands a clip's bytes to the page and stores the buffer id in the clip; Play and
 * PlayOneShot start that buffer on a source. A source has one main voice, which can be paused and
 * resumed, and a set of one-shots that play over it.
 */
#include "engine/platform/web/WebAudio.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include <emscripten.h>

#include "engine/base/Log.hpp"

// clang-format off
EM_JS(int, audio_open, (), {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    let ctx;
    try { ctx = new Ctx(); } catch (e) { return 0; }
    const a = {ctx: ctx, buffers: new Map(), sources: new Map(), nextClip: 1};
    Module.audio = a;
    const wake = () => { if (ctx.state === "suspended") ctx.resume().catch(() => {}); };
    for (const type of ["pointerdown", "touchend", "keydown", "mousedown"])
        window.addEventListener(type, wake, {capture: true});
    // A hidden page goes quiet and picks up where it was when it comes back.
    document.addEventListener("visibilitychange", () => {
        if (document.hidden) ctx.suspend().catch(() => {}); else wake();
    });
    return 1;
});
// Returns an id at once, while the browser decodes in the background. Until then entry.buffer is
// null and audio_start queues its start function in entry.waiting, which done runs in order; after
// a failure the clip stays silent. The bytes are copied because decodeAudioData takes over the
// ArrayBuffer it is given.
EM_JS(int, audio_decode, (const unsigned char* bytes, int size), {
    const a = Module.audio;
    const id = a.nextClip++;
    const entry = {buffer: null, waiting: []};
    a.buffers.set(id, entry);
    const copy = HEAPU8.slice(bytes, bytes + size).buffer;
    const done = buffer => {
        entry.buffer = buffer;
        for (const start of entry.waiting) start();
        entry.waiting = [];
    };
    const failed = () => { entry.waiting = []; console.warn("Cannot decode a sound"); };
    try {
        const p = a.ctx.decodeAudioData(copy, done, failed);
        if (p && p.catch) p.catch(failed);
    } catch (e) { failed(); }
    return id;
});
EM_JS(void, audio_free, (int clip), { if (Module.audio) Module.audio.buffers.delete(clip); });
EM_JS(void, audio_source, (int id), {
    const a = Module.audio;
    const gain = a.ctx.createGain();
    gain.connect(a.ctx.destination);
    a.sources.set(id, {gain: gain, main: null, shots: new Set(), paused: null});
});
// onended is cleared before stop, because a stopped node still sends its ended event, some time
// after this function has reset the source.
EM_JS(void, audio_stop, (int id), {
    const s = Module.audio.sources.get(id);
    if (!s) return;
    const halt = n => { try { n.onended = null; n.stop(); } catch (e) {} n.disconnect(); };
    if (s.main) halt(s.main.node);
    for (const n of s.shots) halt(n);
    s.main = null;
    s.shots.clear();
    s.paused = null;
});
EM_JS(void, audio_destroy, (int id), {
    const s = Module.audio.sources.get(id);
    if (s) s.gain.disconnect();
    Module.audio.sources.delete(id);
});
// Starts `clip` on the source's main voice at `offset` seconds (or as a one-shot at its own volume).
EM_JS(void, audio_start, (int id, int clip, int loop, float volume, int oneShot, float offset), {
    const a = Module.audio;
    const s = a.sources.get(id);
    const c = a.buffers.get(clip);
    if (!s || !c) return;
    const token = {};
    if (!oneShot) {
        // The main voice is claimed before a node exists, so that a start still waiting for its
        // decode can tell by the token whether it is the latest one.
        s.main = {token: token, node: null, clip: clip, loop: !!loop, started: 0, offset: offset};
        s.paused = null;
    }
    const start = () => {
        if (!a.sources.has(id) || (!oneShot && (!s.main || s.main.token !== token))) return;
        if (!loop && offset >= c.buffer.duration) {
            // A resumed clip whose offset lies at or past its end has nothing left to play, so the
            // voice is given up; a loop goes on, its offset wrapped into the clip below.
            if (!oneShot) s.main = null;
            return;
        }
        const node = a.ctx.createBufferSource();
        node.buffer = c.buffer;
        node.loop = !!loop;
        if (oneShot) {
            // A one-shot's own gain feeds the source's gain, so the two multiply: 0.5 on a source
            // at 0.8 sounds at 0.4.
            const g = a.ctx.createGain();
            g.gain.value = volume;
            node.connect(g);
            g.connect(s.gain);
            s.shots.add(node);
            node.onended = () => { s.shots.delete(node); g.disconnect(); };
        } else {
            node.connect(s.gain);
            // The main voice has no gain of its own: its volume is the source's, and so scales the
            // one-shots as well.
            s.gain.gain.value = volume;
            s.main.node = node;
            // Dated back by the offset, so that audio_pause gets the position from currentTime -
            // started: resumed at 3 s when the clock reads 10, started is 7, and a pause at 12
            // gives 5. A loop of 2 s then resumes at 5 % 2 = 1. The clock stands still while the
            // context is suspended.
            s.main.started = a.ctx.currentTime - offset;
            node.onended = () => { if (s.main && s.main.node === node) s.main = null; };
        }
        node.start(0, offset % Math.max(c.buffer.duration, 1e-3));
    };
    if (c.buffer) start(); else c.waiting.push(start);
});
EM_JS(void, audio_pause, (int id), {
    const a = Module.audio;
    const s = a.sources.get(id);
    if (!s || !s.main || !s.main.node) return;
    const m = s.main;
    const elapsed = a.ctx.currentTime - m.started;
    try { m.node.onended = null; m.node.stop(); } catch (e) {}
    m.node.disconnect();
    s.paused = {clip: m.clip, loop: m.loop, offset: elapsed};
    s.main = null;
});
EM_JS(int, audio_paused_clip, (int id), {
    const s = Module.audio.sources.get(id);
    return s && s.paused ? s.paused.clip : 0;
});
EM_JS(int, audio_paused_loop, (int id), {
    const s = Module.audio.sources.get(id);
    return s && s.paused && s.paused.loop ? 1 : 0;
});
EM_JS(float, audio_paused_offset, (int id), {
    const s = Module.audio.sources.get(id);
    return s && s.paused ? s.paused.offset : 0;
});
EM_JS(float, audio_volume, (int id), {
    const s = Module.audio.sources.get(id);
    return s ? s.gain.gain.value : 1;
});
EM_JS(void, audio_set_volume, (int id, float v), {
    const s = Module.audio.sources.get(id);
    if (s) s.gain.gain.value = v;
});
EM_JS(void, audio_set_loop, (int id, int loop), {
    const s = Module.audio.sources.get(id);
    if (!s || !s.main) return;
    s.main.loop = !!loop;
    if (s.main.node) s.main.node.loop = !!loop;
});
// clang-format on

namespace engine {
namespace {

int ClipId(const std::shared_ptr<const AudioClipAsset>& clip) {
    if (!clip || !clip->decoded) return 0;
    return *static_cast<const int*>(clip->decoded.get());
}

}  // namespace

std::unique_ptr<WebAudio> WebAudio::Open() {
    if (!audio_open()) {
        Log::Warning("This browser has no Web Audio: the game runs silent");
        return nullptr;
    }
    return std::unique_ptr<WebAudio>(new WebAudio());
}

bool WebAudio::Decode(AudioClipAsset& clip) {
    // The page's files lie in memory already: a streamed clip is decoded whole like any other.
    if (clip.streamed) {
        std::ifstream in(clip.source, std::ios::binary);
        clip.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The header is checked and the length read here; the page decodes the samples later (every browser
    // decodes MP3).
    if (!NullAudio::ReadWaveLength(clip) && !NullAudio::ReadMp3Length(clip)) {
        Log::Warning("Cannot decode sound " + (clip.file.empty() ? clip.path : clip.file) + ": not a WAV or MP3 file");
        return false;
    }
    const auto& b = clip.bytes;
    const int id = audio_decode(b.data(), static_cast<int>(b.size()));
    std::vector<uint8_t>().swap(clip.bytes);  // the page has its own copy
    // The id is owned by a shared pointer whose deleter drops the page's buffer, so the buffer
    // stays registered until the last owner of clip.decoded lets go.
    clip.decoded = std::shared_ptr<int>(new int(id), [](int* p) {
        audio_free(*p);
        delete p;
    });
    return true;
}

int WebAudio::CreateSource() {
    const int id = nextSource_++;
    audio_source(id);
    return id;
}

void WebAudio::DestroySource(int source) {
    audio_stop(source);
    audio_destroy(source);
}

void WebAudio::Play(int source, std::shared_ptr<const AudioClipAsset> clip, bool loop, float volume) {
    const int id = ClipId(clip);
    // A clip that was never decoded returns before audio_stop, so it leaves what is playing alone.
    if (!id) return;
    audio_stop(source);
    audio_start(source, id, loop, std::clamp(volume, 0.f, 1.f), 0, 0);
}

void WebAudio::PlayOneShot(int source, std::shared_ptr<const AudioClipAsset> clip, float volume) {
    const int id = ClipId(clip);
    if (id) audio_start(source, id, 0, std::clamp(volume, 0.f, 1.f), 1, 0);
}

void WebAudio::Stop(int source) {
    audio_stop(source);
}

// Pausing holds the main voice where it is; short one-shots are simply let finish.
void WebAudio::Pause(int source) {
    audio_pause(source);
}

// The paused clip, loop flag, offset and the source's present volume are read before audio_start
// runs, which clears the paused state; a second Resume therefore finds clip 0 and does nothing.
void WebAudio::Resume(int source) {
    const int clip = audio_paused_clip(source);
    if (!clip) return;
    audio_start(source, clip, audio_paused_loop(source), audio_volume(source), 0, audio_paused_offset(source));
}

void WebAudio::SetVolume(int source, float volume) {
    audio_set_volume(source, std::clamp(volume, 0.f, 1.f));
}

void WebAudio::SetLoop(int source, bool loop) {
    audio_set_loop(source, loop);
}

}  // namespace engine
