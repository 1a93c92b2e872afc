// The toolkit's file chooser with the DOS path rules: its folder change, preset value, name field
// and new-folder command are defined again here (the build makes the stock ones weak), with the
// toolkit's own behaviour kept where the DOS rules do not differ. Its folder is a host folder, a DOS
// folder ("C:/DOCS", listed from where the drive map keeps it) or empty for the drive list.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_ask.H>
#include <FL/filename.H>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit-dos/DosPath.h"

namespace {

std::string process_folder() {
    char buf[FL_PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// A file in a folder; the root ("/", "C:/") has its separator already.
std::string in_folder(const char* folder, std::string_view name) {
    std::string s = folder;
    if (s.empty() || s.back() != '/') s += '/';
    s.append(name);
    return s;
}

// Where a name entered for a new folder is made: as it is when it begins with a separator or a
// drive prefix, else in the chooser's folder.
std::string new_folder_path(const char* folder, const char* name) {
    if (tkdos::is_dir_sep(name[0]) || tkdos::has_drive_prefix(name)) return tkdos::on_current_drive(name);
    return in_folder(folder, tkdos::forward_slashes(name));
}

}  // namespace

void Fl_File_Chooser::directory(const char* folder) {
    if (!folder) folder = ".";
    if (*folder)
        std::snprintf(directory_, sizeof directory_, "%s", tkdos::chooser_folder(folder, process_folder()).c_str());
    else directory_[0] = '\0';  // the drive list
    if (shown()) rescan();
}

void Fl_File_Chooser::value(const char* file) {
    if (!file || !*file) {
        directory(directory_);
        fileName->value("");
        okButton->deactivate();
        return;
    }
    const std::string path = tkdos::absolute_path(tkdos::on_current_drive(file), process_folder());
    std::string name;
    const size_t slash = path.rfind('/');
    if (fl_filename_isdir(path.c_str())) {
        directory(path.c_str());
    } else if (slash == std::string::npos) {
        directory(".");
        name = path;
    } else {
        std::string folder = path.substr(0, slash);
        if (folder.empty()) folder = "/";
        directory(folder.c_str());
        name = path.substr(slash + 1);
    }
    fileName->value(path.c_str());
    fileName->position(0, static_cast<int>(path.size()));
    okButton->activate();
    fileList->deselect(0);
    fileList->redraw();
    if (name.empty()) return;
    for (int i = 1; i <= fileList->size(); ++i)
        if (tkdos::same_folder(fileList->text(i), name)) {
            fileList->topline(i);
            fileList->select(i);
            break;
        }
}

// Called when the chooser is shown: the list is read again and the preset file's entry, in any
// letter case, selected.
void Fl_File_Chooser::rescan_keep_filename() {
    const char* fn = fileName->value();
    if (!fn || !*fn || tkdos::is_dir_sep(fn[std::strlen(fn) - 1])) {
        rescan();
        return;
    }
    const std::string path = fn;
    fileList->load(directory_, sort);
    if (!showHiddenButton->value()) remove_hidden_files();
    update_preview();
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int i = 1; i <= fileList->size(); ++i)
        if (tkdos::same_folder(fileList->text(i), name)) {
            fileList->topline(i);
            fileList->select(i);
            okButton->activate();
            return;
        }
    if (type_ & CREATE) okButton->activate();
    else okButton->deactivate();
}

void Fl_File_Chooser::newdir() {
    const char* name = fl_input("%s", nullptr, new_directory_label);
    if (!name || !*name) return;
    const std::string path = new_folder_path(directory_, name);
    const int err = tkdos::make_folder(path);
    if (err && err != EEXIST) {
        fl_alert("%s", std::strerror(err));
        return;
    }
    directory(path.c_str());
}

// Called on every change of the name field and on Enter.
void Fl_File_Chooser::fileNameCB() {
    const char* typed = fileName->value();
    if (!typed || !*typed) {
        okButton->deactivate();
        return;
    }
    char buf[FL_PATH_MAX];
    std::string path = typed;
    if (std::strchr(typed, '~') || std::strchr(typed, '$')) {
        fl_filename_expand(buf, sizeof buf, typed);
        path = buf;
        value(buf);
    }
    // The toolkit puts the process folder in front of every name not beginning with "/", at each
    // change, and leaves the cursor at the field's start: the first letter of a DOS path, typed alone,
    // became "/folder/C" and the next letters went in front of it (unless a completion moved the
    // cursor back). A name that begins with a separator or a drive letter stays as it is typed, and
    // after the folder is put in front the cursor stays at the end.
    if (directory_[0] && !tkdos::typed_name_is_rooted(path)) {
        fl_filename_absolute(buf, sizeof buf, path.c_str());
        path = buf;
        value(buf);
        fileName->position(fileName->mark(), fileName->mark());
    }
    const auto ok_button = [this] {
        const char* v = fileName->value();
        if (((type_ & CREATE) || tkdos::path_exists(v)) && (!fl_filename_isdir(v) || (type_ & DIRECTORY)))
            okButton->activate();
        else okButton->deactivate();
    };

    const int key = Fl::event_key();
    if (key == FL_Enter || key == FL_KP_Enter) {
        if (tkdos::is_bare_drive(path) ||
            (_fl_filename_isdir_quick(path.c_str()) && !tkdos::same_folder(path, directory_))) {
            directory(path.c_str());
        } else if ((type_ & CREATE) || tkdos::path_exists(path.c_str())) {
            if (!_fl_filename_isdir_quick(path.c_str()) || (type_ & DIRECTORY)) {
                update_preview();
                if (callback_) (*callback_)(this, data_);
                window->hide();
            }
        } else {
            fl_alert("%s", existing_file_label);
        }
        return;
    }
    if (key == FL_Delete || key == FL_BackSpace) {
        fileList->deselect(0);
        fileList->redraw();
        ok_button();
        return;
    }

    // A separator typed: the part before the last one is the folder to show, when it is not shown yet.
    size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return;
    std::string folder = path.substr(0, slash);
    std::string name = path.substr(slash + 1);
    if (!tkdos::same_folder(folder, directory_) && (!folder.empty() || std::strcmp(directory_, "/") != 0)) {
        directory(folder.empty() ? "/" : folder.c_str());
        path = in_folder(directory_, name);
        fileName->value(path.c_str());
        fileName->position(static_cast<int>(path.size()));
        slash = path.size() - name.size() - 1;
    }

    // Completion from the list, in any letter case; the completed part is selected so that the next
    // letter typed replaces it.
    std::vector<std::string_view> names;
    for (int i = 1; i <= fileList->size(); ++i) names.emplace_back(fileList->text(i));
    const tkdos::Completion c = tkdos::complete_name(name, names);
    if (c.line) fileList->topline(c.line);
    const int at = static_cast<int>(slash + 1);
    if (c.line && c.text.size() == name.size() && name.size() == std::strlen(fileList->text(c.line))) {
        fileList->deselect(0);
        fileList->select(c.line);
        fileList->redraw();
    } else if (c.line && c.text.size() > name.size()) {
        // The toolkit calls this again for the replaced text: a single match then gets its row selected.
        fileName->replace(at, at + static_cast<int>(name.size()), c.text.c_str());
        fileName->position(at + static_cast<int>(c.text.size()), at + static_cast<int>(name.size()));
    } else if (c.line && c.text.empty()) {
        fileList->deselect(0);
        fileList->redraw();
    }
    ok_button();
}
