// A tab container whose tabs wrap into as many rows as the width needs. Each child is a page and
// its label is its tab; the row holding the selected tab always lies lowest, touching the pages,
// and every row's tabs are widened to fill the row. Tabs have a cut upper-left corner and take
// their page's colour.
#pragma once
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

struct TabRect {
    int x = 0, y = 0, w = 0, h = 20;  // relative to the widget's top-left corner
    int page_index = 0;
    Fl_Widget* page = nullptr;
};

struct TabRow {
    static constexpr int kMaxTabs = 32;
    TabRect* tabs[kMaxTabs]{};
    int count = 0;
    int selected = -1;
    bool add(TabRect* tab);  // false (and the tab not taken) when the row is full
    ~TabRow();
};

struct TabRowSet {
    static constexpr int kMaxRows = 8;
    int count = 0;
    TabRow* rows[kMaxRows]{};
    TabRow* add_row();  // null when the set is full
    void clear();
    ~TabRowSet() { clear(); }
};

class CMultiTabs : public Fl_Group {
public:
    CMultiTabs(int x, int y, int w, int h, const char* label = nullptr);
    ~CMultiTabs() override;

    Fl_Widget* value();
    int value(Fl_Widget* page);
    Fl_Widget* push() const { return pushed_; }
    int push(Fl_Widget* page);
    Fl_Widget* which(int event_x, int event_y);

    void draw() override;
    int handle(int event) override;
    void resize(int x, int y, int w, int h) override;

    virtual void draw_tab(const TabRect& tab, bool selected);
    virtual void layout_tabs();
    virtual void spread_rows();
    virtual Fl_Group* new_page(const char* label);
    virtual Fl_Group* add_page(const char* label, bool pastel);
    virtual Fl_Group* add_page_colored(const char* label, Fl_Color colour);

    int band_height() const { return band_; }
    const TabRowSet& rows() const { return *rows_; }
    void show_tabs(bool on) { tabs_shown_ = on ? 1 : 0; }

private:
    void bring_to_front(int row, int tab);

    Fl_Widget* pushed_ = nullptr;
    TabRowSet* rows_;
    int palette_counter_ = 0;
    char tabs_shown_ = 1;
    int band_ = 0;
};
