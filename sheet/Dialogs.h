// The boxes the file, insert and calculator commands show. Each is exchangeable, so that the engine's
// tests give the answers a user would; the program uses the toolkit's own boxes.
#pragma once

#include <functional>
#include <optional>
#include <string>

// fl_input: the text entered, or nothing when cancelled.
extern std::function<std::optional<std::string>(const std::string& prompt, const std::string& preset)> ask_text;
// fl_message.
extern std::function<void(const std::string& text)> show_message;
// fl_choice with two buttons: 0 for the first, 1 for the second.
extern std::function<int(const std::string& question, const std::string& first, const std::string& second)> ask_choice;
// fl_file_chooser: the chosen name, or nothing when cancelled.
extern std::function<std::optional<std::string>(const std::string& title, const std::string& pattern,
                                                const std::string& preset)>
    choose_file;
// Puts the toolkit's boxes back (tests that changed them call it when they end).
void use_toolkit_dialogs();
