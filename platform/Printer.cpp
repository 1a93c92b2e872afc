#include "platform/Printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/DosFs.h"

extern char** environ;

namespace platform::printer {
namespace {

constexpr uint8_t kReady = stNotBusy | stSelected;
constexpr uint8_t kAbsent = stTimeOut | stIoError;

using Clock = std::chrono::steady_clock;

// True when a descriptor can take a byte now.
bool Writable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) && !(p.revents & (POLLERR | POLLHUP));
}

class Backend {
public:
    virtual ~Backend() = default;
    // Takes the byte, or answers why not (the byte is then lost, as on a printer that timed out).
    virtual uint8_t Put(uint8_t b) = 0;
    virtual uint8_t Reset() { return Status(); }
    virtual uint8_t Status() = 0;
    virtual void EndJob() {}
    // Print-queue jobs that have waited longer than the gap end here (the worker thread).
    virtual void EndIfIdle(Clock::time_point, double) {}
    virtual bool Queued() const { return false; }
};

class NoPrinter final : public Backend {
public:
    uint8_t Put(uint8_t) override { return kAbsent; }
    uint8_t Status() override { return kAbsent; }
};

// A host file opened at the first call that needs it and closed at the end of a job.
class HostFileBackend : public Backend {
public:
    HostFileBackend(std::string path, int flags) : path_(std::move(path)), flags_(flags) {}
    ~HostFileBackend() override { Close(); }
    void EndJob() override { Close(); }

protected:
    bool Open() {
        if (fd_ < 0) fd_ = open(path_.c_str(), flags_ | O_CLOEXEC, 0644);
        return fd_ >= 0;
    }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;

private:
    std::string path_;
    int flags_;
};

// A capture file the bytes are appended to; one that cannot be made shows as a printer with an I/O
// error.
class CaptureFile final : public HostFileBackend {
public:
    explicit CaptureFile(std::string path) : HostFileBackend(std::move(path), O_WRONLY | O_CREAT | O_APPEND) {}
    uint8_t Put(uint8_t b) override {
        if (!Open() || write(fd_, &b, 1) != 1) return stIoError | stTimeOut;
        return kReady;
    }
    uint8_t Status() override { return Open() ? kReady : uint8_t(stIoError); }
};

// A host device node (a USB or parallel printer). It is opened without blocking and reopened on
// every call while it is missing, so a printer switched on later is found.
class Device final : public HostFileBackend {
public:
    explicit Device(std::string path) : HostFileBackend(std::move(path), O_WRONLY | O_NONBLOCK) {}
    uint8_t Put(uint8_t b) override {
        const uint8_t st = Status();
        if ((st & (stIoError | stPaperOut | stTimeOut)) || !(st & stNotBusy)) return st | stTimeOut;
        if (write(fd_, &b, 1) == 1) return st;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return st | stTimeOut;
        Close();
        return stIoError | stTimeOut;
    }
    uint8_t Status() override {
        if (!Open()) return stIoError;  // switched off or unplugged: not selected
        uint8_t st = kReady;
        int lp = 0;
        // The port's own lines, where the driver reports them: busy and error are active low.
        if (ioctl(fd_, LPGETSTATUS, &lp) == 0)
            st = uint8_t((lp & (LP_PBUSY | LP_POUTPA | LP_PSELECD)) | ((lp & LP_PERRORP) ? 0 : stIoError));
        if (!Writable(fd_)) st &= uint8_t(~stNotBusy);
        return st;
    }
};

// The host print queue: one `lp -o raw` per job, fed through a socket (a pipe would raise SIGPIPE
// when lp ends early). The queue name reaches lp as one argument of its vector, never as text for
// a shell.
class PrintQueue final : public Backend {
public:
    explicit PrintQueue(std::string queue) : queue_(std::move(queue)) {}
    ~PrintQueue() override { EndJob(); }
    uint8_t Put(uint8_t b) override {
        if (fd_ < 0 && !Start()) return stIoError | stTimeOut;
        if (send(fd_, &b, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) {
            last_ = Clock::now();
            return Status();
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) return (Status() & uint8_t(~stNotBusy)) | stTimeOut;
        EndJob();
        failed_ = true;
        return stIoError | stTimeOut;
    }
    // A reset of the printer starts afresh: the job so far goes to the queue.
    uint8_t Reset() override {
        EndJob();
        failed_ = false;
        return Status();
    }
    uint8_t Status() override {
        if (failed_) return kReady | stIoError;
        if (fd_ >= 0 && !Writable(fd_)) return stSelected;  // lp is still reading: busy
        return kReady;
    }
    void EndJob() override {
        if (fd_ < 0) return;
        shutdown(fd_, SHUT_WR);
        close(fd_);
        fd_ = -1;
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed_ = true;
        pid_ = -1;
    }
    void EndIfIdle(Clock::time_point now, double gap) override {
        if (fd_ >= 0 && std::chrono::duration<double>(now - last_).count() >= gap) EndJob();
    }
    bool Queued() const override { return true; }

private:
    bool Start() {
        int sv[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return false;
        std::vector<std::string> args = {"lp", "-o", "raw"};
        if (!queue_.empty()) args.insert(args.end(), {"-d", queue_});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, sv[1], 0);
        // lp's "request id is ..." and its complaints would land on the shell's terminal.
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int rc = posix_spawnp(&pid, "lp", &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(sv[1]);
        if (rc != 0) {
            close(sv[0]);
            failed_ = true;
            return false;
        }
        pid_ = pid;
        fd_ = sv[0];
        last_ = Clock::now();
        return true;
    }
    std::string queue_;
    int fd_ = -1;
    pid_t pid_ = -1;
    bool failed_ = false;
    Clock::time_point last_{};
};

// ---- Forced conditions ------------------------------------------------------------------------
enum : uint8_t { cBusy = 1, cPaperOut = 2, cOffline = 4, cError = 8, cTimeOut = 16 };

uint8_t Apply(uint8_t st, uint8_t forced) {
    if (forced & cBusy) st &= uint8_t(~stNotBusy);
    if (forced & cPaperOut) st = uint8_t((st & ~stNotBusy) | stPaperOut | stIoError);
    if (forced & cOffline) st = uint8_t((st & ~(stNotBusy | stSelected)) | stIoError);
    if (forced & cError) st |= stIoError;
    if (forced & cTimeOut) st |= stTimeOut;
    return st;
}

bool ParseConditions(std::string_view text, uint8_t& out, std::string& error) {
    out = 0;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view w = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
        while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
        if (w.empty()) continue;
        if (w == "busy") out |= cBusy;
        else if (w == "paperout") out |= cPaperOut;
        else if (w == "offline") out |= cOffline;
        else if (w == "error") out |= cError;
        else if (w == "timeout") out |= cTimeOut;
        else {
            error = "unknown printer condition \"" + std::string(w) + "\"";
            return false;
        }
    }
    return true;
}

std::unique_ptr<Backend> MakeBackend(std::string_view setting, std::string& error) {
    if (setting == "none") return std::make_unique<NoPrinter>();
    if (setting == "lp") return std::make_unique<PrintQueue>("");
    auto after = [&](std::string_view head) { return std::string(setting.substr(head.size())); };
    if (setting.rfind("file:", 0) == 0 && setting.size() > 5) return std::make_unique<CaptureFile>(after("file:"));
    if (setting.rfind("device:", 0) == 0 && setting.size() > 7) return std::make_unique<Device>(after("device:"));
    if (setting.rfind("lp:", 0) == 0 && setting.size() > 3) return std::make_unique<PrintQueue>(after("lp:"));
    error = "unknown printer back end \"" + std::string(setting) + "\" (file:PATH, device:PATH, lp, lp:QUEUE or none)";
    return nullptr;
}

// ---- Ports -------------------------------------------------------------------------------------
struct Port {
    std::unique_ptr<Backend> backend;
    uint8_t forced = 0;
};

// The ports and the thread that ends idle print-queue jobs. The program's calls and that thread
// share the ports under one lock.
class Ports {
public:
    ~Ports() {
        {
            std::lock_guard lock(mu_);
            stop_ = true;
            for (auto& p : ports_) p = Port();
        }
        cv_.notify_all();
        if (worker_.joinable()) worker_.join();
    }
    template <class F>
    auto With(uint16_t n, F f) {
        std::lock_guard lock(mu_);
        Port& p = ports_[n];
        if (!p.backend) FromEnvironment(n, p);
        // Only print-queue jobs end by time; the other back ends need no thread.
        if (p.backend->Queued() && !worker_.joinable()) worker_ = std::thread([this] { Run(); });
        return f(p);
    }
    void Reset() {
        std::lock_guard lock(mu_);
        for (auto& p : ports_) p = Port();
    }
    void SetGap(double s) {
        std::lock_guard lock(mu_);
        gap_ = s;
    }

private:
    static void FromEnvironment(uint16_t n, Port& p) {
        const std::string name = "KEMRA_LPT" + std::to_string(n + 1);
        std::string setting = dos::GetEnv(name), error;
        if (setting.empty()) setting = "file:lpt" + std::to_string(n + 1) + ".prn";
        p.backend = MakeBackend(setting, error);
        if (!p.backend) p.backend = std::make_unique<NoPrinter>();
        ParseConditions(dos::GetEnv(name + "_STATUS"), p.forced, error);
    }
    void Run() {
        std::unique_lock lock(mu_);
        while (!stop_) {
            cv_.wait_for(lock, std::chrono::milliseconds(200));
            for (auto& p : ports_)
                if (p.backend) p.backend->EndIfIdle(Clock::now(), gap_);
        }
    }
    std::mutex mu_;
    std::condition_variable cv_;
    std::array<Port, kPorts> ports_;
    std::thread worker_;
    bool stop_ = false;
    double gap_ = 5.0;
};

Ports& ThePorts() {
    static Ports ports;
    return ports;
}

bool Ready(uint8_t st) { return (st & stNotBusy) && !(st & (stPaperOut | stIoError | stTimeOut)); }

}  // namespace

uint8_t Send(uint16_t port, uint8_t byte) {
    if (port >= kPorts) return kAbsent;
    return ThePorts().With(port, [&](Port& p) {
        if (p.forced) {
            const uint8_t st = Apply(p.backend->Status(), p.forced);
            if (!Ready(st)) return uint8_t(st | stTimeOut);
        }
        return Apply(p.backend->Put(byte), p.forced);
    });
}

uint8_t Init(uint16_t port) {
    if (port >= kPorts) return kAbsent;
    return ThePorts().With(port, [](Port& p) { return Apply(p.backend->Reset(), p.forced); });
}

uint8_t Status(uint16_t port) {
    if (port >= kPorts) return kAbsent;
    return ThePorts().With(port, [](Port& p) { return Apply(p.backend->Status(), p.forced); });
}

bool Configure(uint16_t port, std::string_view setting, std::string& error) {
    if (port >= kPorts) {
        error = "no printer port " + std::to_string(port);
        return false;
    }
    auto b = MakeBackend(setting, error);
    if (!b) return false;
    ThePorts().With(port, [&](Port& p) {
        p.backend = std::move(b);
        return 0;
    });
    return true;
}

bool ForceConditions(uint16_t port, std::string_view conditions, std::string& error) {
    uint8_t c = 0;
    if (port >= kPorts) {
        error = "no printer port " + std::to_string(port);
        return false;
    }
    if (!ParseConditions(conditions, c, error)) return false;
    ThePorts().With(port, [&](Port& p) { return p.forced = c; });
    return true;
}

void EndJob(uint16_t port) {
    if (port >= kPorts) return;
    ThePorts().With(port, [](Port& p) {
        p.backend->EndJob();
        return 0;
    });
}

void SetJobGap(double seconds) { ThePorts().SetGap(seconds); }

void Reset() { ThePorts().Reset(); }

}  // namespace platform::printer
