/*
 * Connects the four exchangeable dialog functions to the toolkit's boxes, once while the program
 * starts and again at each call of use_toolkit_dialogs.
 */
#include "sheet/Dialogs.h"

#include "toolkit-dos/DosPath.h"

#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>

std::function<std::optional<std::string>(const std::string&, const std::string&)> ask_text;
std::function<void(const std::string&)> show_message;
std::function<int(const std::string&, const std::string&, const std::string&)> ask_choice;
std::function<std::optional<std::string>(const std::string&, const std::string&, const std::string&)> choose_file;

void use_toolkit_dialogs() {
    ask_text = [](const std::string& prompt, const std::string& preset) -> std::optional<std::string> {
        const char* t = fl_input("%s", preset.c_str(), prompt.c_str());
        // A null result means cancelled, which stays distinct from an empty text that was
        // confirmed.
        if (!t) return std::nullopt;
        return std::string(t);
    };
    show_message = [](const std::string& text) { fl_message("%s", text.c_str()); };
    ask_choice = [](const std::string& q, const std::string& first, const std::string& second) {
        return fl_choice("%s", first.c_str(), second.c_str(), nullptr, q.c_str());
    };
    choose_file = [](const std::string& title, const std::string& pattern,
                     const std::string& preset) -> std::optional<std::string> {
        // Drive letters and DOS paths, typed or chosen, as every toolkit program takes them.
        std::string t = tkdos::choose_file(title.c_str(), pattern.c_str(), preset);
        // Here an empty name is the sign for no choice.
        if (t.empty()) return std::nullopt;
        return t;
    };
}

namespace {
// Runs during static initialisation. It must stay below the four function objects, since they are
// constructed in the order they are defined and cannot be assigned before that.
const bool dialogs_ready = (use_toolkit_dialogs(), true);
}
