#pragma once
// The page side of the web renderer: drawing calls into the canvas's 2D context, defined in WebGfx.cpp.
// Images (shape masks, sprites, static runs) live in the page by id; target 0 is the page's canvas.

extern "C" {
void gfx_init(const char* selector, const char* family);
int gfx_ready();
int gfx_width();
int gfx_height();
void gfx_fill_style(int r, int g, int b);
void gfx_begin(int target, int r, int g, int b, float x, float y, float w, float h);
void gfx_end(int target);
void gfx_mask_create(int id, const unsigned char* cover, int w, int h);
void gfx_run_create(int id, int w, int h);
void gfx_image_drop(int id);
void gfx_mask_draw(int id, int rgb, float alpha, float a, float b, float c, float d, float e, float f, float w,
                   float h);
void gfx_image_draw(int id, float alpha, float a, float b, float c, float d, float e, float f, float w, float h);
void gfx_rect(float alpha, float a, float b, float c, float d, float e, float f, float w, float h);
void gfx_text(const char* text, float size, int bold, int align, float wrap, float alpha, float a, float b, float c,
              float d, float e, float f);
float gfx_text_width(const char* text, float size, int bold);
void gfx_quads(const float* q, int count, float alpha);
void gfx_sprite_create(int id, const unsigned char* bytes, int size);
int gfx_sprite_draw(int id, int grey, float alpha, float a, float b, float c, float d, float e, float f, float w,
                    float h);
}
