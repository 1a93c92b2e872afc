/*
 * Formats log entries and writes them to one stream shared by the whole program. Every entry ends
 * in Line, either through LogWrite, which the level functions call with their level word put
 * before the module, or straight from LogCont. Init opens the stream, falling back to standard
 * error, and Done closes it; entries outside that span are dropped.
 */
#include "shell/graphics/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/DosFs.h"
#include "platform/Memory.h"

namespace kemra {

const bool LogEnabled = true;

namespace {

std::FILE* gFile = nullptr;
std::string gName;
bool gFlush = false;

void Line(std::string_view s) {
    if (!gFile) return;  // entries while the log is closed are lost
    std::fwrite(s.data(), 1, s.size(), gFile);
    // Standard error gets a bare line feed; the file is opened in binary mode, so its CR LF has to
    // be written out here.
    if (gFile == stderr) std::fputc('\n', gFile);
    else std::fwrite("\r\n", 1, 2, gFile);
    if (gFlush) std::fflush(gFile);
}

std::string Stamp() {
    auto t = platform::dos::Now();
    auto n = [](int v) { return std::to_string(v); };
    return "Date: " + n(t.Day) + "/" + n(t.Month) + "/" + n(t.Year) + ". Time: " + n(t.Hour) + ":" + n(t.Minute) + "." +
           n(t.Second) + ".";
}

std::string MemLine() {
    return "MaxAvail = " + std::to_string(platform::mem::MaxAvail()) +
           ", MemAvail = " + std::to_string(platform::mem::MemAvail());
}

}  // namespace

namespace Log {

void Init(std::string_view fileName, bool flush) {
    if (!LogEnabled) return;
    if (gFile && gFile != stderr) std::fclose(gFile);
    gFile = nullptr;
    gName = std::string(fileName);
    auto host = platform::dos::HostPath(fileName);
    // Cleared so that the message below gives no stale reason when HostPath yields no path and
    // fopen is never tried.
    errno = 0;
    if (host) gFile = std::fopen(host->c_str(), "wb");
    if (!gFile) {
        // A drive that takes no writes still gets its log read: on standard error.
        std::fprintf(stderr, "kemra: cannot open the log %s%s%s; it goes to standard error\n", gName.c_str(),
                     errno ? ": " : "", errno ? std::strerror(errno) : "");
        gFile = stderr;
    }
    // Set before the opening entry, so that entry is flushed too.
    gFlush = flush;
    LogSystem("Log", "Init", "Log open: " + gName);
    LogCont(Stamp());
    LogCont(MemLine());
}

void Done() {
    if (!LogEnabled) return;
    // Written while the stream is still open, because Line drops whatever arrives once gFile is
    // null.
    LogSystem("Log", "Done", "Log normally closed: " + gName);
    LogCont(Stamp());
    LogCont(MemLine());
    if (gFile && gFile != stderr) std::fclose(gFile);
    gFile = nullptr;
}

bool IsOpen() { return gFile != nullptr; }

}  // namespace Log

void LogWrite(std::string_view head, std::string_view proc, std::string_view text) {
    std::string s(head);
    s += ": ";
    s += proc;
    s += " - ";
    s += text;
    Line(s);
}

void LogSystem(std::string_view m, std::string_view p, std::string_view t) {
    LogWrite("SYSTEM " + std::string(m), p, t);
}
void LogError(std::string_view m, std::string_view p, std::string_view t) {
    // The extra space pads ERROR to the width of SYSTEM, so module names line up with each other
    // and with LogCont's seven-space indent.
    LogWrite("ERROR  " + std::string(m), p, t);
}
void LogFatal(std::string_view m, std::string_view p, std::string_view t) {
    LogWrite("FATAL  " + std::string(m), p, t);
}
void LogDebug(std::string_view m, std::string_view p, std::string_view t) {
    LogWrite("DEBUG  " + std::string(m), p, t);
}
void LogCont(std::string_view t) { Line("       " + std::string(t)); }

}  // namespace kemra
