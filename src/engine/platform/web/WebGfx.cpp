/*
 * Draws on the page's 2D canvas for WebRenderer. gfx_init sets up Module.gfx and has to come
 * first, and the drawing calls need gfx_ready to have returned 1. Drawing goes to gfx.target,
 * which gfx_begin switches to the page or to an offscreen image and gfx_end sets back to the page,
 * so an image can be drawn in the middle of a page frame. Each draw call sets its own transform
 * and alpha; the fill colour comes from gfx_fill_style and stays until changed.
 */
#include "engine/platform/web/WebGfx.hpp"

#include <emscripten.h>

// The page side: images live in Module.gfx.images by id; id 0 is the page's canvas.
// clang-format off
EM_JS(void, gfx_init, (const char* selector, const char* family), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const ctx = canvas ? canvas.getContext("2d", {alpha: false}) : null;
    Module.gfx = {canvas: canvas, ctx: ctx, family: UTF8ToString(family), images: new Map(), layouts: new Map(),
                  target: ctx, fill: ""};
});
EM_JS(int, gfx_ready, (), { return Module.gfx && Module.gfx.ctx ? 1 : 0; });
EM_JS(int, gfx_width, (), { return Module.gfx.canvas.width; });
EM_JS(int, gfx_height, (), { return Module.gfx.canvas.height; });
// lastFill remembers, on each context, the string last set, so equal colours in a row skip the
// browser's parsing of the style. Comparing with fillStyle itself would not do, as it reads back
// in another form such as #rrggbb.
EM_JS(void, gfx_fill_style, (int r, int g, int b), {
    const s = "rgb(" + r + "," + g + "," + b + ")";
    const t = Module.gfx.target;
    if (t.lastFill !== s) t.fillStyle = t.lastFill = s;
});
// Starting the page paints it black for the bars, fills the letterbox in the given colour, then
// saves the state and clips to it; gfx_end restores that state, so the two have to be paired. An
// image is only cleared to transparent and ignores the colour and rectangle.
EM_JS(void, gfx_begin, (int target, int r, int g, int b, float x, float y, float w, float h), {
    const gfx = Module.gfx;
    const t = target ? gfx.images.get(target).ctx : gfx.ctx;
    gfx.target = t;
    t.setTransform(1, 0, 0, 1, 0, 0);
    t.globalAlpha = 1;
    if (target) {
        t.clearRect(0, 0, t.canvas.width, t.canvas.height);
        return;
    }
    t.fillStyle = "#000";
    t.fillRect(0, 0, t.canvas.width, t.canvas.height);
    t.fillStyle = t.lastFill = "rgb(" + r + "," + g + "," + b + ")";
    t.fillRect(x, y, w, h);
    t.save();
    t.beginPath();
    t.rect(x, y, w, h);
    t.clip();
});
// restore also brings back an older fillStyle while lastFill keeps its value; gfx_begin sets both
// together for the next frame.
EM_JS(void, gfx_end, (int target), {
    const gfx = Module.gfx;
    if (!target) gfx.ctx.restore();
    gfx.target = gfx.ctx;
});
// Makes white pixels with the coverage as alpha, so that gfx_mask_draw can recolour them. Coverage
// is one byte per pixel, row by row: byte i of cover becomes the alpha at 4i + 3.
EM_JS(void, gfx_mask_create, (int id, const unsigned char* cover, int w, int h), {
    const c = document.createElement("canvas");
    c.width = w;
    c.height = h;
    const cx = c.getContext("2d");
    const img = cx.createImageData(w, h);
    const d = img.data;
    for (let i = 0, n = w * h; i < n; ++i) {
        d[4 * i] = 255; d[4 * i + 1] = 255; d[4 * i + 2] = 255; d[4 * i + 3] = HEAPU8[cover + i];
    }
    cx.putImageData(img, 0, 0);
    Module.gfx.images.set(id, {canvas: c, ctx: cx, tints: new Map()});
});
EM_JS(void, gfx_run_create, (int id, int w, int h), {
    const c = document.createElement("canvas");
    c.width = w;
    c.height = h;
    Module.gfx.images.set(id, {canvas: c, ctx: c.getContext("2d"), tints: null});
});
EM_JS(void, gfx_image_drop, (int id), { Module.gfx.images.delete(id); });
// A mask in one colour: made once per colour, as a plain image is the cheapest thing to draw.
EM_JS(void, gfx_mask_draw, (int id, int rgb, float alpha, float a, float b, float c, float d, float e, float f,
                            float w, float h), {
    const gfx = Module.gfx;
    const m = gfx.images.get(id);
    if (!m) return;
    let tinted = m.tints.get(rgb);
    if (!tinted) {
        tinted = document.createElement("canvas");
        tinted.width = m.canvas.width;
        tinted.height = m.canvas.height;
        const tc = tinted.getContext("2d");
        tc.drawImage(m.canvas, 0, 0);
        // source-in keeps the mask's alpha and replaces its colour.
        tc.globalCompositeOperation = "source-in";
        // The added 0x1000000 keeps leading zeros: 0x00ff80 becomes 100ff80, and slice drops the 1
        // to leave 00ff80.
        tc.fillStyle = "#" + (0x1000000 + rgb).toString(16).slice(1);
        tc.fillRect(0, 0, tinted.width, tinted.height);
        if (m.tints.size > 16) m.tints.clear();
        m.tints.set(rgb, tinted);
    }
    const t = gfx.target;
    t.setTransform(a, b, c, d, e, f);
    t.globalAlpha = alpha;
    t.drawImage(tinted, 0, 0, w, h);
});
EM_JS(void, gfx_image_draw, (int id, float alpha, float a, float b, float c, float d, float e, float f, float w,
                             float h), {
    const gfx = Module.gfx;
    const m = gfx.images.get(id);
    if (!m) return;
    const t = gfx.target;
    t.setTransform(a, b, c, d, e, f);
    t.globalAlpha = alpha;
    t.drawImage(m.canvas, 0, 0, w, h);
});
EM_JS(void, gfx_rect, (float alpha, float a, float b, float c, float d, float e, float f, float w, float h), {
    const t = Module.gfx.target;
    t.setTransform(a, b, c, d, e, f);
    t.globalAlpha = alpha;
    t.fillRect(0, 0, w, h);
});
// Text at the origin of the transform, `size` units high; lines centred on it vertically, aligned -1/0/1.
EM_JS(void, gfx_text, (const char* text, float size, int bold, int align, float wrap, float alpha, float a,
                       float b, float c, float d, float e, float f), {
    const gfx = Module.gfx;
    const t = gfx.target;
    const s = UTF8ToString(text);
    const font = (bold ? "bold " : "") + size + "px " + gfx.family;
    if (t.font !== font) t.font = font;
    const key = font + "|" + wrap + "|" + s;
    let lines = gfx.layouts.get(key);
    if (!lines) {
        // Lines are measured in the item's own units, as measureText ignores the transform, so a
        // layout holds at any scale and the key needs only font, wrap width and text.
        lines = [];
        for (const para of s.split("\n")) {
            if (!(wrap > 0) || t.measureText(para).width <= wrap) { lines.push(para); continue; }
            let line = "";
            for (const word of para.split(" ")) {
                const next = line ? line + " " + word : word;
                // The test on line lets a single word wider than wrap stand on a line of its own,
                // with no empty line before it.
                if (line && t.measureText(next).width > wrap) { lines.push(line); line = word; } else line = next;
            }
            lines.push(line);
        }
        if (gfx.layouts.size > 512) gfx.layouts.clear();
        gfx.layouts.set(key, lines);
    }
    t.setTransform(a, b, c, d, e, f);
    t.globalAlpha = alpha;
    t.textAlign = align < 0 ? "left" : align > 0 ? "right" : "center";
    t.textBaseline = "middle";
    const step = size * 1.17;
    let y = -step * (lines.length - 1) / 2;
    for (const line of lines) { t.fillText(line, 0, y); y += step; }
});
EM_JS(float, gfx_text_width, (const char* text, float size, int bold), {
    const gfx = Module.gfx;
    const t = gfx.target;
    const font = (bold ? "bold " : "") + size + "px " + gfx.family;
    if (t.font !== font) t.font = font;
    return t.measureText(UTF8ToString(text)).width;
});
// Quads of a line in pixels: four points (eight floats) each.
EM_JS(void, gfx_quads, (const float* q, int count, float alpha), {
    const t = Module.gfx.target;
    t.setTransform(1, 0, 0, 1, 0, 0);
    t.globalAlpha = alpha;
    t.beginPath();
    for (let i = 0; i < count; ++i) {
        // The points come in the order a1, a2, b1, b2, so the outline visits the fourth before the
        // third; in the given order it would cross itself. The quads share one path and one fill,
        // so at partial alpha an overlap of quads wound alike is not painted twice.
        const p = (q >> 2) + 8 * i;
        t.moveTo(HEAPF32[p], HEAPF32[p + 1]);
        t.lineTo(HEAPF32[p + 2], HEAPF32[p + 3]);
        t.lineTo(HEAPF32[p + 6], HEAPF32[p + 7]);
        t.lineTo(HEAPF32[p + 4], HEAPF32[p + 5]);
        t.closePath();
    }
    t.fill("nonzero");
});
// The entry is registered before the image is decoded, so gfx_sprite_draw can tell waiting (canvas
// still null) from failed.
EM_JS(void, gfx_sprite_create, (int id, const unsigned char* bytes, int size), {
    const gfx = Module.gfx;
    const entry = {canvas: null, ctx: null, tints: null, failed: false};
    gfx.images.set(id, entry);
    const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: "image/png"});
    createImageBitmap(blob).then(bmp => { entry.canvas = bmp; }, () => {
        entry.failed = true;
        console.warn("Cannot decode a sprite image");
    });
});
// 1 drawn, 0 not decoded yet, -1 undecodable.
EM_JS(int, gfx_sprite_draw, (int id, int grey, float alpha, float a, float b, float c, float d, float e, float f,
                             float w, float h), {
    const gfx = Module.gfx;
    const m = gfx.images.get(id);
    if (!m || m.failed) return -1;
    if (!m.canvas) return 0;
    const t = gfx.target;
    t.setTransform(a, b, c, d, e, f);
    t.globalAlpha = alpha;
    if (grey) t.filter = "grayscale(1)";
    t.drawImage(m.canvas, 0, 0, w, h);
    if (grey) t.filter = "none";
    return 1;
});
// clang-format on
