/*
 * Arranges the tabs of child pages in wrapped rows, draws them and switches pages on mouse clicks.
 * Each draw goes through resize, which calls layout_tabs to rebuild the rows from the children's
 * labels and visibility, and then fits the pages below the band. Mouse handling looks up tabs in
 * the rows left by the last layout. A rebuild deletes every TabRect, so pointers to them must not
 * be kept across a draw or resize.
 */
#include "diary/CMultiTabs.h"

#include <FL/Fl.H>
#include <FL/Fl_Scroll.H>
#include <FL/fl_draw.H>

#include <cmath>

namespace {
constexpr int kTabHeight = 20;

Fl_Color pastel(int index) {
    static const unsigned char rgb[16][3] = {{240, 190, 190}, {176, 208, 208}, {192, 192, 224}, {192, 176, 160},
                                             {208, 208, 176}, {192, 176, 192}, {192, 160, 144}, {208, 208, 232},
                                             {232, 192, 192}, {192, 232, 192}, {232, 192, 232}, {224, 224, 192},
                                             {192, 224, 224}, {224, 192, 224}, {160, 184, 160}, {184, 192, 232}};
    // The mask keeps the index within the 16 entries: 17 gives entry 1.
    const unsigned char* c = rgb[index & 15];
    return fl_rgb_color(c[0], c[1], c[2]);
}
}  // namespace

// On success the row owns the tab and deletes it later; on false the caller still owns it.
bool TabRow::add(TabRect* tab) {
    if (count >= kMaxTabs) return false;
    tabs[count++] = tab;
    return true;
}

TabRow::~TabRow() {
    for (int i = 0; i < count; ++i) delete tabs[i];
}

TabRow* TabRowSet::add_row() {
    if (count >= kMaxRows) return nullptr;
    rows[count] = new TabRow;
    return rows[count++];
}

// Old pointers stay in the array, so rows may only be read below count.
void TabRowSet::clear() {
    for (int i = 0; i < count; ++i) delete rows[i];
    count = 0;
}

CMultiTabs::CMultiTabs(int x, int y, int w, int h, const char* label)
    : Fl_Group(x, y, w, h, label), rows_(new TabRowSet) {
    box(FL_THIN_UP_BOX);
}

CMultiTabs::~CMultiTabs() { delete rows_; }

// Leaves one page visible as it searches: the first shown child wins and later ones are hidden.
// With none shown the last child is shown; null means there are no children.
Fl_Widget* CMultiTabs::value() {
    Fl_Widget* shown = nullptr;
    for (int i = 0; i < children(); ++i) {
        Fl_Widget* c = child(i);
        if (!c->visible()) continue;
        if (!shown) shown = c;
        else c->hide();
    }
    if (!shown && children() > 0) {
        shown = child(children() - 1);
        shown->show();
    }
    return shown;
}

// Returns 1 only when the page was hidden and is now shown, which is what decides whether a click
// runs the callback.
int CMultiTabs::value(Fl_Widget* page) {
    int changed = 0;
    for (int i = 0; i < children(); ++i) {
        Fl_Widget* c = child(i);
        if (c == page) {
            if (!c->visible()) {
                changed = 1;
                c->show();
            }
        } else if (c->visible()) {
            c->hide();
        }
    }
    if (changed) redraw();
    return changed;
}

int CMultiTabs::push(Fl_Widget* page) {
    if (page == pushed_) return 0;
    // The expose bit makes draw repaint the tabs without repainting the background.
    if ((pushed_ && !pushed_->visible()) || (page && !page->visible())) damage(FL_DAMAGE_EXPOSE);
    pushed_ = page;
    return 1;
}

// Swaps row a with the last row, both in the array and in y, so that row r keeps lying at r *
// kTabHeight. With three rows and a = 0, its tabs go to y 40 and the old last row goes to 0. The
// displaced row loses its selection, leaving one selected tab.
void CMultiTabs::bring_to_front(int a, int b) {
    int n = rows_->count;
    if (a < 0 || a >= n) return;
    TabRow* row = rows_->rows[a];
    for (int k = 0; k < row->count; ++k) row->tabs[k]->y = (n - 1) * kTabHeight;
    row->selected = b;
    if (a != n - 1) {
        TabRow* last = rows_->rows[n - 1];
        for (int k = 0; k < last->count; ++k) last->tabs[k]->y = a * kTabHeight;
        last->selected = -1;
        rows_->rows[a] = last;
        rows_->rows[n - 1] = row;
    }
}

void CMultiTabs::layout_tabs() {
    rows_->clear();
    int step = tabs_shown_ ? kTabHeight : 0;
    int x = 0, y = 0;
    TabRow* row = rows_->add_row();
    int sel_row = -1, sel_tab = -1;
    for (int i = 0; i < children() && row; ++i) {
        Fl_Widget* c = child(i);
        int width = 6;
        if (c->label() && *c->label()) {
            // fl_width measures with the current font, so the page's label font must be set first.
            fl_font(c->labelfont(), c->labelsize());
            width = static_cast<int>(fl_width(c->label())) + 6;
        }
        // A tab that doesn't fit starts a new row, unless the row is still empty; then it is cut
        // to the width. A tab that wrapped keeps its measured width until spread_rows shrinks it.
        if (x + width > w()) {
            if (row->count > 0) {
                TabRow* next = rows_->add_row();
                if (!next) break;  // no room for more rows: the remaining pages get no tab
                row = next;
                x = 0;
                y += step;
            } else {
                width = w() - x;
            }
        }
        TabRect* tab = new TabRect{x, y, width, kTabHeight, i, c};
        if (!row->add(tab)) {
            delete tab;
            continue;
        }
        x += width;
        if (c->visible()) {
            sel_row = rows_->count - 1;
            sel_tab = row->count - 1;
        }
    }
    // y is the top of the last row, so three rows give 20 + 40 = 60. With tabs switched off step
    // is 0 and the band vanishes.
    band_ = step + y;
    if (sel_row >= 0) bring_to_front(sel_row, sel_tab);
    spread_rows();
}

void CMultiTabs::spread_rows() {
    for (int r = 0; r < rows_->count; ++r) {
        TabRow* row = rows_->rows[r];
        int n = row->count;
        if (n == 0) continue;
        TabRect* last = row->tabs[n - 1];
        // Negative for a tab wider than the widget, which shrinks it. With w() 300 and three tabs
        // ending at 200, extra is 98 / 3 = 32: the tabs shift by 0, 32 and 64, and the row ends at
        // 296.
        int extra = (w() - 2 - (last->x + last->w)) / n;
        for (int k = 0; k < n; ++k) {
            row->tabs[k]->x += static_cast<int>(std::lround(static_cast<double>(k) * extra));
            row->tabs[k]->w += extra;
        }
    }
}

void CMultiTabs::resize(int X, int Y, int W, int H) {
    Fl_Group::resize(X, Y, W, H);
    // Must follow the base resize, since it wraps by the new w(), and precede the page geometry,
    // which needs band_.
    layout_tabs();
    int px = X + 2, py = Y + band_ + 2, pw = W - 4, ph = H - band_ - 4;
    for (int i = 0; i < children(); ++i) {
        Fl_Widget* c = child(i);
        // draw comes through here every time, so pages already in place are left alone.
        if (c->x() != px || c->y() != py || c->w() != pw || c->h() != ph) c->resize(px, py, pw, ph);
    }
}

void CMultiTabs::draw() {
    resize(x(), y(), w(), h());
    Fl_Widget* v = value();
    int band = band_;
    if (damage() & FL_DAMAGE_ALL) {
        fl_rectf(x(), y(), w(), h(), color());
        fl_push_clip(x(), y() + band, w(), h() - band);
        draw_box(box(), x(), y() + band, w(), h() - band, v ? v->color() : color());
        fl_pop_clip();
        if (v) draw_child(*v);
    } else if (v) {
        update_child(*v);
    }
    // Tabs are painted after the page box so that the selected one can cover the box's top edge.
    if (damage() & (FL_DAMAGE_ALL | FL_DAMAGE_EXPOSE)) {
        for (int r = 0; r < rows_->count; ++r) {
            TabRow* row = rows_->rows[r];
            for (int k = 0; k < row->count; ++k) draw_tab(*row->tabs[k], k == row->selected);
        }
    }
}

void CMultiTabs::draw_tab(const TabRect& tab, bool selected) {
    if (!tabs_shown_) return;
    int X = x() + tab.x, Y = y() + tab.y, W = tab.w, B = y() + band_;
    // The selected tab reaches one pixel below the band, joining it to its page.
    int s = selected ? 1 : 0;
    Fl_Color P = tab.page->color();
    fl_color(P);
    fl_begin_complex_polygon();
    fl_vertex(X + 2, B + s);
    fl_vertex(X + 2, Y + 5);
    fl_vertex(X + 7, Y);
    fl_vertex(X + W, Y);
    fl_vertex(X + W, B + s);
    fl_end_complex_polygon();
    Fl_Color light = fl_lighter(fl_lighter(P));
    fl_color(light);
    fl_line(X + 2, B, X + 2, Y + 5, X + 7, Y);
    fl_line(X + 7, Y, X + W, Y);
    if (selected) {
        if (X > x()) fl_line(x(), B, X, B);
        int right = x() + w() - 1;
        if (X + W + 5 < right) fl_line(X + W, B, right, B);
    }
    fl_color(fl_darker(P));
    fl_line(X + W, Y, X + W, B);
    tab.page->draw_label(X + 4, Y, W - 6, kTabHeight, FL_ALIGN_CENTER);
}

// Besides finding the page, this brings the hit tab's row to the bottom and selects the tab. The
// comparisons are strict, so a tab's border pixels belong to no tab.
Fl_Widget* CMultiTabs::which(int ex, int ey) {
    if (ey < y() || ey > y() + band_ || ex < x()) return nullptr;
    int px = ex - x(), py = ey - y();
    for (int r = 0; r < rows_->count; ++r) {
        TabRow* row = rows_->rows[r];
        for (int k = 0; k < row->count; ++k) {
            TabRect* t = row->tabs[k];
            if (t->x < px && px < t->x + t->w && t->y < py && py < t->y + t->h) {
                Fl_Widget* page = t->page;
                bring_to_front(r, k);
                return page;
            }
        }
    }
    return nullptr;
}

int CMultiTabs::handle(int event) {
    switch (event) {
        case FL_PUSH:
        case FL_DRAG:
            if (Fl::event_y() > y() + band_) return Fl_Group::handle(event);
            // Pressing a hidden page's tab requests a redraw, and that layout puts the visible
            // page's row back at the bottom. The pressed tab is then under the pointer again when
            // the release looks it up.
            push(which(Fl::event_x(), Fl::event_y()));
            return 1;
        case FL_RELEASE: {
            Fl_Widget* p = which(Fl::event_x(), Fl::event_y());
            push(nullptr);
            // The page changes on release, and the callback runs only if it really changed.
            if (p && value(p)) do_callback();
            return 1;
        }
        default: return Fl_Group::handle(event);
    }
}

Fl_Group* CMultiTabs::new_page(const char* label) {
    if (children() > 0) {
        // Closes the previous page and reopens this group, so the new page becomes a child here
        // and not inside the last page. The new Fl_Scroll then becomes the current group and
        // collects widgets until its end().
        if (Fl_Group* last = child(children() - 1)->as_group()) last->end();
    }
    begin();
    Fl_Scroll* page = new Fl_Scroll(x(), y(), w(), h(), label);
    return page;
}

Fl_Group* CMultiTabs::add_page(const char* label, bool use_pastel) {
    Fl_Group* page = new_page(label);
    page->box(FL_FLAT_BOX);
    // The new page is already counted, so only the first one stays visible.
    if (children() > 1) page->hide();
    if (use_pastel) page->color(pastel(palette_counter_++ % 16));
    return page;
}

Fl_Group* CMultiTabs::add_page_colored(const char* label, Fl_Color colour) {
    Fl_Group* page = add_page(label, false);
    page->color(colour);
    return page;
}
