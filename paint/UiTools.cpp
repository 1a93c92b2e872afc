/*
 * Runs windows modally, keeps named images in a search tree and builds the question box on the
 * modal loop. Everything modal turns on one shared pointer: run_modal clears it and handles events
 * until stop_modal, the callback of the box's window and buttons, fills it. ask looks for a
 * remembered answer among this run's, then in the preferences group, and opens a window only if
 * neither has one. set_ask_prefs has to come before ask for stored answers to be found, and
 * free_answers ends their use.
 */
#include "paint/UiTools.h"

#include "paint/Util.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_Preferences.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Window.H>
#include <FL/Fl_XPM_Image.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace paint {

namespace {
Fl_Widget* the_recorded = nullptr;
}

Fl_Widget* recorded_widget() { return the_recorded; }

// Closes nothing itself: run_modal tests the pointer after each Fl::wait. A null widget would
// leave the loop waiting.
void stop_modal(Fl_Widget* widget, void*) { the_recorded = widget; }

Fl_Widget* run_modal(Fl_Window* window, Fl_Widget* focus) {
    // An inner loop runs inside the Fl::wait of the outer one and both test the same pointer. The
    // old value is put back at the end, or the inner window's answer would end the outer loop too.
    Fl_Widget* outer = the_recorded;
    the_recorded = nullptr;
    const bool was_shown = window->shown() && window->visible();
    // A window already shown (the main window's own loop) is not made modal: the toolkit, closing a menu, hands
    // the modal state to the first modal window it finds, and a modal main window would then take the focus
    // back and be raised over the dialog the menu opened.
    if (!was_shown) {
        window->set_modal();
        window->show();
    }
    if (focus) focus->take_focus();
    // No other loop runs in this program: while the screen is switched to text the windows are hidden, and
    // the wait goes on until they come back.
    while (!the_recorded) Fl::wait(1e20);
    if (!was_shown) window->hide();
    Fl_Widget* result = the_recorded;
    the_recorded = outer;
    return result;
}

// ---- icons

namespace {
// A node of a binary search tree ordered by strcmp on name. The node owns image but only borrows
// name.
struct IconNode {
    IconNode* left = nullptr;
    IconNode* right = nullptr;
    const char* name = nullptr;
    Fl_Image* image = nullptr;
};
IconNode* icon_root = nullptr;

void free_node(IconNode* n) {
    if (!n) return;
    free_node(n->left);
    free_node(n->right);
    delete n->image;
    delete n;
}
}  // namespace

bool register_icon(const char* name, const char* const* xpm_data) {
    Fl_Image* image = nullptr;
    if (xpm_data) {
        // Fl_Pixmap refers to the XPM lines without copying them, so they have to live as long as
        // the icon.
        image = new Fl_Pixmap(xpm_data);
    } else {
        FILE* f = std::fopen(name, "rb");
        if (!f) return false;
        // Reading at most 255 bytes leaves room for the terminating zero sscanf needs.
        char head[256];
        size_t n = std::fread(head, 1, 255, f);
        std::fclose(f);
        head[n] = 0;
        char c = 0;
        if (std::sscanf(head, " /* XPM *%c", &c) != 1 || c != '/') return false;
        auto* xpm = new Fl_XPM_Image(name);
        if (xpm->w() <= 0 || xpm->h() <= 0) {
            delete xpm;
            return false;
        }
        image = xpm;
    }
    // at points to the link, not the node, so an empty root and an empty branch are filled by the
    // same code.
    IconNode** at = &icon_root;
    while (*at) {
        int c = std::strcmp(name, (*at)->name);
        if (c == 0) {
            // The old image is deleted, so pointers find_icon gave out for it end here. The node
            // keeps the name pointer of the first registration, and that text has to stay alive.
            delete (*at)->image;
            (*at)->image = image;
            return true;
        }
        at = c < 0 ? &(*at)->left : &(*at)->right;
    }
    *at = new IconNode;
    (*at)->name = name;
    (*at)->image = image;
    return true;
}

// The registry still owns the image returned; callers must not delete it.
Fl_Image* find_icon(const char* name) {
    for (IconNode* n = icon_root; n;) {
        int c = std::strcmp(name, n->name);
        if (c == 0) return n->image;
        n = c < 0 ? n->left : n->right;
    }
    return nullptr;
}

void free_icons() {
    free_node(icon_root);
    icon_root = nullptr;
}

// ---- questions

namespace {
Fl_Preferences* ask_prefs = nullptr;
// Parallel lists: entry i of both belongs to the same question, so they grow and are cleared
// together.
std::vector<std::string> session_titles;
std::vector<int> session_answers;
}  // namespace

void set_ask_prefs(Fl_Preferences* questions) { ask_prefs = questions; }

// The caller releases the key with std::free. Titles that differ only in replaced characters share
// a key: "a b" and "a-b" both give "a_b".
char* ask_key(const char* title) {
    char* key = str_printf("%s", title);
    for (char* p = key; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c) && c != '_') *p = '_';
    }
    return key;
}

void free_answers() {
    session_titles.clear();
    session_answers.clear();
    delete ask_prefs;
    ask_prefs = nullptr;
}

int ask(const char* title, Fl_Image* icon, const char* message, const char* b0, const char* b1, const char* b2,
        bool remember) {
    // A question that may not be remembered is never answered from memory either (an answer stored by an older
    // version, say).
    if (remember)
        for (size_t i = 0; i < session_titles.size(); ++i)
            if (session_titles[i] == title) return session_answers[i];
    char* key = ask_key(title);
    if (!ask_prefs) {
        warning("ui_tools.cxx.ask():ask_prefs=0");
    } else if (remember && ask_prefs->entryExists(key)) {
        int stored = 0;
        ask_prefs->get(key, stored, 0);
        std::free(key);
        return stored;
    }

    int w = 0, h = 0;
    fl_measure(message, w, h, 0);
    // "short" is widened to 350, giving a window of 350 + 88 = 438. Text wider than 600 wraps
    // inside its box.
    w = std::clamp(w, 350, 600);
    h = std::clamp(h, 16, 100);
    static int th = fl_height();
    // At least the icon's 64, so the row of choices starts below it.
    const int body = std::max(h, 64);

    auto* window = new Fl_Window(w + 88, th + 32 + body + 24, title);
    // The close box records the window itself, which matches no button, so the answer stays 10.
    window->callback(stop_modal);
    auto* icon_box = new Fl_Box(8, 8, 64, 64);
    icon_box->image(icon);
    auto* text = new Fl_Box(80, 8, w, h, message);
    text->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP);
    const int row = body + 16;
    auto* again = new Fl_Box(8, row, 70, th, "Ask again:");
    auto* always = new Fl_Round_Button(86, row, 70, th, "Always");
    auto* session = new Fl_Round_Button(166, row, 150, th, "Not in this session");
    auto* never = new Fl_Round_Button(316, row, 100, th, "Never");
    // Radio buttons in one parent exclude each other, so at most one choice is set.
    for (Fl_Button* b : {always, session, never}) b->type(FL_RADIO_BUTTON);
    always->setonly();
    if (!remember) {
        again->hide();
        always->hide();
        session->hide();
        never->hide();
    }
    const char* labels[3] = {b0, b1, b2};
    Fl_Button* buttons[3] = {nullptr, nullptr, nullptr};
    const int by = th + 24 + body;
    // Buttons are placed from the right edge leftwards, button 0 outermost, with 8 between them. A
    // null label takes no space, and the index in buttons stays that of the label.
    int x = window->w() - 8;
    for (int i = 0; i < 3; ++i) {
        if (!labels[i]) continue;
        int tw = 0, tt = 0;
        fl_measure(labels[i], tw, tt, 0);
        int bw = static_cast<int>(std::lround(tw)) + 16;
        x -= bw;
        if (i == 0) {
            // The return button gets 16 more for the arrow it draws beside its label.
            x -= 16;
            buttons[i] = new Fl_Return_Button(x, by, bw + 16, 24, labels[i]);
        } else {
            buttons[i] = new Fl_Button(x, by, bw, 24, labels[i]);
        }
        buttons[i]->callback(stop_modal);
        x -= 8;
    }
    window->end();

    Fl_Widget* pressed = run_modal(window);
    int answer = 10;
    for (int i = 0; i < 3; ++i)
        if (buttons[i] && pressed == buttons[i]) answer = i;
    if (remember && never->value()) {
        // Written at once: Esc ends the program without the orderly shutdown that would write it.
        if (ask_prefs) {
            ask_prefs->set(key, answer);
            ask_prefs->flush();
        }
    } else if (remember && session->value()) {
        session_titles.emplace_back(title);
        session_answers.push_back(answer);
    }
    // Deletes the child widgets as well, so the choices and the pressed button have to be read
    // before this.
    delete window;
    std::free(key);
    return answer;
}

void report(const char* title, const char* message) { ask(title, nullptr, message, "OK", nullptr, nullptr, false); }

}  // namespace paint
