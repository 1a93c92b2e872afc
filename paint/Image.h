// The paint program's document: 32-bit pixels, text attributes, listeners, a ring of undo records and the
// stroke machinery every painting tool goes through (coverage mask, dirty rectangle, pre-stroke rows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace paint {

// Bits 0-7 red, 8-15 green, 16-23 blue, 24-31 transparency (0 opaque, 255 fully transparent).
using Pixel = uint32_t;

// The most pixels one image may hold (1 GiB of pixels); readers refuse larger pictures.
constexpr int64_t kMaxImagePixels = int64_t(1) << 28;

class CallbackList {
public:
    using Function = void (*)(void* data, void* sender);
    void add(Function fn, void* data);
    void remove(Function fn, void* data);
    void notify(void* sender);
    int count() const {
        int n = 0;
        for (auto& e : entries_) n += e.first != nullptr;
        return n;
    }

private:
    std::vector<std::pair<Function, void*>> entries_;
    int notifying_ = 0;
};

class Undo;

class Image {
public:
    static constexpr int kUndoSize = 10;

    Image(int width, int height);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A new image, or null when the size is negative, beyond kMaxImagePixels or the memory is not there.
    static Image* try_create(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Pixel* pixel(int x, int y) { return pixels_ + index(x, y); }
    const Pixel* pixel(int x, int y) const { return pixels_ + index(x, y); }
    Pixel* pixels() { return pixels_; }
    const Pixel* pixels() const { return pixels_; }
    uint8_t* coverage(int x, int y) { return mask_ + index(x, y); }
    bool has_mask() const { return mask_ != nullptr; }
    Pixel saved_pixel(int x, int y) const;
    bool row_saved(int y) const { return saved_ && saved_[y] != nullptr; }
    // Row y as it was before the stroke; only for a row_saved row.
    const Pixel* saved_row(int y) const { return saved_[y]; }

    const char* get_attr(const char* key) const;
    const char* attr_or(const char* key, const char* fallback) const;
    void set_attr(const char* key, const char* value);
    int attr_count() const { return static_cast<int>(attrs_.size()); }
    const std::pair<std::string, std::string>& attr_at(int i) const { return attrs_[static_cast<size_t>(i)]; }

    bool modified() const { return modified_; }
    void set_modified(bool flag) { modified_ = flag; }

    // Installs a new buffer (new[]-allocated, or null for a fresh one the caller fills) and returns the old one,
    // which the caller then owns and frees with delete[].
    Pixel* swap_buffer(int width, int height, Pixel* buffer);

    void create_mask();
    void free_mask();
    void touch(int x1, int y1, int x2, int y2);
    // Grows the dirty rectangle and tells the listeners without saving the rows' pre-stroke pixels: for a tool
    // that writes its own undo record as it paints.
    void touch_unsaved(int x1, int y1, int x2, int y2);
    bool any_row_saved() const;
    void stamp(int x, int y, const uint8_t* mask, int size);
    void commit();
    void revert();
    void dirty_rect(int& x1, int& y1, int& x2, int& y2) const {
        x1 = dx1_;
        y1 = dy1_;
        x2 = dx2_;
        y2 = dy2_;
    }
    void reset_dirty();

    void set_press_point(int x, int y) {
        press_x_ = x;
        press_y_ = y;
    }
    int press_x() const { return press_x_; }
    int press_y() const { return press_y_; }

    void push_undo(Undo* record);
    void undo();
    int undo_index() const { return undo_index_; }
    Undo* undo_slot(int i) const { return undo_[i]; }

    CallbackList& destroyed_listeners() { return destroyed_; }
    CallbackList& changed_listeners() { return changed_; }

private:
    Image() = default;
    size_t index(int x, int y) const {
        return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width_);
    }
    size_t pixel_count() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
    // Clamps the rectangle to the image and adds it to the dirty one; false for an empty image.
    bool grow_dirty(int& x1, int& y1, int& x2, int& y2);
    bool allocate_stroke_state();
    void free_stroke_state();

    CallbackList destroyed_;
    CallbackList changed_;
    Pixel* pixels_ = nullptr;
    bool modified_ = true;
    std::vector<std::pair<std::string, std::string>> attrs_;
    int width_ = 0;
    int height_ = 0;
    int undo_index_ = 0;
    Undo* undo_[kUndoSize] = {};
    int dx1_ = 0, dx2_ = 0, dy1_ = 0, dy2_ = 0;
    int press_x_ = 0, press_y_ = 0;
    uint8_t* mask_ = nullptr;
    Pixel** saved_ = nullptr;
};

}  // namespace paint
