/*
 * Fills, draws and selects in a grid of thumbnails. A change notice leads to reload(), which lists
 * the directory, makes pending items and registers an idle callback; each idle pass loads one item
 * until none is pending. Drawing, loading and mouse handling take their columns, rows and scroll
 * position from the same helpers, so a click finds the cell that was drawn there. pending_ must
 * equal the number of items in the pending state, and loading_ must tell whether the idle callback
 * is registered.
 */
#include "paint/Preview.h"

#include "paint/ImageFormat.h"
#include "paint/Transform.h"
#include "toolkit-dos/PictureFile.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <cstring>

namespace paint {

namespace {
constexpr Fl_Color kGap = 39;
constexpr Fl_Color kCellBack = 49;
constexpr int kLabelChars = 10;
constexpr int kLabelSize = 11;
}  // namespace

// 1024x768 gives 80 and 768 * 80 / 1024 = 60. For 400x1 the division gives 0, which is raised to 1
// so that the thumbnail keeps a row. The product is formed in 64 bits, as a large side times 80
// can exceed an int.
void thumbnail_size(int w, int h, int& tw, int& th) {
    tw = w;
    th = h;
    if (w <= kThumbnailSide && h <= kThumbnailSide) return;
    if (w >= h) {
        tw = kThumbnailSide;
        th = std::max(1, static_cast<int>(int64_t(h) * kThumbnailSide / w));
    } else {
        th = kThumbnailSide;
        tw = std::max(1, static_cast<int>(int64_t(w) * kThumbnailSide / h));
    }
}

Image* load_thumbnail(const char* path, std::string* error) {
    auto fail = [&](std::string why) -> Image* {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // A pipe or a device would block the reader for as long as it likes.
    struct stat st;
    if (stat(path, &st) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    // The header is checked before any reader allocates what it claims.
    tkdos::PictureHeader header;
    std::string why = tkdos::check_picture_file(path, &header);
    if (!why.empty()) return fail(why);
    // Exactly 4096x4096 still passes; 5000x5000, 25000000 pixels, is refused.
    if (header.w * header.h > kMaxThumbnailSource)
        return fail("the picture is too large for a thumbnail (" + std::to_string(header.w) + "x" +
                    std::to_string(header.h) + " pixels)");
    Image* image = load_image(path, "*", &why);
    if (!image) return fail(why);
    int tw = 0, th = 0;
    thumbnail_size(image->width(), image->height(), tw, th);
    if (tw != image->width() || th != image->height()) {
        const int ow = image->width(), oh = image->height();
        // The image takes a new buffer of the reduced size and hands back its old pixels, which
        // belong to this function until they are freed below. The old width and height are saved
        // first because the swap changes them, and scaling needs both.
        Pixel* old = image->swap_buffer(tw, th, nullptr);
        scale_fast(image, ow, oh, old);
        delete[] old;
    }
    if (error) error->clear();
    return image;
}

W_Preview::W_Preview(int x, int y, int w, int h, const char* label) : Fl_Widget(x, y, w, h, label) {}

W_Preview::~W_Preview() {
    // Removes the idle callback; the line after it leaves the change list. Either one would
    // otherwise be called with a deleted widget.
    clear();
    if (changes_) changes_->remove(changed, this);
}

void W_Preview::set_scrollbar(Fl_Scrollbar* scrollbar) {
    scrollbar_ = scrollbar;
    scrollbar->callback(scrolled, this);
}

void W_Preview::listen_changes(CallbackList* list) {
    // The list must outlive this widget, because the destructor removes the entry from it.
    changes_ = list;
    list->add(changed, this);
}

void W_Preview::changed(void* self, void*) {
    auto* p = static_cast<W_Preview*>(self);
    // Back to the top before the reload, so the new folder starts at its first row and the loader
    // picks its visible cells from there.
    if (p->scrollbar_) p->scrollbar_->value(0, 1, 0, 1);
    p->reload();
    p->redraw();
}

void W_Preview::scrolled(Fl_Widget*, void* self) { static_cast<W_Preview*>(self)->redraw(); }

void W_Preview::clear() {
    stop_loading();
    items_.clear();
    pending_ = 0;
    anchor_ = current_ = 0;
}

void W_Preview::reload() {
    clear();
    if (!directory_) return;
    std::vector<DirEntry*> entries;
    directory_->list(entries, -1, pattern_.c_str());
    for (const DirEntry* e : entries) {
        if (e->kind & DirEntry::kDirectory) continue;
        std::string path = std::string(directory_->path()) + "/" + e->name;
        // Only files the program can read get a cell; their pictures come later.
        std::optional<std::string> type = file_type(path.c_str(), "*");
        if (!type || !find_format(*type)) continue;
        PreviewItem item;
        item.path = std::move(path);
        items_.push_back(std::move(item));
    }
    Directory::clear_entries(entries);
    pending_ = count();
    start_loading();
}

void W_Preview::start_loading() {
    if (loading_ || pending_ == 0) return;
    loading_ = true;
    Fl::add_idle(idle_load, this);
}

void W_Preview::stop_loading() {
    if (!loading_) return;
    loading_ = false;
    Fl::remove_idle(idle_load, this);
}

void W_Preview::idle_load(void* self) {
    auto* p = static_cast<W_Preview*>(self);
    if (!p->load_next()) p->stop_loading();
}

// Looks for a pending item among the visible cells, then from the start of the list. With 5
// columns, 3 visible rows, first row 4 and 40 items, it tries 20 to 34 before item 0. False is
// returned right after the last item too, so the idle callback goes without an extra pass.
bool W_Preview::load_next() {
    if (pending_ == 0) return false;
    int pick = -1;
    const int cols = columns();
    if (cols > 0) {
        const int end = std::min(count(), (first_row() + visible_rows()) * cols);
        for (int i = std::max(0, first_row() * cols); i < end && pick < 0; ++i)
            if (items_[static_cast<size_t>(i)].state == PreviewItem::kPending) pick = i;
    }
    for (int i = 0; i < count() && pick < 0; ++i)
        if (items_[static_cast<size_t>(i)].state == PreviewItem::kPending) pick = i;
    if (pick < 0) return false;
    PreviewItem& item = items_[static_cast<size_t>(pick)];
    item.image.reset(load_thumbnail(item.path.c_str(), nullptr));
    // A failure counts as done, so a broken file is not tried again and pending_ still reaches 0.
    item.state = item.image ? PreviewItem::kLoaded : PreviewItem::kFailed;
    --pending_;
    redraw();
    return pending_ > 0;
}

// Start with index 0 and pass the same variable again for the next path. The returned text belongs
// to the item, so it is lost when the grid is cleared or reloaded.
const char* W_Preview::next_selected(int& index) const {
    for (; index < count(); ++index)
        if (items_[static_cast<size_t>(index)].selected) return items_[static_cast<size_t>(index++)].path.c_str();
    return nullptr;
}

int W_Preview::columns() const { return (w() - Fl::box_dw(box())) / kCellWidth; }

int W_Preview::visible_rows() const { return (h() - Fl::box_dh(box())) / kCellHeight; }

int W_Preview::first_row() const { return scrollbar_ ? scrollbar_->value() : 0; }

// Needs at least one column, which handle() checks first. With 5 columns and first row 2, a point
// 300 right and 150 down inside the box is column 3, row 2 + 1, index 18. The result can lie past
// the last item; select_range skips such indices.
int W_Preview::index_at(int ex, int ey) const {
    const int cols = columns();
    const int col = std::clamp((ex - x() - Fl::box_dx(box())) / kCellWidth, 0, cols - 1);
    const int row = std::max(0, first_row() + (ey - y() - Fl::box_dy(box())) / kCellHeight);
    return cols * row + col;
}

void W_Preview::select_range(int from, int to, bool toggle) {
    if (from > to) std::swap(from, to);
    for (int i = std::max(0, from); i <= to && i < count(); ++i) {
        bool& s = items_[static_cast<size_t>(i)].selected;
        s = toggle ? !s : true;
    }
}

int W_Preview::handle(int event) {
    if (columns() == 0 || visible_rows() == 0) return 0;
    if (event != FL_PUSH && event != FL_DRAG && event != FL_RELEASE) return Fl_Widget::handle(event);
    const int index = index_at(Fl::event_x(), Fl::event_y());
    const bool ctrl = Fl::event_state(FL_CTRL) != 0;
    if (event == FL_PUSH) anchor_ = current_ = index;
    if (!ctrl) {
        for (PreviewItem& item : items_) item.selected = false;
        current_ = index;
        select_range(anchor_, current_, false);
    } else {
        // Toggling the previous range a second time undoes it before the new range is toggled.
        // Press on 5 and drag to 7: item 5 is switched, switched back, then 5 to 7 are switched,
        // so items the drag has left regain their earlier state.
        if (event != FL_PUSH) select_range(anchor_, current_, true);
        current_ = index;
        select_range(anchor_, current_, true);
    }
    redraw();
    return 1;
}

void W_Preview::draw_cell(const PreviewItem& item, int off, int row) {
    fl_color(kGap);
    fl_rectf(off, row, 4, kCellHeight);
    fl_rectf(off + kCellWidth - 4, row, 4, kCellHeight);
    fl_color(item.selected ? fl_rgb_color(0, 0, 64) : kCellBack);
    fl_rectf(off + 4, row + 4, 79, 94);
    if (item.state == PreviewItem::kLoaded) {
        const Image& im = *item.image;
        // Centres the thumbnail in the 80 pixel square: one of 80x20 starts 30 pixels below the
        // top of the square.
        const int tx = off + 4 + (kThumbnailSide - im.width()) / 2;
        const int ty = row + 4 + (kThumbnailSide - im.height()) / 2;
        // Red, green and blue are the first three bytes of each pixel; the fourth (transparency) is skipped.
        fl_draw_image(reinterpret_cast<const uchar*>(im.pixels()), tx, ty, im.width(), im.height(), 4, im.width() * 4);
    } else if (item.state == PreviewItem::kFailed) {
        // The placeholder: a white sheet crossed out in red.
        const int px = off + 4 + 20, py = row + 4 + 20;
        fl_color(FL_WHITE);
        fl_rectf(px, py, 40, 40);
        fl_color(FL_BLACK);
        fl_rect(px, py, 40, 40);
        fl_color(FL_RED);
        fl_line_style(FL_SOLID, 3);
        fl_line(px + 8, py + 8, px + 31, py + 31);
        fl_line(px + 31, py + 8, px + 8, py + 31);
        // Back to the default line width, or the cell's edges below would be drawn 3 pixels thick.
        fl_line_style(0);
    }
    fl_color(FL_WHITE);
    fl_xyline(off + 3, row + 3, off + 83);
    fl_yxline(off + 3, row + 3, row + 98);
    fl_color(FL_BLACK);
    fl_xyline(off + 3, row + 98, off + 83);
    fl_yxline(off + 83, row + 3, row + 98);
    const size_t slash = item.path.rfind('/');
    const std::string name = item.path.substr(slash == std::string::npos ? 0 : slash + 1, kLabelChars);
    fl_font(FL_HELVETICA, kLabelSize);
    fl_color(item.selected ? FL_WHITE : FL_BLACK);
    fl_push_clip(off + 4, row + 4, 79, 94);
    fl_draw(name.c_str(), off + 5, row + 97 - fl_descent());
    fl_pop_clip();
}

void W_Preview::draw() {
    const int cols = columns(), rows = visible_rows();
    if (cols == 0 || rows == 0) return;
    const int X = x() + Fl::box_dx(box()), Y = y() + Fl::box_dy(box());
    const int W = w() - Fl::box_dw(box()), H = h() - Fl::box_dh(box());
    draw_box();
    int first = first_row();
    if (count() <= cols * rows) first = 0;
    if (scrollbar_) scrollbar_->value(first, rows, 0, count() / cols + 1);
    // Read back from the scrollbar, so the cells drawn and the position index_at() uses agree;
    // without a scrollbar it is 0.
    first = first_row();
    fl_push_clip(X, Y, W, H);
    for (int r = 0; r < rows; ++r) {
        const int row = Y + r * kCellHeight;
        fl_color(kGap);
        fl_rectf(X, row, cols * kCellWidth, 3);
        fl_rectf(X, row + kCellHeight - 3, cols * kCellWidth, 3);
        for (int c = 0; c < cols; ++c) {
            const int index = (first + r) * cols + c;
            const int off = X + c * kCellWidth;
            if (index < count()) {
                draw_cell(items_[static_cast<size_t>(index)], off, row);
            } else {
                fl_color(kGap);
                fl_rectf(off, row, kCellWidth, kCellHeight);
            }
        }
    }
    fl_color(kGap);
    // Clears what whole cells leave over: an inner area of 471x351 holds 5x3 cells, with 45 pixels
    // below and 31 at the right.
    fl_rectf(X, Y + rows * kCellHeight, W, H - rows * kCellHeight);
    fl_rectf(X + cols * kCellWidth, Y, W - cols * kCellWidth, H);
    fl_pop_clip();
}

}  // namespace paint
