// A stroke's two choices: the Pen writes coverage into the image's mask, the Paint blends every covered pixel
// of the dirty rectangle from its pre-stroke value.
#pragma once

#include "paint/Image.h"

#include <cstdint>
#include <vector>

namespace paint {

// Coverage c of colour over base, per channel (transparency included): 255 gives the colour, 0 the base.
Pixel blend(int c, Pixel colour, Pixel base);

class Pen {
public:
    enum Shape { kCircle = 0, kSquare = 1, kDiagonal = 2, kCross = 3 };

    Pen() { make_mask(); }
    Image* image = nullptr;

    void set_size(int size);
    void set_pressure(int pressure);
    void set_falloff(int falloff);
    void set_shape(int shape);
    int size() const { return size_; }
    int pressure() const { return pressure_; }
    int falloff() const { return falloff_; }
    int shape() const { return shape_; }
    const std::vector<uint8_t>& mask() const { return mask_; }

    void make_mask();
    void stamp(int x, int y);

private:
    int size_ = 1;
    int pressure_ = 255;
    int falloff_ = 0;
    int shape_ = kCircle;
    std::vector<uint8_t> mask_;
};

// The callbacks the tools hand to the raster routines; data is the Pen.
void pen_plot(int x, int y, void* pen);
void pen_span(int x_left, int x_right, int y, void* pen);

class Paint {
public:
    Image* image = nullptr;
    virtual void apply() = 0;
    virtual void pick(int, int) {}
    virtual void pick2(int, int) {}
    virtual ~Paint() = default;
};

// Final: the fill tool paints a plain colour straight in, in place of the paint's own pass.
class ColorPaint final : public Paint {
public:
    explicit ColorPaint(Pixel c = 0) : colour(c) {}
    Pixel colour;
    void apply() override;
    void pick(int x, int y) override;
};

class GradientPaint : public Paint {
public:
    GradientPaint(Pixel c1 = 0, Pixel c2 = 0x00FFFFFF, int dir = 0) : colour1(c1), colour2(c2), direction(dir) {}
    Pixel colour1, colour2;
    int direction;
    Pixel colour(int i) const { return i ? colour2 : colour1; }
    void apply() override;
};

// The clone brush: repeats the source image (or the painted image itself) across the stroke.
class CopyPaint : public Paint {
public:
    CopyPaint() = default;
    ~CopyPaint() override;
    int mark_x = 30, mark_y = 30;
    Image* source() const { return source_; }
    void set_source(Image* source);
    void apply() override;
    void pick(int x, int y) override;

private:
    static void source_destroyed(void* self, void* image);
    Image* source_ = nullptr;
};

// Replaces exactly one colour by another where covered.
class ConvertPaint : public Paint {
public:
    ConvertPaint(Pixel f = 0, Pixel t = 0) : from(f), to(t) {}
    Pixel from, to;
    void apply() override;
    void pick(int x, int y) override;
    void pick2(int x, int y) override;
};

// Two colours mixed by a fixed noise pattern.
class MultiPaint : public Paint {
public:
    MultiPaint(Pixel c1 = 0, Pixel c2 = 0x00FFFFFF);
    Pixel colour1, colour2;
    uint8_t tab1[256], tab2[256];
    Pixel colour(int i) const { return i ? colour2 : colour1; }
    void apply() override;
    void pick(int x, int y) override;
    void pick2(int x, int y) override;
};

}  // namespace paint
