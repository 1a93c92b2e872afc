// The thumbnail grid of the Browser: every picture of the shared Directory's current folder as a cell of at
// most 80 x 80 pixels, selection with the mouse (CTRL adds and removes), and the selected paths in order.
// The cells appear at once on a change of folder; their thumbnails are read afterwards, one file per pass
// of the toolkit's idle loop (the visible cells first), so a folder of many or huge pictures never stalls
// the window.
#pragma once

#include "paint/Directory.h"
#include "paint/Image.h"

#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Widget.H>

#include <memory>
#include <string>
#include <vector>

namespace paint {

// The most pixels a picture may have to be read for a thumbnail (64 MiB of 32-bit pixels); larger ones,
// and files that fail, show the placeholder.
constexpr long kMaxThumbnailSource = 4096L * 4096L;
constexpr int kThumbnailSide = 80;

// The size of the thumbnail of a w x h picture: the larger side becomes 80 and the other keeps the
// proportion (at least 1); pictures that fit stay as they are.
void thumbnail_size(int w, int h, int& tw, int& th);

// Reads the picture at path and reduces it to its thumbnail; null, and why in error, when it cannot be read,
// is not a regular file, or is larger than kMaxThumbnailSource pixels (its header is checked before reading).
Image* load_thumbnail(const char* path, std::string* error);

struct PreviewItem {
    enum State { kPending, kLoaded, kFailed };
    std::unique_ptr<Image> image;  // the thumbnail once loaded
    std::string path;
    bool selected = false;
    State state = kPending;
};

class W_Preview : public Fl_Widget {
public:
    static constexpr int kCellWidth = 88;
    static constexpr int kCellHeight = 102;

    W_Preview(int x, int y, int w, int h, const char* label = nullptr);
    ~W_Preview() override;
    void set_directory(Directory* directory) { directory_ = directory; }
    void set_scrollbar(Fl_Scrollbar* scrollbar);
    void set_pattern(const char* pattern) { pattern_ = pattern; }
    void listen_changes(CallbackList* list);
    void reload();
    void clear();
    // From index on, the path of the next selected item (index moves past it); null when there is none.
    const char* next_selected(int& index) const;

    int count() const { return static_cast<int>(items_.size()); }
    const PreviewItem& item(int i) const { return items_[static_cast<size_t>(i)]; }
    // Items whose thumbnail is still to be read.
    int pending() const { return pending_; }
    // Reads the next thumbnail (a visible one first); false when none is left.
    bool load_next();

    void draw() override;
    int handle(int event) override;

private:
    static void changed(void* self, void* sender);
    static void scrolled(Fl_Widget*, void* self);
    static void idle_load(void* self);
    void start_loading();
    void stop_loading();
    int columns() const;
    int visible_rows() const;
    int first_row() const;
    int index_at(int ex, int ey) const;
    void select_range(int from, int to, bool toggle);
    void draw_cell(const PreviewItem& item, int cx, int cy);

    Fl_Scrollbar* scrollbar_ = nullptr;
    int anchor_ = 0, current_ = 0;
    std::vector<PreviewItem> items_;
    int pending_ = 0;
    bool loading_ = false;
    CallbackList* changes_ = nullptr;
    Directory* directory_ = nullptr;
    std::string pattern_ = "*";
};

}  // namespace paint
