// The ToDo page (one free text kept in "KWMFILES/todo.kwm") and the Preferences page (the font
// and size of the editors, lists and rows, and the sayings option).
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/fl_ask.H>

#include <cstdlib>

#include "diary/Diary.h"
#include "diary/SaveFile.h"
#include "diary/PageWidgets.h"

namespace diary {

Fl_Text_Editor* todo_editor;
Fl_Text_Buffer* todo_buffer;
Fl_Button* preferences_apply_button;
Fl_Button* preferences_save_button;
Fl_Check_Button* sayings_check;
Fl_Box* sample_box;
Fl_Slider* size_slider;
Fl_Slider* font_slider;

namespace {

// The to-do text as read or last written, and whether the file may be written over.
std::string todo_saved;
bool todo_unreadable = false;

Fl_Button* page_button(int x, int y, const char* label, const char* tip) {
    return make_page_button(x, y, 45, label, tip, cb_preferences);
}

// A step of 1 keeps the values whole, so converting them to int in cb_preferences loses nothing.
Fl_Slider* slider(int y, const char* label, const char* tip, double low, double high) {
    Fl_Slider* s = new Fl_Slider(220, y, 200, 20, label);
    s->tooltip(tip);
    s->type(FL_HOR_SLIDER);
    s->color(46);
    s->labelsize(13);
    s->range(low, high);
    s->step(1);
    s->callback(cb_preferences);
    return s;
}

}  // namespace

void make_todo_page() {
    todo_editor = new Fl_Text_Editor(220, 60, 515, 230);
    todo_editor->box(FL_DOWN_BOX);
    todo_editor->color(215);
    todo_editor->textfont(8);
    todo_editor->textsize(12);
}

void make_preferences_page() {
    preferences_apply_button = page_button(165, 220, "&Apply", "Apply the preferences to the editor windows - Alt+a");
    preferences_save_button = page_button(165, 190, "&Save", "Save the preferences  - Alt+s");
    sayings_check = new Fl_Check_Button(330, 160, 270, 20, "Show fortune when displaying blank notes");
    sayings_check->tooltip(
        "Check this to show a quotation from the \"fortune\" program database when "
        "displaying empty notes. The \"fortune\" program must be installed for this to work.");
    sayings_check->box(FL_FLAT_BOX);
    sayings_check->down_box(FL_DOWN_BOX);
    sayings_check->color(47);
    sayings_check->labelsize(13);
    sayings_check->align(FL_ALIGN_WRAP | FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    sayings_check->callback(cb_preferences);
    sample_box = new Fl_Box(425, 43, 305, 60, "Sample text");
    sample_box->tooltip("Appearance of the text");
    sample_box->box(FL_DOWN_BOX);
    sample_box->color(7);
    sample_box->labelsize(13);
    // The slider ranges match the ones parse_preferences accepts, so any value chosen here is read
    // back unchanged.
    size_slider = slider(83, "Font size", "Change the size of the letters by dragging the button", 1.0, 64.0);
    size_slider->value(12.0);
    font_slider = slider(43, "Font", "Change the font by dragging the button", 0.0, 15.0);
    Fl_Box* line = new Fl_Box(215, 123, 515, 2);
    line->box(FL_EMBOSSED_FRAME);
}

void load_todo() {
    todo_unreadable = false;
    std::string data;
    FileResult file = read_whole_file(kTodoFile, data);
    if (!file.ok && !file.missing) {
        todo_unreadable = true;
        fl_alert(
            "The to-do list could not be read.\n%s\n\n"
            "The file is left as it is: what you write there now is not saved.",
            file.error.c_str());
    }
    if (data.size() > kTextFileLimit) data.resize(kTextFileLimit);
    todo_buffer->text(data.c_str());
    // The saved text is taken back from the buffer, not from data, since the two can differ:
    // text() stops at a zero byte, so a file with one would otherwise look changed at once. FLTK
    // returns an allocated copy, which the caller has to free.
    char* t = todo_buffer->text();
    todo_saved = t;
    std::free(t);
}

// Returns true when nothing would be lost, which is not the same as having written the file.
bool save_todo() {
    char* t = todo_buffer->text();
    std::string data = t;
    std::free(t);
    if (data.size() > kTextFileLimit) data.resize(kTextFileLimit);
    if (todo_unreadable) {
        // With an unreadable file, an empty editor holds nothing that could be lost, so no message
        // is needed.
        if (data.empty()) return true;
        report_not_saved("the to-do list", std::string(kTodoFile) + " could not be read, so it is not written over");
        return false;
    }
    FileResult r = write_file_atomic(kTodoFile, data);
    // A file that cannot be written but already holds the list loses nothing.
    if (!r.ok && data != todo_saved) {
        report_not_saved("the to-do list", r.error);
        return false;
    }
    // Later comparisons are made against this text, so it is updated only once the file is known
    // to hold it.
    todo_saved = data;
    return true;
}

// Compares the whole text, so typing something and removing it again counts as no change.
bool todo_changed() {
    if (!todo_buffer) return false;
    char* t = todo_buffer->text();
    bool changed = todo_saved != t;
    std::free(t);
    return changed;
}

// Any failure to read, a missing file included, quietly gives the defaults.
void load_preferences() {
    std::string data;
    prefs = read_whole_file(kPreferencesFile, data).ok ? parse_preferences(data) : DiaryPreferences{};
}

bool save_preferences() {
    FileResult r = write_file_atomic(kPreferencesFile, format_preferences(prefs));
    if (!r.ok) {
        fl_alert("The preferences could not be saved.\n%s", r.error.c_str());
        return false;
    }
    return true;
}

// Passes prefs on to the widgets of several pages and uses them unchecked, so all those pages must
// be made first. The redraw calls are needed because setting a font or size does not repaint a
// widget.
void apply_preferences() {
    Fl_Font font = static_cast<Fl_Font>(prefs.font);
    Fl_Fontsize size = static_cast<Fl_Fontsize>(prefs.size);
    for (Fl_Text_Editor* e : {journal_editor, todo_editor, contact_editor}) {
        e->textfont(font);
        e->textsize(size);
        e->redraw();
    }
    for (Fl_Browser* b : {journal_hits, appointment_hits}) {
        b->textfont(font);
        b->textsize(size);
        b->redraw();
    }
    // Both list pages have ten rows, so one loop serves them.
    for (int k = 0; k < 10; ++k)
        for (Fl_Box* b : {appointment_time_row[k], appointment_text_row[k], holiday_day_row[k], holiday_month_row[k],
                          holiday_text_row[k]}) {
            b->labelfont(font);
            b->labelsize(size);
            b->redraw();
        }
    for (Fl_Input* in :
         {appointment_time_input, appointment_text_input, holiday_day_input, holiday_month_input, holiday_text_input}) {
        in->textfont(font);
        in->textsize(size);
        in->redraw();
    }
}

// Brings the controls in line with prefs. Setting a value from code does not run the callback, so
// cb_preferences cannot copy a slider that has not been set yet back into prefs.
void refresh_preferences_page() {
    font_slider->value(prefs.font);
    size_slider->value(prefs.size);
    sample_box->labelfont(static_cast<Fl_Font>(prefs.font));
    sample_box->labelsize(static_cast<Fl_Fontsize>(prefs.size));
    sample_box->redraw();
    sayings_check->value(prefs.sayings);
}

// Runs for both sliders, the check box and both buttons. Each event copies the sliders into prefs
// and updates the sample at once; the editors, lists and rows change only with Apply or Save.
void cb_preferences(Fl_Widget* w, void*) {
    prefs.font = static_cast<int>(font_slider->value());
    prefs.size = static_cast<int>(size_slider->value());
    sample_box->labelfont(static_cast<Fl_Font>(prefs.font));
    sample_box->labelsize(static_cast<Fl_Fontsize>(prefs.size));
    sample_box->redraw();
    // The option is taken over only when the box itself was clicked, and is stored as 0 or 1, the
    // only values the file accepts.
    if (w == sayings_check) prefs.sayings = sayings_check->value() ? 1 : 0;
    if (w == preferences_apply_button) apply_preferences();
    if (w == preferences_save_button) {
        apply_preferences();
        // The result is not needed here: save_preferences reports a failure itself, and the new
        // look stays applied either way.
        save_preferences();
    }
}

}  // namespace diary
