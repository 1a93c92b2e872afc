/*
 * Runs DOS-style commands on a POSIX host: programs are forked and executed as host processes,
 * while batch files are interpreted line by line in this process. FindOnDrive maps a DOS name to a
 * host file; RunProgram falls back to the host's PATH for bare names, and RunBatch hands the file
 * to a Batch. Program lines of a batch go back through RunProgram and nested batch files through
 * the same Batch, so these share the last exit code and the saved variables. Drive and directory
 * changes go to the dos layer and are not undone here, unlike changes to the environment.
 */
#include "platform/DosExec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>

#include "platform/Bios.h"
#include "platform/DosFs.h"
#include "platform/Script.h"

namespace platform::dosexec {

namespace {

std::string Lower(std::string s) {
    // tolower needs a value in the range of unsigned char; a plain char above 127 may be negative.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Only s is lowered, so tail must be given in lower case.
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && Lower(s.substr(s.size() - tail.size())) == tail;
}

bool IsFile(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The host file a command word names: the DOS path as given, or with .com, .exe or .bat added.
std::string FindOnDrive(const std::string& name) {
    std::vector<std::string> candidates = {name};
    const std::size_t slash = name.find_last_of("\\/:");
    // Only a dot after the last separator counts as an extension: "C:\A.B\RUN" is also tried with
    // the three endings, "RUN.EXE" only as it stands. The first candidate that is a regular file
    // wins, so .com comes before .exe and .exe before .bat.
    if (name.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        for (const char* ext : {".com", ".exe", ".bat"}) candidates.push_back(name + ext);
    for (const std::string& c : candidates)
        if (auto host = dos::HostPath(c); host && IsFile(*host)) return *host;
    return {};
}

std::string HostCwd() {
    auto host = dos::HostPath(std::string(1, dos::CurrentDrive()) + ":" + dos::CurrentDir());
    return host ? *host : ".";
}

// Forks and runs the argument vector; with search the first word is looked up on the PATH.
Result Spawn(const std::string& file, const std::vector<std::string>& argv, bool search) {
    Result r;
    // The pointers refer to the strings in argv, which outlive the call; exec wants char* but does
    // not change the text.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::string cwd = HostCwd();
    // Writes out buffered text before the child starts, so that earlier output appears ahead of
    // the child's.
    std::fflush(nullptr);
    // The pipe tells a failed exec from a program that ran and returned 127 by itself.
    int pipeFd[2];
    if (pipe(pipeFd) != 0) {
        r.error = std::strerror(errno);
        return r;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        r.error = std::strerror(errno);
        close(pipeFd[0]);
        close(pipeFd[1]);
        return r;
    }
    if (pid == 0) {
        close(pipeFd[0]);
        // The write end closes itself on a successful exec; an error number comes back otherwise.
        fcntl(pipeFd[1], F_SETFD, FD_CLOEXEC);
        // Reached past this block only on failure, as a successful exec does not return. A failed
        // chdir is reported the same way, through its errno.
        if (chdir(cwd.c_str()) == 0) {
            if (search) execvp(file.c_str(), args.data());
            else execv(file.c_str(), args.data());
        }
        const int err = errno;
        if (write(pipeFd[1], &err, sizeof err) < 0) {}
        // Leaves without running exit handlers or flushing stdio buffers, which belong to the
        // parent.
        _exit(127);
    }
    // The parent must close its own write end first, or the read below would never see end of file
    // after a successful exec.
    close(pipeFd[1]);
    int err = 0;
    // Blocks until the exec has succeeded or failed: 0 bytes mean the program is running, a full
    // int is the child's error number.
    const ssize_t n = read(pipeFd[0], &err, sizeof err);
    close(pipeFd[0]);
    int status = 0;
    // Waits again when a signal interrupts the call. The child is collected after a failed exec
    // too, so no zombie is left.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (n == sizeof err) {
        r.error = err == ENOENT                     ? "not found"
                  : err == ENOEXEC || err == EACCES ? "not a program of this machine"
                                                    : std::strerror(err);
        return r;
    }
    r.started = true;
    // A program ended by a signal gives 128 plus its number, so signal 9 becomes 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return r;
}

// Interprets a batch file and those it starts. The object must live for the whole run, because its
// destructor puts the environment back.
class Batch {
public:
    Result File(const std::string& host, const std::vector<std::string>& args) {
        std::FILE* f = std::fopen(host.c_str(), "rb");
        if (!f) {
            Print("Batch file missing");
            Result r;
            r.error = "batch file missing";
            return r;
        }
        std::string data;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) data.append(buf, n);
        std::fclose(f);
        // Entry 0 is the host path of the batch file, so %0 gives that and %1 the first argument.
        std::vector<std::string> params = {host};
        params.insert(params.end(), args.begin(), args.end());
        // A nested batch starts with its caller's echo state, and its own echo on or off ends with
        // it.
        const bool savedEcho = echo_;
        std::istringstream in(data);
        for (std::string raw; std::getline(in, raw);) Line(raw, params);
        echo_ = savedEcho;
        Result r;
        r.started = true;
        // The code of the last program that started; a command that could not be started leaves
        // the earlier value.
        r.exitCode = last_;
        return r;
    }

    // The command interpreter ran as a child with a copy of the environment: what the batch set
    // is gone when it ends.
    ~Batch() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            // An empty optional marks a variable that did not exist before, which is removed and
            // not set to an empty text.
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    bool echo_ = true;
    int last_ = 0;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;

    // Must run before the variable is changed. Only the first call for a name records a value; a
    // later one would save what the batch itself had set.
    void Remember(const std::string& name) {
        for (const auto& s : saved_)
            if (s.first == name) return;
        const char* v = std::getenv(name.c_str());
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }

    // Replaces %0 to %9 and %NAME%. With one argument x, "copy %1 %2" becomes "copy x " because a
    // missing parameter gives nothing. A percent sign without a partner, as in "100% done", stays.
    static std::string Substitute(const std::string& line, const std::vector<std::string>& params) {
        std::string out;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '%' || i + 1 >= line.size()) {
                out += line[i];
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(line[i + 1]))) {
                const std::size_t k = std::size_t(line[i + 1] - '0');
                if (k < params.size()) out += params[k];
                ++i;
                continue;
            }
            const std::size_t end = line.find('%', i + 1);
            if (end != std::string::npos && end > i + 1) {
                std::string name = line.substr(i + 1, end - i - 1);
                // Upper case matches the names that the set command stores.
                for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
                out += dos::GetEnv(name);
                i = end;
                continue;
            }
            out += line[i];
        }
        return out;
    }

    void Program(const std::vector<std::string>& words) {
        std::vector<std::string> args(words.begin() + 1, words.end());
        const std::string host = FindOnDrive(words[0]);
        if (!host.empty() && EndsWithNoCase(host, ".bat")) {
            last_ = File(host, args).exitCode;
            return;
        }
        const Result r = RunProgram(words[0], args);
        if (!r.started) Print("Bad command or file name");
        else last_ = r.exitCode;
    }

    void Line(std::string text, const std::vector<std::string>& params) {
        // getline cuts at LF only, so the CR of a DOS line end is still there and is removed here.
        while (!text.empty() && (text.back() == '\r' || std::isspace(static_cast<unsigned char>(text.back()))))
            text.pop_back();
        std::size_t start = text.find_first_not_of(" \t");
        text = start == std::string::npos ? "" : text.substr(start);
        // Runs before the line is split into words, so a variable can supply the command itself,
        // and a value with spaces becomes several words.
        text = Substitute(text, params);
        const bool quiet = !text.empty() && text[0] == '@';
        if (quiet)
            text = text.substr(
                text.find_first_not_of(" \t", 1) == std::string::npos ? text.size() : text.find_first_not_of(" \t", 1));
        if (text.empty() || text.rfind("::", 0) == 0) return;
        std::vector<std::string> words;
        std::istringstream ws(text);
        for (std::string w; ws >> w;) words.push_back(w);
        const std::string verb = Lower(words[0]);
        if (echo_ && !quiet) Print(text);
        if (text.size() == 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) {
            if (!dos::SetCurrentDrive(text[0])) Print("Invalid drive: " + text);
        } else if (verb == "rem" || verb == "pause") {
        } else if (verb == "echo" || Lower(text).rfind("echo.", 0) == 0) {
            // Skips five characters, which fits both "echo text" and "echo.text"; a bare "echo"
            // prints an empty line.
            const std::string rest = text.size() > 5 ? text.substr(5) : "";
            if (Lower(rest) == "off") echo_ = false;
            else if (Lower(rest) == "on") echo_ = true;
            else Print(rest);
        } else if (verb == "cd" || verb.rfind("cd\\", 0) == 0 || verb.rfind("cd..", 0) == 0) {
            // Cutting only the two letters keeps the forms without a space: "cd\games" leaves
            // "\games" and "cd.." leaves "..". A bare "cd" does nothing.
            std::string target = text.substr(2);
            target.erase(0, target.find_first_not_of(" \t") == std::string::npos ? target.size()
                                                                                 : target.find_first_not_of(" \t"));
            if (!target.empty() && !dos::ChDir(target)) Print("Invalid directory");
        } else if (verb == "set" && text.find('=') != std::string::npos) {
            const std::size_t eq = text.find('=');
            // Splits at the first equals sign, so "set a=b=c" stores "b=c" under A.
            std::string name = text.substr(3, eq - 3), value = text.substr(eq + 1);
            name.erase(0, name.find_first_not_of(" \t"));
            while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
            for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
            Remember(name);
            // Setting an empty value removes the variable.
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        } else if (verb == "call" && words.size() > 1) {
            // Takes the same path as a plain program line: with or without call, the lines after a
            // nested batch still run.
            Program(std::vector<std::string>(words.begin() + 1, words.end()));
        } else {
            Program(words);
        }
        std::fflush(stdout);
    }
};

}  // namespace

Result RunProgram(const std::string& name, const std::vector<std::string>& args) {
    const std::string host = FindOnDrive(name);
    std::vector<std::string> argv = {host.empty() ? name : host};
    argv.insert(argv.end(), args.begin(), args.end());
    // A file found on a DOS drive is run by its full host path, with no PATH search.
    if (!host.empty()) return Spawn(host, argv, false);
    // Not on a drive: a bare name is the host's own program, found on its PATH (".exe" and ".com"
    // dropped, as host programs carry no extension).
    if (name.find_first_of("\\/:") != std::string::npos) {
        Result r;
        r.error = "not found";
        return r;
    }
    std::string hostName = name;
    // Only the ending goes and the case stays: "LS.EXE" is looked up as "LS".
    if (EndsWithNoCase(hostName, ".exe") || EndsWithNoCase(hostName, ".com")) hostName.resize(hostName.size() - 4);
    argv[0] = hostName;
    return Spawn(hostName, argv, true);
}

Result RunBatch(const std::string& dosPath, const std::vector<std::string>& args) {
    const std::string host = FindOnDrive(dosPath);
    if (host.empty()) {
        Result r;
        r.error = "not found";
        return r;
    }
    // The result is ready before b is destroyed, and the variables are restored by the time the
    // caller gets it.
    Batch b;
    return b.File(host, args);
}

void Print(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void WaitForEnter() {
    if (script::Active()) {
        for (;;) {
            if (script::ExitRequested()) return;
            // Checked first so that ReadKey does not have to wait; Idle() meanwhile lets the ticks
            // owed by the script pass.
            if (!bios::KeyPressed()) {
                bios::Idle();
                continue;
            }
            // Only the character byte counts, and keys other than Enter are taken from the buffer
            // and dropped.
            if ((bios::ReadKey() & 0xFF) == 13) return;
        }
    }
    // Without a terminal on standard input there is nobody to press Enter, so it returns at once
    // and leaves piped input unread.
    if (!isatty(0)) return;
    std::string line;
    std::getline(std::cin, line);
}

}  // namespace platform::dosexec
