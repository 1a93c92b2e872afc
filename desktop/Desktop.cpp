/*
 * Runs an icon desktop with a Start menu on FLTK and launches programs from it. init_drives maps
 * the DOS drives to host folders and has to come before run_desktop, since pictures, scripts and
 * settings are looked up through that mapping. Icon clicks, chosen files and most menu entries
 * meet in write_launch_script. That either writes doit.bat and ends the process with an exit code,
 * or goes through run_in_place, run_words and spawn_wait and comes back to the windows. The icons,
 * the window and the flag for unsaved moves are shared through desk().
 */
#include "desktop/Desktop.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Clock.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_XPM_Image.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>
#include <FL/Fl_Shared_Image.H>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <strings.h>

#include "desktop/LaunchScript.h"
#include "platform/DosFs.h"
#include "toolkit-dos/DosPath.h"
#include "toolkit-dos/Grad1.h"
#include "toolkit-dos/Keys.h"
#include "toolkit-dos/PictureFile.h"
#include "toolkit-dos/RunLoop.h"
#include "toolkit-dos/Screen.h"

namespace fs = std::filesystem;
namespace dos = platform::dos;

namespace qevo {

namespace {

// Both folders end in a backslash because file names are appended to them directly.
const char* const kNetDir = "\\deskapps\\tcpipnet\\";
const char* const kNicDir = "\\deskapps\\tcpipnet\\nic\\";

// Drag state of the whole desk.
int g_dx = 0, g_dy = 0;
// Set by the first accepted FL_DRAG and cleared at release, so that letting go of a moved icon
// does not also launch it.
bool g_dragged = false;
std::vector<Fl_XPM_Image*> g_images;
// Pictures of the desk that are there but damaged: said once, when the desk is up.
std::vector<std::string> g_bad_pictures;

// Whether a picture file may go to the stock reader. A missing one shows nothing, as ever; a damaged
// one is noted with its reason instead of reaching the reader.
bool picture_fits(const std::string& host, const std::string& shown_name, const char* format) {
    std::error_code ec;
    if (!fs::exists(host, ec)) return false;
    tkdos::PictureHeader header;
    std::string why = tkdos::check_picture_file(host, &header);
    // The format is compared once the check has passed; a sound picture of another kind is refused
    // too, since the caller hands the file to a reader for one format.
    if (why.empty() && std::strcmp(header.format, format) != 0) why = std::string("not an ") + format + " picture";
    if (why.empty()) return true;
    std::fprintf(stderr, "qevo: %s: %s\n", shown_name.c_str(), why.c_str());
    g_bad_pictures.push_back(shown_name + ": " + why);
    return false;
}

// Runs as a timeout callback. With 13 entries it lists 10 and adds "and 3 more".
void say_bad_pictures(void*) {
    if (g_bad_pictures.empty()) return;
    std::string text = "These pictures are damaged and not shown:";
    const size_t kShown = 10;  // the message stays on the screen however many there are
    for (size_t i = 0; i < g_bad_pictures.size() && i < kShown; ++i) text += "\n" + g_bad_pictures[i];
    if (g_bad_pictures.size() > kShown) text += "\nand " + std::to_string(g_bad_pictures.size() - kShown) + " more";
    // Emptied before the alert, which runs its own event loop until it is closed.
    g_bad_pictures.clear();
    // The text goes through "%s" because file names may hold percent signs.
    fl_alert("%s", text.c_str());
}

// A file that cannot be opened gives an empty string, the same as an empty file; a caller that
// must tell them apart passes ok.
std::string read_host_file(const std::string& path, bool* ok = nullptr) {
    std::ifstream in(path, std::ios::binary);
    if (ok) *ok = bool(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string host_cwd() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// A file in the desktop's working folder, as a DOS path for the drive layer.
std::string working_file(const char* name) {
    std::string d = dos::DosPathOfHost(host_cwd());
    // A working folder outside every mapped drive has no DOS form, so the bare name is returned.
    if (d.empty()) return name;
    if (d.back() != '\\') d += '\\';
    return d + name;
}

bool host_executable(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

bool dos_executable(const std::string& dos_path) {
    auto h = dos::HostPath(dos_path);
    return h && host_executable(*h);
}

bool dos_exists(const std::string& dos_path) {
    auto h = dos::HostPath(dos_path);
    struct stat st;
    return h && stat(h->c_str(), &st) == 0;
}

std::string desktop_drive() { return std::string(1, dos::CurrentDrive()) + ":"; }

// What a run of a program came to: its exit status, or why it could not be started.
struct RunResult {
    // -1 stands for a program that could not be started and also for one that did not exit
    // normally, such as one ended by a signal. In the second case failure stays empty, so test
    // failure to learn whether it started.
    int status = 0;
    std::string failure;  // empty when the program was started
};

// Runs a program with its arguments (no shell) in the current folder and waits for it. A program
// that cannot be started says why through a pipe that a successful exec closes.
RunResult spawn_wait(const std::string& program, const std::vector<std::string>& args, bool search_path) {
    // Text already printed must reach the screen before the program's own output.
    std::fflush(stdout);
    int fds[2];
    // O_CLOEXEC makes a successful exec close the child's writing end, which the parent reads as
    // end of file.
    if (pipe2(fds, O_CLOEXEC) != 0) return {-1, std::strerror(errno)};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (search_path) execvp(program.c_str(), argv.data());
        else execv(program.c_str(), argv.data());
        // Reached when exec has failed. The child sends errno and leaves with _exit, because exit
        // would run the desktop's own exit handlers and flush its copied buffers.
        const int error = errno;
        if (write(fds[1], &error, sizeof error) < 0) _exit(127);
        _exit(127);
    }
    // While the parent held this end open, the read below would not see end of file after a
    // successful exec.
    close(fds[1]);
    if (pid < 0) {
        const int error = errno;
        close(fds[0]);
        return {-1, std::strerror(error)};
    }
    int error = 0;
    ssize_t got;
    // Blocks until the exec succeeds, giving 0 bytes, or fails, giving one whole int. A signal may
    // interrupt the wait, so EINTR tries again.
    do got = read(fds[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(fds[0]);
    int st = 0;
    // The child is collected even when its exec failed; otherwise it would stay behind as a
    // zombie.
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
    if (got == static_cast<ssize_t>(sizeof error)) return {-1, program + ": " + std::strerror(error)};
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, {}};
}

// The batch interpreter of the toolkit tree (the launcher), at the root of drive C:.
std::string batch_interpreter() {
    auto root = dos::DriveRoot('C');
    return root ? *root + "/qiral-loop" : std::string();
}

RunResult run_batch(const std::string& host_bat, const std::vector<std::string>& args) {
    std::string interp = batch_interpreter();
    if (interp.empty() || access(interp.c_str(), X_OK) != 0) {
        std::printf("Cannot run %s: no batch interpreter\n", host_bat.c_str());
        return {-1, "there is no batch interpreter (qiral-loop at the root of drive C:)"};
    }
    // The interpreter gets --batch, the host path of the script and then the script's own
    // arguments, with no shell to split them again.
    std::vector<std::string> a{"--batch", host_bat};
    a.insert(a.end(), args.begin(), args.end());
    return spawn_wait(interp, a, false);
}

bool ends_with_nocase(const std::string& s, const char* ext) {
    size_t n = std::strlen(ext);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, ext) == 0;
}

// The last part of a DOS or host path.
std::string base_name(const std::string& path) {
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The desktop's outside text editor is the host's: $VISUAL, else $EDITOR, else Debian's "editor"
// (the one the system administrator chose). It gets the files as host paths.
RunResult run_host_editor(const std::vector<std::string>& args) {
    std::vector<std::string> words;
    for (const char* var : {"VISUAL", "EDITOR"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            // The variable may carry options: "vim -n" becomes the program vim and a first
            // argument -n. A value of blanks yields no words, and the search goes on to the next
            // variable.
            words = split_words(v);
            if (!words.empty()) break;
        }
    }
    if (words.empty()) words = {"editor"};
    for (const auto& a : args) {
        // Only an argument with a drive or a backslash is translated. Options and plain names pass
        // unchanged, and so does a path that has no host form.
        auto h = tkdos::has_drive_prefix(a) || a.find('\\') != std::string::npos ? dos::HostPath(a) : std::nullopt;
        words.push_back(h ? *h : a);
    }
    // Copied before the erase, which would otherwise remove the name; spawn_wait adds the program
    // itself as the first argv entry.
    const std::string program = words[0];
    words.erase(words.begin());
    RunResult r = spawn_wait(program, words, true);
    if (!r.failure.empty()) r.failure = "the text editor " + r.failure;
    return r;
}

// keyb, which loads a national keyboard layout for the desktop and every program after it, is on an X
// display the server's layout, set with setxkbmap.
RunResult run_host_keyb(const std::vector<std::string>& args) {
    const std::string code = args.empty() ? std::string() : args[0];
    // An empty layout marks a code that has no match, and nothing is run. A non-zero exit of
    // setxkbmap is turned into a failure text as well, so the user sees it in the message box.
    const XkbLayout x = xkb_layout_of(code);
    if (x.layout.empty()) return {-1, "there is no keyboard layout \"" + code + "\""};
    std::vector<std::string> a{"-layout", x.layout};
    if (!x.variant.empty()) a.insert(a.end(), {"-variant", x.variant});
    RunResult r = spawn_wait("setxkbmap", a, true);
    if (r.failure.empty() && r.status != 0) r.failure = "setxkbmap refused the layout " + x.layout;
    return r;
}

// Runs one command line's words the way the interpreter would find them: a DOS path or a name in
// the current folder (also with .com, .exe, .bat added), else a program of the host.
RunResult run_words(const std::vector<std::string>& words) {
    // An empty command counts as success: status 0 and no failure.
    if (words.empty()) return {};
    std::vector<std::string> args(words.begin() + 1, words.end());
    const std::string& name = words[0];
    std::vector<std::string> candidates{name};
    // For "edit" the order is edit, edit.com, edit.exe, edit.bat, and the first one that can be
    // run wins. A name with a dot is tried as it stands.
    if (name.find('.') == std::string::npos)
        for (const char* ext : {".com", ".exe", ".bat"}) candidates.push_back(name + ext);
    for (const auto& c : candidates) {
        auto h = dos::HostPath(c);
        if (!h) continue;
        struct stat st;
        if (stat(h->c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // The toolkit tree keeps each program in a folder of its own name (\deskapps\vimora\vimora).
            auto inner = dos::HostPath(c + "\\" + fs::path(*h).filename().string());
            if (inner && host_executable(*inner)) return spawn_wait(*inner, args, false);
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        // Tested before the execute bit, so a batch file goes to the interpreter even when the
        // host marks it executable.
        if (ends_with_nocase(c, ".bat")) return run_batch(*h, args);
        if (host_executable(*h)) return spawn_wait(*h, args, false);
    }
    // The outside editor the file-type dispatch names (c:\deskapps\editor) is the host's own.
    if (strcasecmp(base_name(name).c_str(), "editor") == 0) return run_host_editor(args);
    if (strcasecmp(base_name(name).c_str(), "keyb") == 0 || strcasecmp(base_name(name).c_str(), "keyb.com") == 0)
        return run_host_keyb(args);
    // A backslash or a colon marks a DOS path, which is not searched for on the host's PATH.
    bool dosy = name.find('\\') != std::string::npos || name.find(':') != std::string::npos;
    if (!dosy) {
        std::string host = name;
        // The host's programs have no DOS extension, so "unzip.exe" is looked up as "unzip".
        if (ends_with_nocase(host, ".exe") || ends_with_nocase(host, ".com")) host.resize(host.size() - 4);
        RunResult r = spawn_wait(host, args, true);
        // Only "no such file" goes on to the general message below. Any other reason, such as a
        // missing permission, is more useful to the user and is returned as it is.
        if (r.failure.empty() || r.failure != host + ": " + std::strerror(ENOENT)) return r;
    }
    std::printf("Bad command or file name\n");
    return {-1, "there is no program " + name + " on this system"};
}

RunResult interactive_interpreter() {
    const char* shell = std::getenv("SHELL");
    return spawn_wait(shell && *shell ? shell : "/bin/sh", {}, true);
}

// Every program that could not be started is said in a message box, once the windows are back.
void say_not_started(const std::string& command, const RunResult& r) {
    // An exit status other than 0 is not reported here; the program did run and could speak for
    // itself.
    if (r.failure.empty()) return;
    fl_alert("Cannot start %s\n%s", command.c_str(), r.failure.c_str());
}

// Runs on the text screen and comes back to the windows afterwards.
struct TextScreen {
    TextScreen() { tkdos::screen_suspend_toggle(); }
    ~TextScreen() {
        // Toggling is conditional because the same call both suspends and resumes: if the windows
        // were already back, a second toggle would suspend them again.
        if (tkdos::screen_suspended()) tkdos::screen_suspend_toggle();
    }
};

void run_dos_command(const std::string& text, int pause_seconds) {
    RunResult r;
    {
        // The inner block ends the text screen before say_not_started, so the message box opens
        // with the windows restored.
        TextScreen t;
        r = run_words(split_words(text));
        std::fflush(stdout);
        // The pause leaves the output readable before the windows cover it; a program that did not
        // start has nothing to show.
        if (pause_seconds > 0 && r.failure.empty()) sleep(pause_seconds);
    }
    say_not_started(text, r);
}

void change_folder(const std::string& dos_path) {
    // The drive layer and the process each have a current folder. Both have to move together,
    // because child processes inherit the host one.
    if (dos::ChDir(dos_path)) {
        auto h = dos::HostPath(dos_path);
        if (h && chdir(h->c_str()) != 0) std::perror("chdir");
    }
}

}  // namespace

Desk& desk() {
    static Desk d;
    return d;
}

int IconBox::live_count = 0;

IconBox::IconBox(int x, int y) : Fl_Box(x, y, 80, 50) {
    box(FL_NO_BOX);
    ++live_count;
}

IconBox::~IconBox() { --live_count; }

// Returns 1 after an alert when the file cannot be read, and entry then keeps its former content.
int IconBox::read_entry(const std::string& file) {
    bool ok = false;
    std::string text = read_host_file(file, &ok);
    if (!ok) {
        fl_alert("Unable to open dop file");
        return 1;
    }
    entry = parse_desktop_entry(text);
    return 0;
}

int IconBox::handle(int event) {
    switch (event) {
        case FL_PUSH:
            if (Fl::event_button() != FL_RIGHT_MOUSE) {
                // Keeps the distance from the pointer to the icon's corner. An icon at x 100
                // pressed at 130 gives -30, so a pointer at 150 puts it at 120 and the icon does
                // not jump under the pointer.
                g_dx = x() - Fl::event_x();
                g_dy = y() - Fl::event_y();
            }
            // FLTK sends the later drag and release events to the widget that accepted the push,
            // so this must be 1.
            return 1;
        case FL_DRAG: {
            int nx = Fl::event_x() + g_dx, ny = Fl::event_y() + g_dy;
            if (nx <= 4 && ny <= 4) return 1;
            g_dragged = true;
            position(nx, ny);
            // saved_x and saved_y are what save_icon_positions writes; setting the widget's
            // position alone would lose the move at the next start.
            saved_x = nx;
            saved_y = ny;
            desk().moved = true;
            // The whole window is redrawn, since the icon has no box of its own and the background
            // must be repainted where it stood.
            if (desk().window) desk().window->redraw();
            return 1;
        }
        case FL_RELEASE:
            if (Fl::event_button() == FL_RIGHT_MOUSE) return 1;
            if (g_dragged) {
                g_dragged = false;
                return 1;
            }
            if (entry.is_folder()) {
                std::string chosen = tkdos::choose_file("Select ...", "*.*", entry.TryExec);
                if (!chosen.empty()) dispatch_file(chosen);
            } else if (entry.Exec == "shell") {
                write_launch_script("command.com", "", "");
            } else {
                write_launch_script(entry.Exec.c_str(), entry.TryExec.c_str(), entry.Path.c_str());
            }
            return 1;
        default: return Fl_Box::handle(event);
    }
}

void init_drives() {
    std::string cwd = host_cwd();
    if (dos::GetEnv("DOS_DRIVES").empty()) {
        // The desktop lives in \desktop of the toolkit tree: that tree is drive C:.
        fs::path here(cwd);
        // Started in /home/q/desktop, this gives C=/home/q; started in a folder of another name,
        // that folder itself becomes the root. A DOS_DRIVES that is already set is left alone.
        std::string root = strcasecmp(here.filename().c_str(), "desktop") == 0 ? here.parent_path().string() : cwd;
        setenv("DOS_DRIVES", ("C=" + root).c_str(), 1);
    }
    dos::InitDrivesFromEnvironment();
    // The lookup needs the mapping made just above. The drive is chosen first, then its folder, so
    // DOS paths without a drive start from the same place as host ones.
    std::string d = dos::DosPathOfHost(cwd);
    if (!d.empty()) {
        dos::SetCurrentDrive(d[0]);
        dos::ChDir(d);
    }
}

// The new boxes join whichever FLTK group is open, so the caller must keep the scroll area open
// during this call.
void load_desktop_icons(int area_w, int area_h) {
    std::vector<IconPosition> table;
    {
        bool ok = false;
        std::string cfg = read_host_file("qevo.cfg", &ok);
        if (ok) table = parse_icon_positions(cfg);
    }
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(".", ec)) {
        std::string n = e.path().filename().string();
        if (n.size() >= 4 && n.compare(n.size() - 4, 4, ".dop") == 0) files.push_back(n);
    }
    // Directory order is not defined. Sorting gives icons without a stored position the same grid
    // cells at each start, as long as the files stay the same.
    std::sort(files.begin(), files.end());
    IconGrid grid(area_w, area_h);
    for (const auto& f : files) {
        if (desk().icons.size() >= static_cast<size_t>(kMaxIcons) || grid.full()) break;
        auto* icon = new IconBox(grid.x(), grid.y());
        icon->read_entry(f);
        desk().icons.push_back(icon);
        // The key is the entry's Name, not its file name, so a renamed entry loses its place and
        // two entries of one Name find the same position.
        const IconPosition* p = find_position(table, icon->entry.Name);
        if (p) {
            icon->position(p->x, p->y);
            icon->saved_x = p->x;
            icon->saved_y = p->y;
        }
        std::string img = icon->entry.image_file();
        auto host = dos::HostPath(img);
        const std::string file = host ? *host : img;
        if (picture_fits(file, img, "XPM")) {
            auto* image = new Fl_XPM_Image(file.c_str());
            g_images.push_back(image);
            icon->image(image);
        }
        // FLTK keeps these pointers without copying the text, so entry must stay unchanged for as
        // long as the icon shows them.
        icon->label(icon->entry.Name.c_str());
        icon->tooltip(icon->entry.Comment.c_str());
        icon->align(FL_ALIGN_BOTTOM | FL_ALIGN_INSIDE);
        // An icon with a stored position uses up no grid cell. Both kinds end with saved_x and
        // saved_y set, because the next save writes every icon.
        if (!p) {
            icon->saved_x = grid.x();
            icon->saved_y = grid.y();
            grid.advance();
        }
    }
}

void save_icon_positions() {
    std::vector<IconPosition> out;
    for (IconBox* i : desk().icons) out.push_back({i->entry.Name, i->saved_x, i->saved_y});
    // Cleared first so that a failure that sets no errno is not explained by some older error.
    errno = 0;
    if (!dos::WriteFileAtomic(working_file("qevo.cfg"), format_icon_positions(out))) {
        // The system's reason on a line of its own.
        const int error = errno;
        if (error) fl_alert("Unable to open cfg file\n%s", std::strerror(error));
        else fl_alert("Unable to open cfg file");
        return;
    }
    // Reached after a successful write; on failure the moves still count as unsaved.
    desk().moved = false;
}

// Returns 1 when the launch is refused or no script came about, and 0 for a null command or one
// run in place. On the batch route a launch does not return at all, because the process exits.
int write_launch_script(const char* command, const char* folder, const char* start_folder) {
    if (!command) return 0;
    std::string cmd = command, dir = folder ? folder : "", start = start_folder ? start_folder : "";
    bool batch = is_batch_command(cmd);
    if (batch || dos_executable(program_file(cmd, dir))) {
        // The three strings become lines of a batch file, so each is checked before anything is
        // written.
        if (unsafe_for_batch(cmd) || unsafe_for_batch(dir) || unsafe_for_batch(start)) {
            fl_alert("Unable to launch: the command holds characters a batch file cannot carry");
            return 1;
        }
        std::string doit = working_file("doit.bat");
        if (!dos::WriteFileAtomic(doit, build_launch_script(cmd, dir, start, desktop_drive())))
            fl_alert("Unable to open doit.bat");
        if (dos_exists(doit)) {
            // std::exit ends the desktop, so the positions are saved and the display closed
            // beforehand; EXIT_RUN_DOIT tells the calling process how it ended.
            save_icon_positions();
            tkdos::close_display();
            std::exit(EXIT_RUN_DOIT);
        }
        fl_alert("Could not generate doit.bat file");
        return 1;
    }
    // Folder and command are joined with nothing between them, so the folder must bring its own
    // closing backslash. The start folder is not used on this route.
    run_in_place(dir + cmd);
    return 0;
}

void run_in_place(const std::string& text) {
    if (text == "readme") {
        // The window is created with new and left to FLTK's event loop, so this returns at once.
        new ShowTextWindow("\\desktop\\readme.txt", 0);
        return;
    }
    std::string host_dir = host_cwd();
    std::string dos_dir = std::string(1, dos::CurrentDrive()) + ":" + dos::CurrentDir();
    RunResult r;
    {
        TextScreen t;
        auto words = split_words(text);
        if (text == "command.com") {
            std::printf("\n-> Please enter EXIT to return <-\n\n");
            r = interactive_interpreter();
        } else if (words.empty()) {
            // Blank text opens the interpreter too, without the hint about EXIT.
            r = interactive_interpreter();
        } else {
            r = run_words(words);
        }
        std::fflush(stdout);
        if (chdir(host_dir.c_str()) != 0) std::perror("chdir");
        dos::ChDir(dos_dir);
    }
    say_not_started(text.empty() ? "the command interpreter" : text, r);
}

void dispatch_file(const std::string& path) {
    // The commands need the DOS form of the chosen file.
    std::string p = tkdos::has_drive_prefix(path) ? path : dos::DosPathOfHost(path);
    // A host path outside the mapped drives has no DOS form and is passed on unchanged.
    if (p.empty()) p = path;
    auto h = dos::HostPath(p);
    bool exe = h ? host_executable(*h) : host_executable(path);
    dispatch_chosen_file(p, exe, [](const std::string& text, const std::string& folder, const std::string& start) {
        write_launch_script(text.c_str(), folder.c_str(), start.c_str());
    });
}

// ---- Start menu ---------------------------------------------------------------------------------

void show_start_menu(Fl_Widget*, void*) {
    std::vector<Fl_Menu_Item> m;
    // Builds the flat array FLTK expects: FL_SUBMENU opens a level and an item with null text
    // closes it. Each submenu below therefore needs its own end(), and the last one closes the
    // whole menu.
    auto item = [&m](const char* label, Fl_Callback* cb, const void* data, int flags = 0) {
        Fl_Menu_Item it{};
        it.text = label;
        it.callback_ = cb;
        it.user_data_ = const_cast<void*>(data);
        it.flags = flags;
        m.push_back(it);
    };
    auto end = [&m] { m.push_back(Fl_Menu_Item{}); };
    item("Settings...", nullptr, nullptr, FL_SUBMENU);
    item("Internet Connection", nullptr, nullptr, FL_SUBMENU);
    item("Load paket driver", load_packet_driver, "");
    item("TCPInfo", show_tcp_info, "");
    item("Ping", ping_host, "");
    end();
    item("Keyboard...", nullptr, nullptr, FL_SUBMENU);
    for (const auto& k : kKeyboardLayouts) item(k.label, set_keyboard_layout, k.value);
    end();
    item("Screen...", nullptr, nullptr, FL_SUBMENU);
    for (const auto& s : kScreenModes) item(s.label, set_screen_mode, s.value);
    end();
    end();
    item("Search program file", start_menu_action, reinterpret_cast<void*>(1));
    item("Run program", start_menu_action, reinterpret_cast<void*>(2));
    item("Exit", start_menu_action, reinterpret_cast<void*>(3));
    end();
    // popup waits for a choice and returns a pointer into m, or null when the menu is dismissed.
    // It runs no callback itself, so the next line does, while m is still alive.
    const Fl_Menu_Item* picked = m[0].popup(0, desk().window->h() - 112);
    if (picked && picked->callback()) picked->do_callback(desk().start_button, picked->user_data());
}

void start_menu_action(Fl_Widget* w, void* data) {
    // The pointer carries a small number instead of an address, as set in show_start_menu.
    long what = reinterpret_cast<long>(data);
    if (!w || what == 0) return;
    if (what == 1) {
        // The programs of this system are host executables without a DOS extension: the chooser shows
        // every file first, and the DOS programs alone as its second choice.
        std::string p =
            tkdos::choose_file("Open ...", "All files (*)\tDOS programs (*.{com,COM,exe,EXE,bat,BAT})", host_cwd());
        if (p.empty()) return;
        for (char& c : p)
            if (c == '/') c = '\\';
        write_launch_script(p.c_str(), "", "");
    } else if (what == 2) {
        // Null means the dialog was cancelled.
        const char* answer = fl_input("Enter command:", nullptr);
        if (answer) write_launch_script(answer, "", "");
    } else if (what == 3) {
        save_icon_positions();
        tkdos::close_display();
        std::exit(EXIT_LEAVE);
    }
}

void set_keyboard_layout(Fl_Widget*, void* code) {
    // Unless a DOS program named keyb is found first, this ends in run_host_keyb with the code as
    // its argument.
    std::string cmd = std::string("keyb ") + static_cast<const char*>(code);
    write_launch_script(cmd.c_str(), "", "");
}

void set_screen_mode(Fl_Widget*, void* arguments) {
    std::string cmd = std::string("setscr.bat ") + static_cast<const char*>(arguments);
    write_launch_script(cmd.c_str(), "", "");
}

// ---- Network set-up -------------------------------------------------------------------------------

void load_packet_driver(Fl_Widget*, void*) {
    // fl_choice returns the index of the button, so 1 is "Yes". The card menu follows either way.
    if (fl_choice("Do you want QIRAL to try to determine your network adapter ?", "No", "Yes", nullptr) == 1)
        run_dos_command(std::string(kNetDir) + "nic.bat", 1);
    show_network_card_menu();
    std::string start = std::string(kNicDir) + "start.bat";
    // A start.bat in the card's folder takes precedence; without one, the first .com file found
    // there is loaded.
    if (dos_exists(start)) {
        change_folder("\\deskapps\\tcpipnet\\nic");
        run_dos_command(start, 5);
        // Goes back because qevo.cfg and doit.bat are resolved against the working folder.
        change_folder("\\desktop");
        return;
    }
    dos::SearchRec rec;
    if (dos::FindFirst(std::string(kNicDir) + "*.com",
                       dos::faHidden | dos::faSysFile | dos::faReadOnly | dos::faArchive, rec) == 0)
        run_dos_command(std::string(kNicDir) + rec.Name + " 0x60", 5);
}

void show_network_card_menu() {
    std::vector<Fl_Menu_Item> m;
    for (const auto& c : kNetworkCards) {
        Fl_Menu_Item it{};
        it.text = c.label;
        it.callback_ = install_packet_driver;
        it.user_data_ = const_cast<char*>(c.value);
        m.push_back(it);
    }
    m.push_back(Fl_Menu_Item{});
    const Fl_Menu_Item* picked = m[0].popup(20, 5);
    // The driver is installed by a direct call, because popup only reports the choice; a dismissed
    // menu changes nothing.
    if (picked) install_packet_driver(nullptr, picked->user_data());
}

void empty_nic_folder() {
    dos::SearchRec rec;
    std::vector<std::string> names;
    const uint8_t mask = dos::faHidden | dos::faSysFile | dos::faReadOnly | dos::faArchive;
    // Names are gathered first and erased afterwards, so the search is not disturbed by files
    // vanishing under it. Folders and names holding a separator are skipped, which keeps the
    // deletion inside this one folder.
    for (int r = dos::FindFirst(std::string(kNicDir) + "*.*", mask, rec); r == 0; r = dos::FindNext(rec))
        if (!(rec.Attr & dos::faDirectory) && rec.Name.find_first_of("/\\") == std::string::npos && rec.Name != "." &&
            rec.Name != "..")
            names.push_back(rec.Name);
    for (const auto& n : names) dos::EraseFile(std::string(kNicDir) + n);
}

void install_packet_driver(Fl_Widget*, void* archive) {
    std::string name = archive ? static_cast<const char*>(archive) : "";
    if (name.empty()) return;
    if (name == "SWSVPKT") {
        run_dos_command("SWSVPKT", 2);
        std::exit(EXIT_RUN_DOIT);
    }
    // Files of the previous card must go first: load_packet_driver takes any start.bat or .com it
    // finds here.
    empty_nic_folder();
    // The host's unzip takes the archive and the target as host paths.
    auto zip = dos::HostPath(std::string(kNetDir) + name + ".zip");
    auto nic = dos::HostPath(kNicDir);
    RunResult r;
    {
        TextScreen t;
        // With -o unzip overwrites without asking, so it does not stop for an answer.
        if (zip && nic) r = spawn_wait("unzip", {"-o", *zip, "-d", *nic}, true);
        else std::printf("No archive %s%s.zip\n", kNetDir, name.c_str());
        std::fflush(stdout);
        if (r.failure.empty()) sleep(2);
    }
    say_not_started("unzip", r);
}

void show_tcp_info(Fl_Widget*, void*) {
    std::string bat = std::string(kNetDir) + "tcpinfo.bat";
    if (auto h = dos::HostPath(bat)) say_not_started(bat, run_batch(*h, {}));
    std::string txt = std::string(kNetDir) + "tcpinfo.txt";
    new ShowTextWindow(txt.c_str(), 4);
    // The window read the text into its own buffer while it was constructed, so the file can go
    // now; erasing it earlier would leave the window empty.
    dos::EraseFile(txt);
}

void ping_host(Fl_Widget*, void*) {
    const char* answer = fl_input("Enter IP address (with dots) or URL:", "www.debian.org");
    if (!answer) return;
    // The answer becomes an argument of a batch file: only a host name or an address is passed on.
    if (!is_host_name_or_address(answer)) {
        fl_alert("Not a host name or address: %s", answer);
        return;
    }
    run_dos_command(std::string(kNetDir) + "ping.bat " + answer, 1);
}

ShowTextWindow::ShowTextWindow(const char* file, int font) : Fl_Double_Window(620, 460), file_(file ? file : "") {
    buffer_ = new Fl_Text_Buffer();
    display_ = new Fl_Text_Display(20, 20, 600, 440);
    display_->copy_label(file_.c_str());
    display_->textfont(font);
    display_->buffer(buffer_);
    // Closes the window's group, so that widgets created later do not become its children.
    end();
    // A file that cannot be read leaves the window open and empty, with the path as the display's
    // label.
    if (auto text = dos::ReadFile(file_)) buffer_->text(text->c_str());
    show();
}

// ---- Start-up -------------------------------------------------------------------------------------

int run_desktop() {
    fl_register_images();
    Fl::get_system_colors();
    tkdos::set_scheme("grad1");
    // The first function tells whether icons have moved since the last save, and the second saves
    // them.
    tkdos::install_keys([] { return desk().moved; },
                        [] {
                            save_icon_positions();
                            return true;
                        });
    auto* win = new DeskWindow(420, 300, "QEVO 1.0b");
    desk().window = win;
    // The screen is the mode NANOSCR names; without it, the whole X screen.
    bool has_mode = false;
    tkdos::ScreenMode mode = tkdos::screen_mode(&has_mode);
    if (has_mode) {
        // A 640 by 480 mode gives a window of 635 by 460. The task bar then starts at 418 and is
        // 42 high, which reaches the bottom edge.
        win->resize(0, 0, mode.width - 5, mode.height - 20);
    } else {
        win->fullscreen();
        win->resize(0, 0, Fl::w() - 5, Fl::h() - 20);
    }
    const int W = win->w(), H = win->h();
    auto* area = new Fl_Scroll(0, 0, W, H - 41);
    area->box(FL_FLAT_BOX);
    // Children are drawn in the order they were added, so the wallpaper must come before the icons
    // or it would cover them.
    auto* wall = new Fl_Box(0, 0, W - 5, H - 50);
    {
        if (!picture_fits("wallimg.png", "wallimg.png", "PNG")) {
            area->color(140);
        } else {
            Fl_PNG_Image png("wallimg.png");
            if (png.h() <= 0) area->color(140);
            else wall->image(png.copy(W - 5, H - 50));
        }
    }
    load_desktop_icons(area->w(), area->h());
    // Ends the scroll area, so that the bar, the button and the clock belong to the window and do
    // not scroll with the icons.
    area->end();
    new Fl_Box(FL_UP_BOX, 0, H - 42, W, 42, "");
    auto* start = new Fl_Button(0, H - 42, 80, 42, "Start");
    start->color(63);
    start->labelcolor(255);
    start->labelfont(1);
    start->labelsize(18);
    start->clear_visible_focus();
    start->callback(show_start_menu);
    desk().start_button = start;
    char date[100];
    std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, " %a %d %b ", std::localtime(&now));
    auto* date_box = new Fl_Box(FL_DOWN_BOX, W - 135, H - 32, 90, 22, nullptr);
    // Copied because date is a local array, which a plain label would merely point to.
    date_box->copy_label(date);
    new Fl_Clock(W - 39, H - 40, 39, 39, "");
    win->resizable(win);
    win->end();
    win->xclass("qevo");
    win->show();
    tkdos::refresh_title(win);
    // Fires from the event loop, once the desk is up, and reports what load_desktop_icons and the
    // wallpaper check have gathered.
    Fl::add_timeout(0, say_bad_pictures);
    return tkdos::run();
}

}  // namespace qevo
