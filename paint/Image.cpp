/*
 * Keeps a picture in memory and carries brush strokes through to their end. Once create_mask has
 * set up the stroke state, touch copies a row to saved_ before a tool changes it, and stamp
 * gathers coverage in mask_. The stroke ends in commit, which drops the copies, or in revert,
 * which writes them back first. pixels_, mask_ and saved_ are sized by width_ and height_, so
 * these may only change together. Undo records wait in a ring that undo walks backwards.
 */
#include "paint/Image.h"

#include "paint/Undo.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace paint {

void CallbackList::add(Function fn, void* data) { entries_.emplace_back(fn, data); }

void CallbackList::remove(Function fn, void* data) {
    auto equal = [&](const std::pair<Function, void*>& e) { return e.first == fn && e.second == data; };
    if (notifying_ == 0) {
        std::erase_if(entries_, equal);
        return;
    }
    // While telling the listeners, a removed one is only marked, so that it is not called after its removal.
    for (auto& e : entries_)
        if (equal(e)) e.first = nullptr;
}

// Listeners may add, remove or notify from inside their call. Entries are reached by index because
// an add can move the vector's storage, and erasing waits for the outermost notify, as it would
// shift entries under a loop still running.
void CallbackList::notify(void* sender) {
    ++notifying_;
    const size_t count = entries_.size();  // listeners added meanwhile hear from the next change on
    for (size_t i = 0; i < count; ++i)
        if (entries_[i].first) entries_[i].first(entries_[i].second, sender);
    if (--notifying_ == 0) std::erase_if(entries_, [](const std::pair<Function, void*>& e) { return !e.first; });
}

Image::Image(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_ = new Pixel[std::max<size_t>(pixel_count(), 1)];
    std::fill(pixels_, pixels_ + pixel_count(), Pixel(0x00FFFFFF));
    attrs_.emplace_back("Name", "New Image");
    reset_dirty();
}

Image* Image::try_create(int width, int height) {
    // The product is taken in 64 bits, since 100000 x 100000 overflows an int. 16384 x 16384 is
    // exactly 2^28 and passes, one more row is refused; a zero side passes.
    if (width < 0 || height < 0 || int64_t(width) * int64_t(height) > kMaxImagePixels) return nullptr;
    Image* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    image->width_ = width;
    image->height_ = height;
    image->pixels_ = new (std::nothrow) Pixel[std::max<size_t>(image->pixel_count(), 1)];
    if (!image->pixels_) {
        delete image;
        return nullptr;
    }
    std::fill(image->pixels_, image->pixels_ + image->pixel_count(), Pixel(0x00FFFFFF));
    image->attrs_.emplace_back("Name", "New Image");
    image->reset_dirty();
    return image;
}

Image::~Image() {
    destroyed_.notify(this);
    free_stroke_state();
    for (Undo*& u : undo_) {
        delete u;
        u = nullptr;
    }
    delete[] pixels_;
}

Pixel Image::saved_pixel(int x, int y) const {
    if (saved_ && saved_[y]) return saved_[y][x];
    return pixels_[index(x, y)];
}

// Binary search, which works because set_attr keeps attrs_ in strcmp order. The result points into
// the stored string, so a later set_attr may invalidate it.
const char* Image::get_attr(const char* key) const {
    size_t low = 0, high = attrs_.size();
    while (low < high) {
        size_t mid = (low + high) / 2;
        int c = std::strcmp(attrs_[mid].first.c_str(), key);
        if (c == 0) return attrs_[mid].second.c_str();
        if (c < 0) low = mid + 1;
        else high = mid;
    }
    return nullptr;
}

const char* Image::attr_or(const char* key, const char* fallback) const {
    const char* value = get_attr(key);
    return value ? value : fallback;
}

void Image::set_attr(const char* key, const char* value) {
    auto at = std::lower_bound(attrs_.begin(), attrs_.end(), key,
                               [](const std::pair<std::string, std::string>& a, const char* k) {
                                   return std::strcmp(a.first.c_str(), k) < 0;
                               });
    if (at != attrs_.end() && at->first == key) at->second = value;
    else attrs_.insert(at, {key, value});
}

Pixel* Image::swap_buffer(int width, int height, Pixel* buffer) {
    bool had_mask = mask_ != nullptr;
    // Must come before the new size: commit and free_stroke_state walk saved_ by height_, which
    // has to be the height it was allocated for.
    if (had_mask) free_mask();
    Pixel* old = pixels_;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    if (!buffer) buffer = new Pixel[std::max<size_t>(pixel_count(), 1)];
    pixels_ = buffer;
    // The old rectangle may lie outside the new size.
    reset_dirty();
    if (had_mask) create_mask();
    return old;
}

bool Image::allocate_stroke_state() {
    mask_ = new uint8_t[pixel_count() + 1]();
    saved_ = new Pixel*[static_cast<size_t>(height_) + 1]();
    return true;
}

void Image::free_stroke_state() {
    if (saved_) {
        for (int y = 0; y <= height_; ++y) delete[] saved_[y];
    }
    delete[] saved_;
    delete[] mask_;
    saved_ = nullptr;
    mask_ = nullptr;
}

void Image::create_mask() {
    if (mask_) return;
    allocate_stroke_state();
}

void Image::free_mask() {
    if (!mask_) return;
    commit();
    free_stroke_state();
}

bool Image::grow_dirty(int& x1, int& y1, int& x2, int& y2) {
    if (width_ <= 0 || height_ <= 0) return false;
    // Clamping pulls an outside rectangle to the nearest edge: at width 6, columns 8 to 12 become
    // 5 to 5. The caller's variables change too, and touch relies on that to index saved_.
    x1 = std::max(std::min(x1, width_ - 1), 0);
    x2 = std::max(std::min(x2, width_ - 1), 0);
    y1 = std::max(std::min(y1, height_ - 1), 0);
    y2 = std::max(std::min(y2, height_ - 1), 0);
    dx1_ = std::min(dx1_, x1);
    dy1_ = std::min(dy1_, y1);
    dx2_ = std::max(dx2_, x2);
    dy2_ = std::max(dy2_, y2);
    return true;
}

void Image::touch_unsaved(int x1, int y1, int x2, int y2) {
    grow_dirty(x1, y1, x2, y2);
    changed_.notify(this);
}

bool Image::any_row_saved() const {
    if (!saved_) return false;
    for (int y = 0; y < height_; ++y)
        if (saved_[y]) return true;
    return false;
}

// Call this before writing pixels: a row is copied at its first touch after a commit and later
// touches leave the copy alone, so it holds the pre-stroke pixels. Without stroke state no row is
// saved.
void Image::touch(int x1, int y1, int x2, int y2) {
    if (grow_dirty(x1, y1, x2, y2)) {
        if (saved_) {
            for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
                if (saved_[y]) continue;
                saved_[y] = new Pixel[static_cast<size_t>(width_)];
                std::memcpy(saved_[y], pixel(0, y), sizeof(Pixel) * static_cast<size_t>(width_));
            }
        }
    }
    changed_.notify(this);
}

void Image::stamp(int x, int y, const uint8_t* mask, int size) {
    touch(x - size, y - size, x + size, y + size);
    if (!mask_) return;
    // An odd size centres on the point, an even one leans up and left: at x = 10, size 5 covers 8
    // to 12 and size 4 covers 8 to 11.
    int left = x - size / 2, top = y - size / 2;
    for (int i = 0; i < size; ++i) {
        int py = top + i;
        if (py < 0 || py >= height_) continue;
        for (int j = 0; j < size; ++j) {
            int px = left + j;
            if (px < 0 || px >= width_) continue;
            uint8_t& c = mask_[index(px, py)];
            // The maximum keeps overlapping stamps from adding up: 100 followed by 60 stays 100.
            c = std::max(c, mask[static_cast<size_t>(i) * static_cast<size_t>(size) + static_cast<size_t>(j)]);
        }
    }
}

void Image::commit() {
    if (saved_) {
        for (int y = 0; y <= height_; ++y) {
            delete[] saved_[y];
            saved_[y] = nullptr;
        }
    }
    if (mask_) std::memset(mask_, 0, pixel_count() + 1);
}

void Image::revert() {
    if (saved_) {
        for (int y = 0; y < height_; ++y) {
            if (!saved_[y]) continue;
            // The row already has its copy, so touch does not save the painted pixels over it.
            touch(0, y, width_ - 1, y);
            std::memcpy(pixel(0, y), saved_[y], sizeof(Pixel) * static_cast<size_t>(width_));
            delete[] saved_[y];
            saved_[y] = nullptr;
        }
    }
    commit();
}

// Nothing is dirty while the bounds are inverted; grow_dirty's min and max then take over the
// first rectangle exactly: at width 6, bounds 6 and 0 become 2 and 4 for columns 2 to 4.
void Image::reset_dirty() {
    dx1_ = width_;
    dx2_ = 0;
    dy1_ = height_;
    dy2_ = 0;
}

// Takes ownership of record. undo_index_ is the next slot to write, so an eleventh push in a row
// deletes the first record.
void Image::push_undo(Undo* record) {
    modified_ = true;
    delete undo_[undo_index_];
    undo_[undo_index_] = record;
    undo_index_ = (undo_index_ + 1) % kUndoSize;
}

void Image::undo() {
    // Adding kUndoSize keeps the remainder from going negative: slot 0 steps back to 9. If that
    // slot is empty the index is put back.
    undo_index_ = (undo_index_ + kUndoSize - 1) % kUndoSize;
    Undo* record = undo_[undo_index_];
    if (!record) {
        undo_index_ = (undo_index_ + 1) % kUndoSize;
        return;
    }
    // A stroke still in progress (an ellipse waiting for "Draw") is taken back first, and the rows saved
    // meanwhile are dropped after: kept, they would bring the undone pixels back at the stroke's next preview.
    revert();
    // Empty the slot first: an action record replays an operation that may look at the ring.
    undo_[undo_index_] = nullptr;
    record->apply(this);
    delete record;
    commit();
}

}  // namespace paint
