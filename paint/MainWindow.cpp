/*
 * Runs the main window of the paint program: it holds the list of open images, builds the menus,
 * tool buttons and canvas, and turns their callbacks into operations on the current image. Menu
 * callbacks reach the window object through the menu's user_data, toolbox and colour buttons by
 * climbing to the window's. current_index picks the image and select attaches it to the canvas;
 * after the list or a name changes, rebuild_views has to follow so that the Views menu matches.
 * Writing goes through save_file, which shows progress while user input is dropped, and a
 * picture's changed mark is cleared only after a successful write.
 */
#include "paint/MainWindow.h"

#include "paint/BrowserDialog.h"
#include "paint/FileDialog.h"
#include "paint/ImageFormat.h"
#include "paint/InfoDialogs.h"
#include "paint/PenPaintDialog.h"
#include "paint/ResizeDialog.h"
#include "paint/ToolIcons.h"
#include "paint/Transform.h"
#include "paint/UiTools.h"
#include "paint/Util.h"

#include "toolkit-dos/RunLoop.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hor_Slider.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Scrollbar.H>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace paint {

// ---- the image list

MainBase::~MainBase() {
    // The list owns its images; whatever is still open is deleted here.
    for (Image* image : images) delete image;
    images.clear();
}

// Null when nothing is open. An index outside the list, such as the -1 that remove selects after
// the last image, counts as no image.
Image* MainBase::current() const {
    if (current_index < 0 || current_index >= count()) return nullptr;
    return images[static_cast<size_t>(current_index)];
}

// Takes ownership of the image and makes it the current one.
void MainBase::add(Image* image) {
    images.push_back(image);
    select(count() - 1);
}

void MainBase::remove(Image* image) {
    for (size_t i = 0; i < images.size(); ++i) {
        if (images[i] != image) continue;
        images.erase(images.begin() + static_cast<long>(i));
        delete image;
        // The erase shifted the list, so the loop must not go on.
        break;
    }
    // The last image in the list becomes current, not the neighbour of the removed one. With an
    // empty list this is select(-1), which leaves no current image.
    select(count() - 1);
}

// ---- the window

namespace {

// Climbs until a widget carries user_data, which for the buttons is the window with its
// MainWindow. Callers start at the button's parent, because a button's own user_data can hold an
// index. A group on the way must therefore keep its user_data empty.
MainWindow* owner(Fl_Widget* w) {
    while (w && !w->user_data()) w = w->parent();
    return w ? static_cast<MainWindow*>(w->user_data()) : nullptr;
}

// Valid only for items of the main menu bar. The Info bar carries no user_data, so cb_about does
// without it.
MainWindow* of(Fl_Widget* menu) { return static_cast<MainWindow*>(menu->user_data()); }

void cb_new(Fl_Widget* w, void*) {
    of(w)->new_image();
    of(w)->canvas->redraw();
    // new_image extends the list but leaves the Views menu alone.
    of(w)->rebuild_views();
}
void cb_open(Fl_Widget* w, void*) { of(w)->open_files(); }
void cb_browse(Fl_Widget* w, void*) { of(w)->browse(); }
void cb_save(Fl_Widget* w, void*) { of(w)->save(); }
void cb_save_as(Fl_Widget* w, void*) { of(w)->save_as(); }
void cb_close(Fl_Widget* w, void*) { of(w)->close_image(); }
// Ends only the modal loop in MainWindow::run, which then asks about unsaved images and may carry
// on.
void cb_exit(Fl_Widget* w, void*) { stop_modal(w); }
void cb_undo(Fl_Widget* w, void*) { of(w)->undo(); }
void cb_resize(Fl_Widget* w, void*) { of(w)->resize(); }
void cb_roll(Fl_Widget* w, void*) { of(w)->roll(); }
void cb_info(Fl_Widget* w, void*) { show_image_info(of(w)->current()); }
void cb_about(Fl_Widget*, void*) { show_about(); }
// The constructor stored the function as a void pointer; the cast must name exactly the signature
// of the operations registered there.
void cb_edit(Fl_Widget* w, void* operation) { of(w)->edit(reinterpret_cast<void (*)(Image*, int, int)>(operation)); }
void cb_view(Fl_Widget* w, void* index) {
    // The index was packed into the pointer by rebuild_views and refers to the list as it was
    // then, one more reason to rebuild after each change.
    of(w)->select(static_cast<int>(reinterpret_cast<intptr_t>(index)));
    of(w)->canvas->redraw();
}

// Shared at file level: the constructor fills empty slots and the destructor deletes and clears
// them.
Fl_Pixmap* tool_icons[7] = {};
const char* const* const tool_icon_data[7] = {icons::freehand, icons::line,    icons::rect, icons::frect,
                                              icons::circle,   icons::fcircle, icons::fill};

// The numbers follow the order of tool_icon_data and of places in the constructor. Change all
// three together; 6, the fill tool, is the default case.
Tool* make_tool(int i) {
    switch (i) {
        case 0: return new ToolDot;
        case 1: return new ToolLine;
        case 2: return new ToolRect;
        case 3: return new ToolFRect;
        case 4: return new ToolCircle;
        case 5: return new ToolFCircle;
        default: return new ToolFill;
    }
}

void cb_tool(Fl_Widget* w, void* index) {
    MainWindow* mw = owner(w->parent());
    if (mw) mw->canvas->set_tool(make_tool(static_cast<int>(reinterpret_cast<intptr_t>(index))));
}

void cb_one(Fl_Widget* w, void*) {
    MainWindow* mw = owner(w->parent());
    if (!mw) return;
    mw->canvas->set_zoom(0x10000);
    mw->canvas->redraw();
}

// The index is 0 from the FG button and 1 from the BG button.
void cb_pen_paint(Fl_Widget* w, void* index) {
    MainWindow* mw = owner(w->parent());
    if (mw) edit_pen_and_paint(mw->canvas, static_cast<int>(reinterpret_cast<intptr_t>(index)));
}

}  // namespace

void report_in_question_box(const char* title, const char* text) { report(title, text); }

MainWindow::MainWindow() : directory(new Directory) {
    for (int i = 0; i < 7; ++i)
        if (!tool_icons[i]) tool_icons[i] = new Fl_Pixmap(tool_icon_data[i]);

    // Until end() is called, widgets created from here on become children of the window, or of the
    // group opened last, and are deleted with it.
    window = new Fl_Double_Window(600, 400, "Korvadine");
    // Closing the window ends the modal loop instead of hiding the window, so run can ask about
    // unsaved images first.
    window->callback(stop_modal);
    window->user_data(this);

    menu = new Fl_Menu_Bar(0, 0, 512, 24);
    menu->box(FL_NO_BOX);
    menu->user_data(this);
    menu->add("&File/&New", FL_CTRL + 'n', cb_new);
    menu->add("&File/&Open", FL_CTRL + 'o', cb_open);
    // Its key is Open's, which comes first and keeps it.
    menu->add("&File/&Browse", FL_CTRL + 'o', cb_browse);
    menu->add("&File/&Save", FL_CTRL + 's', cb_save);
    menu->add("&File/&Save as", 0, cb_save_as);
    menu->add("&File/&Close", 0, cb_close, nullptr, FL_MENU_DIVIDER);
    menu->add("&File/&Info", FL_CTRL + 'i', cb_info, nullptr, FL_MENU_DIVIDER);
    menu->add("&File/&Exit", FL_ALT + FL_F + 4, cb_exit);
    menu->add("&Edit/Undo last", FL_CTRL + 'z', cb_undo);
    menu->add("&Edit/C&ut", 0, nullptr, nullptr, FL_MENU_INACTIVE);
    menu->add("&Edit/C&opy", 0, nullptr, nullptr, FL_MENU_INACTIVE);
    menu->add("&Edit/&Paste", 0, nullptr, nullptr, FL_MENU_INACTIVE | FL_MENU_DIVIDER);
    menu->add("&Edit/resize", FL_CTRL + 'r', cb_resize);
    // The escaped slash belongs to the label; a plain one would open a submenu.
    menu->add("&Edit/mirror l\\/r", 0, cb_edit, reinterpret_cast<void*>(mirror_lr));
    menu->add("&Edit/mirror u\\/d", 0, cb_edit, reinterpret_cast<void*>(mirror_ud));
    menu->add("&Edit/mirror diag", 0, cb_edit, reinterpret_cast<void*>(mirror_diag));
    menu->add("&Edit/rotate left", 0, cb_edit, reinterpret_cast<void*>(rotate_left));
    menu->add("&Edit/rotate right", 0, cb_edit, reinterpret_cast<void*>(rotate_right));
    menu->add("&Edit/rotate 180\xC2\xB0", 0, cb_edit, reinterpret_cast<void*>(rotate_180));
    menu->add("&Edit/roll", 0, cb_roll);
    // A single zeroed item is just the terminator, so the submenu starts out empty.
    views_ = new Fl_Menu_Item[1]();
    // With FL_SUBMENU_POINTER the item's user_data points to the array. The window keeps ownership
    // of it, and rebuild_views must replace the pointer along with the array.
    menu->add("&Views", 0, nullptr, views_, FL_SUBMENU_POINTER);

    info_menu = new Fl_Menu_Bar(560, 0, 40, 24);
    info_menu->box(FL_NO_BOX);
    info_menu->add("Info/About", 0, cb_about);

    auto* tools = new Fl_Group(0, 24, 72, 352);
    tools->box(FL_ENGRAVED_FRAME);
    static const int places[7][2] = {{4, 32}, {36, 32}, {4, 64}, {36, 64}, {4, 96}, {36, 96}, {4, 160}};
    for (int i = 0; i < 7; ++i) {
        auto* b = new Fl_Button(places[i][0], places[i][1], 32, 32);
        b->type(FL_RADIO_BUTTON);
        b->box(FL_THIN_UP_BOX);
        b->image(tool_icons[i]);
        b->callback(cb_tool, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        tool_buttons[i] = b;
    }
    tool_buttons[0]->value(1);
    // A radio button in the same group that is never seen. roll turns it on to switch off the
    // visible ones, since rolling has no button of its own.
    hidden_radio = new Fl_Button(20, 304, 32, 32);
    hidden_radio->type(FL_RADIO_BUTTON);
    hidden_radio->hide();
    tools->end();
    // Without a resizable child the group's buttons keep their size when the window grows.
    tools->resizable(nullptr);

    canvas = new W_Canvas(72, 24, 408, 336);
    vscroll = new Fl_Scrollbar(480, 25, 16, 335);
    vscroll->box(FL_DOWN_BOX);
    hscroll = new Fl_Scrollbar(72, 360, 408, 16);
    hscroll->type(FL_HORIZONTAL);
    hscroll->box(FL_DOWN_BOX);

    right = new Fl_Group(496, 24, 104, 351);
    right->box(FL_ENGRAVED_FRAME);
    fg = new Fl_Button(504, 32, 28, 28, "FG");
    fg->callback(cb_pen_paint, reinterpret_cast<void*>(intptr_t(0)));
    bg = new Fl_Button(540, 32, 28, 28, "BG");
    bg->callback(cb_pen_paint, reinterpret_cast<void*>(intptr_t(1)));
    options = new Fl_Scroll(497, 71, 100, 300);
    options->type(Fl_Scroll::VERTICAL);
    options->box(FL_FLAT_BOX);
    options->end();
    right->end();

    auto* bottom = new Fl_Group(0, 376, 602, 25);
    zoom = new Fl_Hor_Slider(224, 382, 210, 14);
    // The bounds run downwards: the left end of the slider gives 15, the right end -15.
    zoom->bounds(15, -15);
    zoom->value(0);
    one_to_one = new Fl_Button(440, 379, 20, 20, "1");
    one_to_one->callback(cb_one);
    status = new Fl_Output(464, 381, 134, 16);
    bottom->end();
    bottom->resizable(nullptr);

    window->resizable(canvas);
    window->end();

    canvas->set_hscrollbar(hscroll);
    canvas->set_vscrollbar(vscroll);
    canvas->set_zoom_slider(zoom);
    canvas->set_status(status);
    canvas->set_options_anchor(options);
    canvas->set_tool(new ToolDot);
    canvas->attach(nullptr);
    set_save_reporter(report_in_question_box);
}

MainWindow::~MainWindow() {
    // The reporter is set for the whole program, so it is taken back before the window goes.
    set_save_reporter(nullptr);
    menu->menu(nullptr);  // the views array goes first; the bar must not reach it
    free_views();
    // Deletes the child widgets too, the canvas included. The images go later, in the base class
    // destructor, when no canvas refers to them any more.
    delete window;
    // The icons hold server pixmaps: they go while the display is still open.
    for (Fl_Pixmap*& p : tool_icons) {
        delete p;
        p = nullptr;
    }
    tkdos::close_display();
    delete directory;
}

// The labels come from str_printf and are released with free, the array with delete[]. Clearing
// the pointer and the count makes a second call harmless.
void MainWindow::free_views() {
    if (!views_) return;
    for (int i = 0; i < views_count_; ++i) std::free(const_cast<char*>(views_[i].text));
    delete[] views_;
    views_ = nullptr;
    views_count_ = 0;
}

void MainWindow::rebuild_views() {
    // Looked up while its array still exists. From free_views until the new pointer is set, the
    // menu bar refers to freed memory, so nothing in between may draw or search it.
    Fl_Menu_Item* item = const_cast<Fl_Menu_Item*>(menu->find_item("&Views"));
    free_views();
    views_count_ = count();
    // One more item than images: the zeroed last one ends the menu. Two images need three items.
    views_ = new Fl_Menu_Item[static_cast<size_t>(views_count_) + 1]();
    for (int i = 0; i < views_count_; ++i) {
        // A copy of its own, so the label does not depend on the attribute, which can change or go
        // with the image.
        views_[i].text = str_printf("%s", images[static_cast<size_t>(i)]->attr_or("Name", ""));
        views_[i].callback_ = cb_view;
        views_[i].user_data_ = reinterpret_cast<void*>(static_cast<intptr_t>(i));
        views_[i].flags = FL_MENU_RADIO | (i == current_index ? FL_MENU_VALUE : 0);
    }
    if (item) item->user_data(views_);
}

// Leaves the Views menu alone; callers that change the list rebuild it. An index outside the list
// attaches null.
void MainWindow::select(int index) {
    current_index = index;
    canvas->attach(current());
    canvas->redraw();
}

void MainWindow::run() {
    window->show();
    for (;;) {
        run_modal(window);
        // False means that the user cancelled or a save failed: the window stays and the modal
        // loop starts again. Images closed before that remain closed.
        if (close_all()) break;
    }
    window->hide();
}

bool MainWindow::has_unsaved() const {
    for (Image* image : images)
        if (image->modified()) return true;
    return false;
}

bool MainWindow::close_all() {
    // Each successful close removes the current image and selects the last one left, so the loop
    // ends when the list is empty.
    while (current())
        if (!close_image()) return false;
    return true;
}

namespace {

// Set only while save_file runs. The progress callback is a plain function without a context
// argument and finds its window here.
MainWindow* saving_window = nullptr;
std::chrono::steady_clock::time_point last_progress;

// While a save shows its progress the picture must not change under the writer: the user's input is dropped,
// drawing goes on.
int drop_input(int event, Fl_Window* window) {
    switch (event) {
        case FL_PUSH:
        case FL_RELEASE:
        case FL_DRAG:
        case FL_MOVE:
        case FL_MOUSEWHEEL:
        case FL_KEYDOWN:
        case FL_KEYUP:
        case FL_SHORTCUT:
        case FL_CLOSE:
        case FL_PASTE:
        case FL_DND_ENTER:
        case FL_DND_DRAG:
        case FL_DND_LEAVE:
        case FL_DND_RELEASE: return 0;
        // Fl::handle_ delivers the event directly. Fl::handle would call the installed dispatcher,
        // this function, again without end.
        default: return Fl::handle_(event, window);
    }
}

}  // namespace

void MainWindow::show_save_progress(double done) {
    MainWindow* self = saving_window;
    const auto now = std::chrono::steady_clock::now();
    // At most one update in 50 ms, so showing progress does not slow the save down.
    if (!self || now - last_progress < std::chrono::milliseconds(50)) return;
    last_progress = now;
    char text[32];
    // done is a fraction of 1 and the cast cuts off the rest: 0.5 shows 50, 0.999 shows 99.
    std::snprintf(text, sizeof text, "Saving %d %%", static_cast<int>(done * 100));
    self->status->value(text);
    // Fl::check redraws the status but also delivers waiting events, which could edit or close the
    // picture being written. The filter is in place just for this call, and the previous
    // dispatcher is put back.
    Fl_Event_Dispatch before = Fl::event_dispatch();
    Fl::event_dispatch(drop_input);
    Fl::check();
    Fl::event_dispatch(before);
}

bool MainWindow::save_file(Image* image, const char* path, const char* type) {
    // Copied, because the progress text replaces the contents of the status field before they are
    // restored.
    const std::string shown = status->value() ? status->value() : "";
    saving_window = this;
    // The first report waits a moment: a small picture is written before anything needs showing.
    last_progress = std::chrono::steady_clock::now();
    set_save_progress(show_save_progress);
    const bool written = save_image(image, path, type);
    // Both hooks are cleared after a failed save as well, before the result is returned.
    set_save_progress(nullptr);
    saving_window = nullptr;
    status->value(shown.c_str());
    return written;
}

// Returns true when the image is closed or none was open, false when it stays open; close_all
// stops on false.
bool MainWindow::close_image() {
    Image* image = current();
    if (!image) return true;
    if (image->modified()) {
        const char* file = image->get_attr("File");
        char* message = str_printf("Image '%s' has been changed\nWhat should i do ?", file ? file : "(Unnamed)");
        const int answer = ask("Image was changed", nullptr, message, "Save && Close", "Close", "Cancel");
        std::free(message);
        // 0 is "Save && Close" and 1 is "Close", which drops the changes. Any other answer leaves
        // the image open.
        if (answer == 0) {
            bool written;
            if (file) {
                // Copied so that the path does not depend on the image's attribute, which a save
                // may replace.
                const std::string path = file;
                written = save_file(image, path.c_str(), "*");
            } else {
                FileDialog dialog(directory, "Save file as ...", "Save", prefs, status);
                if (!dialog.run()) return false;
                int counter = 0;
                const std::string path = dialog.next_file(counter);
                written = save_file(image, path.c_str(), dialog.type());
            }
            // A picture that could not be written stays open: closing it would lose it.
            if (!written) return false;
            image->set_modified(false);
        } else if (answer != 1) {
            return false;
        }
    }
    // Deletes the image, so neither it nor file may be used after this.
    remove(image);
    rebuild_views();
    canvas->redraw();
    return true;
}

void MainWindow::new_image() {
    // Created outside the loop, so a refused size is still in the fields when the dialog comes up
    // again.
    Win_AskSize dialog("400", "320");
    for (;;) {
        if (!dialog.run()) return;
        const int w = std::atoi(dialog.width->value()), h = std::atoi(dialog.height->value());
        // atoi gives 0 for text that does not start with a number, so such input is refused here
        // too and the question is repeated.
        if (!dialog.width->valid() || !dialog.height->valid() || w <= 0 || h <= 0) continue;
        Image* image = Image::try_create(w, h);
        if (!image) {
            char* text = str_printf("Not enough memory for an image of %d x %d pixels", w, h);
            report("Can't create image", text);
            std::free(text);
            return;
        }
        add(image);
        return;
    }
}

void MainWindow::open_files() {
    FileDialog dialog(directory, "Open file ...", "Open", prefs, status);
    if (dialog.run()) {
        int counter = 0;
        while (const char* path = dialog.next_file(counter)) {
            std::string error;
            // Each file stands alone: a failure is reported and the next one is tried. The last
            // one loaded ends up as the current image.
            if (Image* image = load_image(path, dialog.type(), &error)) add(image);
            else report("Error while opening file", error.c_str());
        }
    }
    rebuild_views();
}

void MainWindow::browse() {
    BrowserDialog dialog(directory, prefs, status);
    if (dialog.run()) {
        int index = 0;
        while (const char* path = dialog.next_selected(index)) {
            std::string error;
            if (Image* image = load_image(path, "*", &error)) add(image);
            else fl_alert("%s", error.c_str());
        }
    }
    rebuild_views();
}

void MainWindow::save() {
    Image* image = current();
    if (!image) return;
    if (const char* file = image->get_attr("File")) {
        const std::string path = file;
        // After a failed write the image still counts as changed, and closing it asks again.
        if (save_file(image, path.c_str(), "*")) image->set_modified(false);
    } else {
        report("No filename !", "Can't save.  File has no name");
    }
}

void MainWindow::save_as() {
    Image* image = current();
    if (!image) return;
    FileDialog dialog(directory, "Save file as ...", "Save", prefs, status);
    if (!dialog.run()) return;
    int counter = 0;
    const std::string path = dialog.next_file(counter);
    if (save_file(image, path.c_str(), dialog.type())) image->set_modified(false);
    rebuild_views();  // the image is named after its new file
}

void MainWindow::undo() {
    Image* image = current();
    if (!image) return;
    image->undo();
    canvas->update_scrollbars();
    canvas->redraw();
}

void MainWindow::edit(void (*operation)(Image*, int, int)) {
    Image* image = current();
    if (!image) return;
    operation(image, 0, 0);
    // A quarter turn of a 60 x 40 picture makes it 40 x 60, so the scrollbars have to follow the
    // new size.
    canvas->update_scrollbars();
    canvas->redraw();
}

void MainWindow::resize() {
    Image* image = current();
    if (!image) return;
    resize_image(image);
    canvas->update_scrollbars();
    canvas->redraw();
}

void MainWindow::roll() {
    if (!current()) return;
    canvas->set_tool(new ToolRoll);
    // Switches off the other radio buttons without running their callbacks, so the tool just set
    // stays in place.
    hidden_radio->setonly();
}

// ---- size of a new image

Win_AskSize::Win_AskSize(const char* w, const char* h) {
    window = new Fl_Double_Window(348, 148, "Size of new image ?");
    window->callback(stop_modal);
    width = new Pattern_Input(56, 16, 80, 28, "Width:");
    width->value(w);
    width->set_pattern("%]0,65535]d");
    height = new Pattern_Input(56, 56, 80, 28, "Height:");
    height->value(h);
    height->set_pattern("%]0,65535]d");
    ok = new Fl_Return_Button(248, 112, 84, 28, "&OK");
    ok->callback(stop_modal);
    cancel = new Fl_Button(148, 112, 84, 28, "&Cancel");
    cancel->callback(stop_modal);
    window->end();
}

Win_AskSize::~Win_AskSize() { delete window; }

// run_modal returns the widget that ended it. Cancel and closing the window end it as well and
// count as a refusal.
bool Win_AskSize::run() { return run_modal(window) == ok; }

}  // namespace paint
