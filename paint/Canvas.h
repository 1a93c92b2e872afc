// The canvas: shows the current image with a zoom and a scroll position, routes the mouse to the tool,
// holds the pen and paint of each mouse button and writes the pointer's pixel into the status output.
#pragma once

#include "paint/Image.h"
#include "paint/Paint.h"
#include "paint/Tools.h"

#include <FL/Fl_Widget.H>

class Fl_Scrollbar;
class Fl_Valuator;
class Fl_Output;
class Fl_Group;

namespace paint {

class W_Canvas : public Fl_Widget {
public:
    W_Canvas(int x, int y, int w, int h, const char* label = nullptr);
    ~W_Canvas() override;

    void set_hscrollbar(Fl_Scrollbar* s);
    void set_vscrollbar(Fl_Scrollbar* s);
    void set_zoom_slider(Fl_Valuator* v);
    void set_status(Fl_Output* o) { status_ = o; }
    void set_options_anchor(Fl_Group* g) { anchor_ = g; }

    void attach(Image* image);
    Image* image() const { return image_; }
    void set_tool(Tool* tool);
    Tool* tool() const { return tool_; }
    void set_zoom(int z);
    int zoom() const { return zoom_; }
    void set_scroll(int x, int y);
    int scroll_x() const { return scroll_x_; }
    int scroll_y() const { return scroll_y_; }
    void update_scrollbars();

    int image_x(int mouse_x) const;
    int image_y(int mouse_y) const;
    int screen_x(int image_x) const;
    int screen_y(int image_y) const;

    Pen* pen(int i) const { return pens_[i]; }
    Paint* paint(int i) const { return paints_[i]; }
    // Deletes the old paint of index i and puts this one in its place.
    void replace_paint(int i, Paint* paint);
    // The zoom slider's value for a zoom, and the zoom for a slider value.
    static double slider_for_zoom(int z);
    static int zoom_for_slider(double s);

    void draw() override;
    int handle(int event) override;
    void resize(int x, int y, int w, int h) override;

private:
    int inner_x() const;
    int inner_y() const;
    int inner_w() const;
    int inner_h() const;
    static void destroyed(void* self, void* sender);
    static void changed(void* self, void* sender);
    static void scrolled(Fl_Widget* w, void* self);
    static void zoomed(Fl_Widget* w, void* self);
    void show_status(int ix, int iy, bool clear);

    Image* image_ = nullptr;
    int scroll_x_ = 0, scroll_y_ = 0;
    int zoom_ = 0x10000;
    bool pressed_ = false;
    Fl_Scrollbar* hscroll_ = nullptr;
    Fl_Scrollbar* vscroll_ = nullptr;
    Fl_Valuator* slider_ = nullptr;
    Fl_Output* status_ = nullptr;
    Fl_Widget* options_ = nullptr;
    Fl_Group* anchor_ = nullptr;
    int button_ = 0;
    Pen* pens_[2];
    Paint* paints_[2];
    Tool* tool_ = nullptr;
};

}  // namespace paint
