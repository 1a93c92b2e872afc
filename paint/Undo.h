// Undo records kept in an image's ring: the pixels a stroke changed, a whole old buffer, or an inverse action.
#pragma once

#include "paint/Image.h"

#include <cstdint>
#include <vector>

namespace paint {

class Undo {
public:
    virtual ~Undo() = default;
    virtual void apply(Image* image) = 0;
    long size = 0;  // an estimate of the record's memory in bytes
};

class ImageUndo : public Undo {
public:
    // Takes the new[]-allocated buffer.
    ImageUndo(int width, int height, Pixel* pixels);
    ~ImageUndo() override;
    void apply(Image* image) override;

private:
    int width_, height_;
    Pixel* pixels_;
};

// One run of changed pixels of a row: the columns start .. start + length - 1.
// Kept 32-bit so that rows wider than 65535 pixels still undo.
struct UndoRun {
    uint32_t start;
    uint32_t length;
};

class ShadowUndo : public Undo {
public:
    // Built from the stroke in progress, before Image::commit.
    explicit ShadowUndo(Image* image);
    // Built from the stroke in progress when it changed every covered pixel of the dirty rectangle and each was
    // of colour before (a fill of one colour painted straight in, without pre-stroke rows).
    ShadowUndo(Image* image, Pixel before);
    void apply(Image* image) override;
    // The runs of row y, newest (rightmost) first.
    const std::vector<UndoRun>& runs(int y) const { return rows_[static_cast<size_t>(y)].runs; }

private:
    // A row's runs and their pre-stroke pixels, one after another in the order of the runs: a fill of a maze
    // changes thousands of runs a row, so they share one buffer.
    // A row whose runs all were of one colour keeps that colour in place of the pixels.
    struct Row {
        std::vector<UndoRun> runs;
        std::vector<Pixel> pixels;
        bool one_colour = false;
        Pixel colour = 0;
    };
    int width_, height_;
    std::vector<Row> rows_;
};

class ActionUndo : public Undo {
public:
    using Operation = void (*)(Image* image, int a, int b);
    ActionUndo(Operation operation, int a, int b) : operation_(operation), a_(a), b_(b) {}
    void apply(Image* image) override { operation_(image, a_, b_); }

private:
    Operation operation_;
    int a_, b_;
};

}  // namespace paint
