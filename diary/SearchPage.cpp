// Finding text: the next match on the Journal, Appointments or Contacts page, and on the Global
// Search page every day of every month file that holds it; a double click on a line opens it.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/filename.H>

#include <cstdlib>

#include "diary/CMultiTabs.h"
#include "diary/Diary.h"
#include "diary/SaveFile.h"
#include "diary/Search.h"

namespace diary {

// Shared by the searches on all pages: the text last looked for, and for the journal, appointments
// and contacts the 1-based position of the last match. Position 0 makes the next search start at
// the first entry.
SearchState search;
Fl_Output* search_text_output;
Fl_Browser* journal_hits;
Fl_Browser* appointment_hits;

namespace {

Fl_Browser* hit_list(int x, const char* label, const char* tip) {
    Fl_Browser* b = new Fl_Browser(x, 70, 250, 220, label);
    b->tooltip(tip);
    b->type(FL_HOLD_BROWSER);
    b->color(238);
    b->labelsize(13);
    b->textsize(12);
    b->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
    // With both flags a double click or Enter calls the callback even when the line was already
    // selected, as it is after the first click of the pair.
    b->when(FL_WHEN_ENTER_KEY | FL_WHEN_NOT_CHANGED);
    b->callback(cb_search_hit);
    // Turns off the browser's "@" formatting codes, so lines appear exactly as added.
    b->format_char(0);
    return b;
}

// Selects the day of the shown month as a click on its button does.
bool open_day(int day) {
    // button_of_day gives 0 for a day the shown month does not have.
    int j = button_of_day(cal, day);
    if (j == 0 || !day_button[j]->visible()) return false;
    // The button's index travels inside the callback's pointer argument; it is a number and must
    // not be dereferenced.
    cb_day_button(day_button[j], reinterpret_cast<void*>(static_cast<long>(j)));
    return true;
}

}  // namespace

// FLTK adds new widgets to the group that is open at the time, so the page's group must be current
// when this runs. It must also run before any global search, which writes to these three widgets.
void make_search_page() {
    search_text_output = new Fl_Output(220, 35, 215, 20, "has been located in the");
    search_text_output->align(FL_ALIGN_RIGHT);
    search_text_output->tooltip("Text which was searched for");
    search_text_output->box(FL_EMBOSSED_BOX);
    search_text_output->color(221);
    search_text_output->labelsize(13);
    search_text_output->textfont(8);
    search_text_output->textsize(12);
    journal_hits = hit_list(220, "journal entries for :",
                            "Notes containing the search text. Double-click a line to see it in Journal tab.");
    appointment_hits =
        hit_list(485, "and appointments for : ",
                 "Appointments containing the search text. Double-click a line to see it in Appointmentl tab.");
}

void cb_search() {
    Fl_Widget* shown = tabs->value();
    // Saving comes first because the global search reads the month files from disk and would
    // otherwise miss what was just typed. The search goes on even when the save fails.
    save_all();
    std::string typed = search_input->value();
    // An empty input leaves the earlier text and positions as they were.
    if (typed.empty()) return;
    search.text = typed.substr(0, kSearchTextMax);
    const std::string& text = search.text;
    if (shown == page_search) {
        global_search();
    } else if (shown == page_contacts) {
        int n = static_cast<int>(contacts.records.size());
        // Starts after the last match and goes round: from position 3 of 5 it tries 4, 5, 1, 2 and
        // then 3 itself. Positions count from 1 but records from 0, hence k - 1.
        int i = next_match(search.contacts, n,
                           [&](int k) { return contacts.records[k - 1].find(text) != std::string::npos; });
        // Stored even when it is 0, so a search without a match makes the next one start at the
        // first contact.
        search.contacts = i;
        if (i == 0) return;
        contacts.current = i;
        show_contact(i);
        contact_counter(i);
    } else if (shown == page_journal || shown == page_appointments) {
        bool journal = shown == page_journal;
        // A reference, so that the result below is stored in the page's own position and the two
        // pages advance separately.
        int& position = journal ? search.journal : search.appointments;
        // Only days the shown month has can be opened.
        int i = next_match(position, kMonthDays, [&](int d) {
            if (button_of_day(cal, d) == 0) return false;
            return journal ? note_matches(book, d, text) : appointments_match(book, d, text);
        });
        position = i;
        if (i != 0) open_day(i);
    }
}

void global_search() {
    // An empty input keeps the last text, so the lists are then filled again for that text.
    if (search_input->size() > 0) search.text = std::string(search_input->value()).substr(0, kSearchTextMax);
    search_text_output->value(search.text.c_str());
    journal_hits->clear();
    appointment_hits->clear();
    dirent** entries = nullptr;
    // The numeric sort puts 2011-3 before 2011-12, which gives the result lines in month order. A
    // negative count, for a folder that cannot be listed, skips the loop and the freeing.
    int n = fl_filename_list(kDataFolder, &entries, fl_numericsort);
    for (int i = 0; i < n; ++i) {
        const char* name = entries[i]->d_name;
        // Only a coarse filter: "ab-3.kwm" passes it and is refused later by
        // parse_month_file_name.
        if (fl_filename_match(name, "*-*.kwm")) search_month_file(std::string(kDataFolder) + "/" + name);
    }
    if (n > 0) fl_filename_free_list(&entries, n);
    journal_hits->redraw();
    appointment_hits->redraw();
}

void search_month_file(const std::string& path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name.
    std::string name = path.substr(path.rfind('/') + 1);
    std::optional<MonthFileName> month = parse_month_file_name(name);
    if (!month) return;
    std::string bytes;
    // A file that cannot be read is passed over without a message, and the search goes on with the
    // others.
    if (!read_whole_file(path, bytes).ok) return;
    MonthMatches found = search_month_bytes(bytes, *month, search.text);
    for (const std::string& line : found.journal) journal_hits->add(line.c_str());
    for (const std::string& line : found.appointments) appointment_hits->add(line.c_str());
}

// Switches the window to another month without saving the one on show, so callers must save first,
// as cb_search_hit does.
void show_month(int year, int month) {
    cal.year = year;
    cal.month = month;
    read_cal_month();
    // Empties all ten rows so that no appointment of the previous month stays on show.
    for (int k = 0; k < 10; ++k) {
        appointment_time_row[k]->copy_label("");
        appointment_text_row[k]->copy_label("");
        appointment_time_row[k]->redraw();
        appointment_text_row[k]->redraw();
    }
    month_file = month_file_name(cal.year, cal.month);
    read_month_file();
    number_day_buttons();
    colour_holidays();
}

void cb_search_hit(Fl_Widget* w, void*) {
    Fl_Browser* list = static_cast<Fl_Browser*>(w);
    if (!save_all()) return;  // the shown month stays while it could not be saved
    int line = list->value();
    // value() is 0 while no line is selected.
    if (line < 1 || line > list->size()) return;
    // The line's text is the only link back to its date; nothing else is stored with it.
    std::optional<SearchHit> hit = parse_result_line(list->text(line));
    if (!hit) return;
    show_month(hit->year, hit->month);
    int j = button_of_day(cal, hit->day);
    // A month file can hold a hit on a day its month lacks, such as 31 February; the month then
    // opens on day 1.
    if (j == 0) j = button_of_day(cal, 1);
    select_day_button(j);
    show_note();
    if (list == journal_hits) {
        tabs->value(page_journal);
        show_note();
    } else {
        tabs->value(page_appointments);
        // FLTK runs no callback for a value set from code, so the tab change is handled by a
        // direct call.
        cb_tab_changed(tabs, nullptr);
    }
}

}  // namespace diary
