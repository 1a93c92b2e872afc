// The painting tools: each turns the canvas's mouse events into strokes of the pen and the paint, and ends
// a stroke with one undo record.
#pragma once

#include "paint/Image.h"
#include "paint/Paint.h"

class Fl_Widget;
class Fl_Group;
class Fl_Widget_Tracker;

namespace paint {

class Pattern_Input;

class Tool {
public:
    virtual ~Tool() = default;
    // Each event returns true when the canvas must redraw.
    virtual bool press(int x, int y) = 0;
    virtual bool drag(int, int) { return false; }
    virtual bool release(int, int) { return false; }
    virtual bool move(int, int) { return false; }
    // Line segments x1, y1, x2, y2, … ended by -1 (new[]; the caller frees it), or null.
    virtual int* overlay() { return nullptr; }
    // A panel shown beside the canvas, or null.
    virtual Fl_Widget* options() { return nullptr; }
    virtual void finish() {}

    void bind(Image* image, Pen* pen, Paint* paint);
    Image* image = nullptr;
    Pen* pen = nullptr;
    Paint* paint = nullptr;
    int x = 0, y = 0;

protected:
    void apply();
    // The stroke's end: its undo record, then the commit.
    void finish_stroke();
};

class ToolDot : public Tool {
public:
    bool press(int x, int y) override;
    bool drag(int x, int y) override;
    bool release(int x, int y) override;
};

class ToolLine : public Tool {
public:
    bool press(int x, int y) override;
    bool drag(int x, int y) override;
    bool release(int x, int y) override;
};

class ToolRect : public Tool {
public:
    bool press(int x, int y) override;
    bool drag(int x, int y) override;
    bool release(int x, int y) override;
};

class ToolFRect : public ToolRect {
public:
    bool drag(int x, int y) override;
};

class ToolFill : public Tool {
public:
    bool press(int x, int y) override;
    Pixel target = 0;
    int tolerance = 0;
};

class ToolRoll : public Tool {
public:
    bool press(int x, int y) override;
    bool move(int x, int y) override;
    int* overlay() override;
};

class ToolControlPoints : public Tool {
public:
    bool press(int x, int y) override;
    bool drag(int x, int y) override;
    int* points = nullptr;  // x, y pairs
    int count = 0;
    int selected = -1;
};

class CircleOptionsDialog;

class ToolCircle : public ToolControlPoints {
public:
    ToolCircle();
    ~ToolCircle() override;
    bool press(int x, int y) override;
    bool drag(int x, int y) override;
    bool release(int x, int y) override;
    int* overlay() override;
    Fl_Widget* options() override;
    void finish() override;
    virtual bool render();
    // The panel's "Draw": renders, resets the points and ends the stroke into the image.
    void draw_now();
    // Reads the panel's six fields into the points and renders.
    void read_panel();

    int xy[6] = {0, 0, 0, 0, 0, 0};  // Ox, Oy, Px, Py, Qx, Qy
    bool control_mode = false;
    CircleOptionsDialog* panel = nullptr;

protected:
    bool render_outline(bool filled);
};

class ToolFCircle : public ToolCircle {
public:
    bool render() override;
};

// The ellipse tools' panel: the six coordinates and "Draw".
class CircleOptionsDialog {
public:
    explicit CircleOptionsDialog(ToolCircle* tool);
    ~CircleOptionsDialog();
    void show_points();
    ToolCircle* tool;
    Fl_Group* group;
    Pattern_Input* fields[6];

private:
    Fl_Widget_Tracker* alive_;  // the options area may have deleted the panel with itself
};

}  // namespace paint
