// The Contacts page: one free-text record at a time in the details editor, with a drop-down list
// of every record's first line; the records are sorted and written whenever the diary saves.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Select_Browser.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/fl_ask.H>

#include <cstdio>
#include <cstdlib>

#include "diary/ContactBook.h"
#include "diary/Diary.h"
#include "diary/SaveFile.h"
#include "diary/PageWidgets.h"

namespace diary {

// The page's state: records is the working list, saved the list last read or written, and current
// the number of the shown contact, counted from 1, so its record is records[current - 1].
ContactPage contacts;
Fl_Box* contact_first_line_box;
Fl_Button* contact_list_button;
Fl_Text_Editor* contact_editor;
Fl_Text_Buffer* contact_buffer;
Fl_Select_Browser* contact_list;
Fl_Button* contact_prev_button;
Fl_Button* contact_next_button;
Fl_Box* contact_counter_box;
Fl_Button* contact_add_button;
Fl_Button* contact_modify_button;
Fl_Button* contact_delete_button;

namespace {

// Signed, so that it compares directly with current and with the browser's line numbers.
int count() { return static_cast<int>(contacts.records.size()); }

// Fl_Text_Buffer::text() hands out a copy made with malloc, which the caller has to free.
std::string editor_text() {
    char* t = contact_buffer->text();
    std::string s = t ? t : "";
    std::free(t);
    return s;
}

Fl_Button* page_button(int x, int y, int w, const char* label, const char* tip) {
    return make_page_button(x, y, w, label, tip, cb_contacts);
}

// Line k of the list stands for records[k - 1], so the lines are added in record order.
void fill_list(size_t cut) {
    contact_list->clear();
    for (const std::string& r : contacts.records) contact_list->add(first_line(r, cut).c_str());
    contact_list->redraw();
}

}  // namespace

// Each widget joins the FLTK group that is open when this runs. The list is created after the
// editor because their areas overlap: a later child is drawn on top and is offered mouse events
// first.
void make_contacts_page() {
    contact_first_line_box = new Fl_Box(240, 35, 335, 20);
    contact_first_line_box->tooltip("This box displays the first line of the contact data");
    contact_first_line_box->box(FL_EMBOSSED_BOX);
    contact_first_line_box->color(230);
    contact_first_line_box->selection_color(47);
    contact_first_line_box->labelsize(13);
    contact_first_line_box->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    contact_list_button = page_button(220, 35, 20, "@2>", "Click to show list of Contacts");
    contact_editor = new Fl_Text_Editor(220, 60, 515, 230, "Details");
    contact_editor->align(FL_ALIGN_TOP_RIGHT);
    contact_editor->box(FL_DOWN_BOX);
    contact_editor->color(247);
    contact_editor->labelsize(13);
    contact_editor->textfont(8);
    contact_editor->textsize(12);
    contact_list = new Fl_Select_Browser(240, 55, 335, 130);
    contact_list->tooltip("This box displays the first line of each record");
    contact_list->type(FL_HOLD_BROWSER);
    contact_list->box(FL_NO_BOX);
    contact_list->color(230);
    contact_list->selection_color(15);
    contact_list->labelsize(13);
    contact_list->textfont(8);
    contact_list->textsize(12);
    // FL_WHEN_NOT_CHANGED makes the callback run even when the line already held is clicked again;
    // without it such a click would leave the list open.
    contact_list->when(FL_WHEN_RELEASE | FL_WHEN_NOT_CHANGED);
    contact_list->callback(cb_contacts);
    contact_list->format_char(0);  // a first line is shown as it stands
    contact_list->hide();
    contact_prev_button = page_button(175, 65, 25, "@2<", "Previous contact");
    contact_next_button = page_button(175, 85, 25, "@2>", "Next contact");
    contact_counter_box = new Fl_Box(165, 110, 45, 20);
    contact_counter_box->tooltip("Contact displayed/Total number");
    contact_counter_box->box(FL_EMBOSSED_BOX);
    contact_counter_box->color(230);
    contact_counter_box->labelsize(13);
    contact_add_button = page_button(165, 135, 45, "&Add", "Add a new contact - Alt+a");
    contact_modify_button = page_button(165, 160, 45, "&Modify", "Modify this contact - Alt+m");
    contact_delete_button = page_button(165, 185, 45, "&Delete", "Delete this contact - Alt+d");
}

// A missing file is replaced by an empty one and counts as no contacts. A file that cannot be read
// or parsed sets unreadable, which keeps save_contacts from writing over it.
void load_contacts() {
    contacts.records.clear();
    contacts.saved.clear();
    contacts.unreadable = false;
    std::string bytes;
    FileResult file = read_whole_file(kContactFile, bytes);
    if (file.missing) {
        // The empty file the diary starts with.
        FileResult made = write_file_atomic(kContactFile, "");
        if (!made.ok) fl_alert("Attention!\n%s", made.error.c_str());
    } else {
        std::string why;
        if (!file.ok) {
            why = file.error;
        } else {
            ParseResult parsed = parse_contact_file(bytes, contacts.records);
            if (!parsed.ok) why = std::string(kContactFile) + " is damaged: " + parsed.error;
        }
        if (!why.empty()) {
            contacts.records.clear();
            contacts.unreadable = true;
            fl_alert(
                "The contacts could not be read.\n%s\n\n"
                "The file is left as it is: contacts added now are not saved.",
                why.c_str());
        }
    }
    contacts.saved = contacts.records;
    // This is 1 even when there are no records; show_contact and contact_counter check the count
    // before they use it.
    contacts.current = 1;
    // Lines start at 18 characters at most; show_contact later replaces the line of a contact it
    // shows with up to 38.
    fill_list(kListLineAtLoad);
}

// Returns false only when contacts would be lost, after reporting why. The sort comes before the
// formatting, so the file is written in byte order.
bool save_contacts() {
    sort_contacts(contacts.records);
    if (contacts.unreadable) {
        // With no records there is nothing to lose, so an unreadable file alone does not count as
        // a failed save.
        if (contacts.records.empty()) return true;
        report_not_saved("the contacts", std::string(kContactFile) + " could not be read, so it is not written over");
        return false;
    }
    FileResult r = write_file_atomic(kContactFile, format_contact_file(contacts.records));
    // A file that cannot be written but already holds the contacts loses nothing.
    if (!r.ok && contacts.records != contacts.saved) {
        report_not_saved("the contacts", r.error);
        return false;
    }
    // unsaved_work compares against this copy, so it changes only once the file holds these
    // records.
    contacts.saved = contacts.records;
    return true;
}

// Shows contact k, counted from 1. An empty book or a number out of range blanks the editor and
// the first-line box instead of failing.
void show_contact(int k) {
    if (count() == 0 || k < 1 || k > count()) {
        contact_buffer->text("");
        contact_first_line_box->copy_label("");
        contact_first_line_box->redraw();
        return;
    }
    std::string& record = contacts.records[k - 1];
    std::string first = first_line(record);
    contact_first_line_box->copy_label(plain_label(first).c_str());
    contact_first_line_box->redraw();
    contact_buffer->text(record.c_str());
    record = editor_text();  // what the editor holds is the record
    // The list may have fewer lines than k, so the size is checked before the line's text is
    // replaced.
    if (k <= contact_list->size()) contact_list->text(k, first.c_str());
    contact_list->redraw();
}

// Gives "3/12" for the third of twelve contacts and an empty box when there are none.
void contact_counter(int k) {
    char text[32] = "";
    if (count() != 0) std::snprintf(text, sizeof text, "%i/%i", k, count());
    contact_counter_box->copy_label(text);
    contact_counter_box->redraw();
}

// One callback serves every button of the page and the list, told apart by the widget. Add, Modify
// and Delete change only the records in memory; the file follows at the next save_contacts.
void cb_contacts(Fl_Widget* w, void*) {
    int& current = contacts.current;
    if (w == contact_add_button) {
        // Add takes whatever the editor holds as a new record, so an empty editor or a full book
        // makes it do nothing.
        if (count() >= kMaxContacts || contact_buffer->length() == 0) return;
        contacts.records.push_back(editor_text());
        // The new record is the last one: with four contacts before, current becomes 5.
        current = count();
        contact_list->add(first_line(contacts.records.back()).c_str());
        show_contact(current);
        contact_counter(current);
        contact_list->redraw();
    } else if (w == contact_modify_button) {
        if (contact_buffer->length() == 0 || current < 1 || current > count()) return;
        // Only the text changes here; the record keeps its place until the next save sorts the
        // book.
        contacts.records[current - 1] = editor_text();
        show_contact(current);
    } else if (w == contact_delete_button) {
        if (count() == 0 || current < 1 || current > count()) return;
        contacts.records.erase(contacts.records.begin() + (current - 1));
        // Browser lines count from 1, so current is the right line here, while the vector needed
        // current - 1.
        contact_list->remove(current);
        // Deleting the last of three leaves a count of 2, so current drops from 3 to 2. Deleting
        // the only contact gives 0, which the next line raises to 1, and show_contact then blanks
        // the page.
        if (current > count()) current = count();
        if (current < 1) current = 1;
        show_contact(current);
        contact_counter(current);
    } else if (w == contact_next_button) {
        if (current < count()) ++current;
        show_contact(current);
        contact_counter(current);
    } else if (w == contact_prev_button) {
        if (current > 1) --current;
        show_contact(current);
        contact_counter(current);
    } else if (w == contact_list_button) {
        // Fl_Browser has its own visible(int line), which hides the widget's visible(); the cast
        // reaches the latter.
        if (static_cast<Fl_Widget*>(contact_list)->visible()) contact_list->hide();
        else contact_list->show();
    } else if (w == contact_list) {
        int line = contact_list->value();
        // value() is 0 when no line is selected; the last contact is taken then, or 1 when the
        // book is empty.
        current = line < 1 || line > count() ? count() : line;
        if (current < 1) current = 1;
        contact_list->hide();
        show_contact(current);
        contact_counter(current);
        // The open list lay over part of the editor, which has to be drawn again.
        contact_editor->redraw();
    }
}

}  // namespace diary
