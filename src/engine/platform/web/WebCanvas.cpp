/*
 * Collects the page's pointer, touch and key events in a queue, hands them to the engine in canvas
 * units, and keeps the canvas's pixel size in step with its size on the page. The constructor
 * installs the listeners and then calls FitToPage, which sets output_ and box_. Listeners push
 * events in canvas pixels; Poll takes them out one at a time and maps them through box_, and
 * ToPage goes the other way. After the page changes size, FitToPage has to run before Poll, or
 * events are mapped through an old box_.
 */
#include "engine/platform/web/WebCanvas.hpp"

#include <cmath>

#include <emscripten.h>

// clang-format off
// Events wait in Module.input as [type, x, y] with x, y in canvas pixels; types as WebInputEvent::Type.
EM_JS(void, canvas_install, (const char* selector), {
    const canvas = document.querySelector(UTF8ToString(selector));
    Module.input = [];
    // Whatever arrives wakes the page's frame loop, which sleeps while nothing moves.
    Module.input.push = function () {
        // Calls the array's own push first, so the event is in the queue before the loop is woken
        // to look for it.
        const n = Array.prototype.push.apply(this, arguments);
        if (Module.wakeLoop) Module.wakeLoop();
        return n;
    };
    if (!canvas) return;
    const push = (type, ev) => {
        const r = canvas.getBoundingClientRect();
        const kx = r.width > 0 ? canvas.width / r.width : 1, ky = r.height > 0 ? canvas.height / r.height : 1;
        Module.input.push([type, (ev.clientX - r.left) * kx, (ev.clientY - r.top) * ky]);
    };
    let active = null;  // the pointer (or touch) that plays; others are ignored while it is down
    if (window.PointerEvent) {
        // Capture keeps the moves and the release coming when the pointer leaves the canvas; if
        // the browser refuses it, the press is still queued.
        canvas.addEventListener("pointerdown", ev => {
            if (active !== null || (ev.pointerType === "mouse" && ev.button !== 0)) return;
            active = ev.pointerId;
            if (canvas.setPointerCapture) try { canvas.setPointerCapture(ev.pointerId); } catch (e) {}
            push(1, ev);
            ev.preventDefault();
        });
        canvas.addEventListener("pointermove", ev => { if (ev.pointerId === active) push(3, ev); });
        const up = ev => {
            if (ev.pointerId !== active) return;
            active = null;
            push(2, ev);
        };
        canvas.addEventListener("pointerup", up);
        // A cancelled pointer is queued as a release, or active would stay set and block every
        // later press.
        canvas.addEventListener("pointercancel", up);
    } else {
        const touch = (type, end) => ev => {
            for (const t of ev.changedTouches) {
                if (type === 1 && active === null) active = t.identifier;
                if (t.identifier !== active) continue;
                push(type, t);
                if (end) active = null;
            }
            ev.preventDefault();
        };
        canvas.addEventListener("touchstart", touch(1, false), {passive: false});
        canvas.addEventListener("touchmove", touch(3, false), {passive: false});
        canvas.addEventListener("touchend", touch(2, true), {passive: false});
        canvas.addEventListener("touchcancel", touch(2, true), {passive: false});
        // -1 marks the mouse as the active pointer. Move and release are listened for on the
        // window, so a drag that leaves the canvas still ends.
        canvas.addEventListener("mousedown", ev => { if (ev.button === 0) { active = -1; push(1, ev); } });
        window.addEventListener("mousemove", ev => { if (active === -1) push(3, ev); });
        window.addEventListener("mouseup", ev => { if (active === -1) { active = null; push(2, ev); } });
    }
    canvas.addEventListener("contextmenu", ev => ev.preventDefault());
    window.addEventListener("keydown", ev => {
        if (ev.key === "Escape" || ev.key === "GoBack" || ev.key === "BrowserBack") {
            Module.input.push([4, 0, 0]);
            ev.preventDefault();
        } else if (ev.key === "F11") {
            // Only a key press may ask for full screen, so it is done here and not in the frame.
            const el = document.documentElement;
            if (document.fullscreenElement) document.exitFullscreen();
            else if (el.requestFullscreen) el.requestFullscreen().catch(() => {});
            ev.preventDefault();
        }
    });
});
// Leaves a matching size alone, as setting width or height clears the canvas even when the value
// is the same. An element 390 CSS pixels wide at a ratio of 3 is capped to 2 and gets 780 pixels;
// a collapsed element still gets 1.
EM_JS(int, canvas_fit, (const char* selector), {
    const canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return 0;
    // Sharper than twice the CSS pixels is not seen on a phone, and costs four times the pixels to fill.
    const dpr = Math.min(2, window.devicePixelRatio || 1);
    const r = canvas.getBoundingClientRect();
    const w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (canvas.width === w && canvas.height === h) return 0;
    canvas.width = w;
    canvas.height = h;
    return 1;
});
EM_JS(int, canvas_width, (const char* selector), {
    const c = document.querySelector(UTF8ToString(selector));
    return c ? c.width : 0;
});
EM_JS(int, canvas_height, (const char* selector), {
    const c = document.querySelector(UTF8ToString(selector));
    return c ? c.height : 0;
});
// Takes the oldest event and returns its type; 0 means the queue is empty, which works because
// queued types start at 1. The address is in bytes and HEAPF32 counts floats, hence xy >> 2.
EM_JS(int, canvas_next, (float* xy), {
    const e = Module.input.shift();
    if (!e) return 0;
    HEAPF32[xy >> 2] = e[1];
    HEAPF32[(xy >> 2) + 1] = e[2];
    return e[0];
});
// Canvas pixels to page CSS pixels.
EM_JS(void, canvas_to_page, (const char* selector, float* xy), {
    const c = document.querySelector(UTF8ToString(selector));
    if (!c) return;
    const r = c.getBoundingClientRect();
    const p = xy >> 2;
    HEAPF32[p] = r.left + window.scrollX + HEAPF32[p] * (c.width > 0 ? r.width / c.width : 1);
    HEAPF32[p + 1] = r.top + window.scrollY + HEAPF32[p + 1] * (c.height > 0 ? r.height / c.height : 1);
});
// clang-format on

namespace engine {

WebCanvas::WebCanvas(std::string selector, Vec2 canvasSize) : selector_(std::move(selector)), canvasSize_(canvasSize) {
    canvas_install(selector_.c_str());
    (void)FitToPage();
}

bool WebCanvas::FitToPage() {
    const bool changed = canvas_fit(selector_.c_str()) != 0;
    // Read back even when nothing changed, because the first fit may find the canvas already the
    // right size and output_ still has to be filled.
    output_ = {static_cast<float>(canvas_width(selector_.c_str())),
               static_cast<float>(canvas_height(selector_.c_str()))};
    box_ = Letterbox::Fit(canvasSize_, output_.x, output_.y);
    return changed;
}

bool WebCanvas::Poll(WebInputEvent& e) {
    float xy[2] = {0, 0};
    const int type = canvas_next(xy);
    if (type == 0) return false;
    // The queued numbers match the enum's order: 1 PointerDown, 2 PointerUp, 3 PointerMove, 4
    // Back. For Back the position is a mapped 0, 0 and has no meaning.
    e.type = static_cast<WebInputEvent::Type>(type);
    e.canvas = box_.ToCanvas({xy[0], xy[1]});
    return true;
}

Vec2 WebCanvas::ToPage(Vec2 canvasPoint) const {
    const Vec2 px = box_.ToPixels(canvasPoint);
    float xy[2] = {px.x, px.y};
    canvas_to_page(selector_.c_str(), xy);
    return {xy[0], xy[1]};
}

}  // namespace engine
