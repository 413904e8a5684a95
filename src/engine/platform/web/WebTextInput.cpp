#include "engine/platform/web/WebTextInput.hpp"

#include <cstdlib>
#include <string>

#include <emscripten.h>

#include "engine/input/TextInput.hpp"

// clang-format off
// Module.textEvents holds [kind, text, cursor]: kind 1 the element's whole text and cursor (in characters), 2 the
// typing finished (Enter, or the element lost the focus: a phone's keyboard closed).
EM_JS(void, text_install, (), {
    if (Module.textField) return;
    const el = document.createElement("input");
    el.type = "text";
    el.autocomplete = "off";
    el.spellcheck = false;
    el.setAttribute("autocapitalize", "words");
    el.setAttribute("aria-label", "Name");
    el.maxLength = 64;
    // Out of sight but focusable; 16 px keeps a phone from zooming the page in.
    el.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;" +
                       "font-size:16px;pointer-events:none;";
    document.body.appendChild(el);
    Module.textField = el;
    Module.textEvents = [];
    // What is typed wakes the page's frame loop, which sleeps while nothing moves.
    Module.textEvents.push = function () {
        const n = Array.prototype.push.apply(this, arguments);
        if (Module.wakeLoop) Module.wakeLoop();
        return n;
    };
    Module.textWanted = false;
    const chars = s => Array.from(s).length;
    el.addEventListener("input", () => {
        const at = el.selectionStart === null ? el.value.length : el.selectionStart;
        Module.textEvents.push([1, el.value, chars(el.value.slice(0, at))]);
    });
    const finish = () => {
        if (!Module.textWanted) return;
        Module.textWanted = false;
        Module.textEvents.push([2, "", 0]);
    };
    // Enter finishes by itself: a page without the focus of its window is told of no blur.
    el.addEventListener("keydown", ev => {
        if (ev.key !== "Enter") return;
        ev.preventDefault();
        finish();
        el.blur();
    });
    el.addEventListener("blur", finish);
    // A phone opens its keyboard only for a focus given during a touch: should the first focus (a frame after the
    // tap) not open it, the next tap does. While typing, a touch on the canvas keeps the focus where it is.
    document.addEventListener("pointerup", () => {
        if (Module.textWanted && document.activeElement !== el) el.focus();
    }, true);
    const keep = ev => { if (Module.textWanted) ev.preventDefault(); };
    const canvas = document.querySelector("#canvas");
    if (canvas) {
        canvas.addEventListener("mousedown", keep);
        canvas.addEventListener("touchstart", keep, {passive: false});
    }
});
EM_JS(void, text_start, (const char* text, int cursor), {
    const el = Module.textField;
    if (!el) return;
    const value = UTF8ToString(text);
    const before = Array.from(value).slice(0, cursor).join("").length;
    Module.textWanted = true;
    if (el.value !== value) el.value = value;
    if (document.activeElement !== el) el.focus({preventScroll: true});
    try { el.setSelectionRange(before, before); } catch (e) {}
});
EM_JS(void, text_stop, (), {
    const el = Module.textField;
    Module.textWanted = false;
    if (el && document.activeElement === el) el.blur();
});
// The next event: its kind (0: none), its text copied into `out` (at most `size` bytes, whole characters) and
// its cursor into `cursor`.
EM_JS(int, text_next, (char* out, int size, int* cursor), {
    const e = Module.textEvents ? Module.textEvents.shift() : undefined;
    if (!e) return 0;
    stringToUTF8(e[1], out, size);
    HEAP32[cursor >> 2] = e[2];
    return e[0];
});
// clang-format on

namespace engine {

WebTextInput::WebTextInput(TextInput& input) : input_(input) {
    text_install();
    input_.SetPlatform([](bool on, const std::string& text, size_t cursor) {
        if (on)
            text_start(text.c_str(), static_cast<int>(cursor));
        else
            text_stop();
    });
}

WebTextInput::~WebTextInput() {
    input_.SetPlatform(nullptr);
}

bool WebTextInput::Pump() {
    bool any = false;
    char text[MaxBytes + 1];
    int cursor = 0;
    for (int kind; (kind = text_next(text, sizeof text, &cursor)) != 0;) {
        any = true;
        if (kind == 1)
            input_.Replace(text, cursor < 0 ? 0 : static_cast<size_t>(cursor));
        else
            input_.Finish();
    }
    return any;
}

}  // namespace engine
