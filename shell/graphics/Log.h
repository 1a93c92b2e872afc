// The shell's log: one DOS text file (CR LF, code page 866), one line per event with level, module,
// procedure and text, plus continuation lines that belong to the entry above them.
#pragma once
#include <string>
#include <string_view>

namespace kemra {

namespace Log {
// Creates (or empties) the log file and writes the opening lines; with Flush every line is on disk
// as soon as it is written.
void Init(std::string_view fileName, bool flush);
void Done();
bool IsOpen();
}  // namespace Log

extern const bool LogEnabled;

void LogSystem(std::string_view module, std::string_view proc, std::string_view text);
void LogError(std::string_view module, std::string_view proc, std::string_view text);
void LogFatal(std::string_view module, std::string_view proc, std::string_view text);
void LogDebug(std::string_view module, std::string_view proc, std::string_view text);
void LogCont(std::string_view text);
void LogWrite(std::string_view head, std::string_view proc, std::string_view text);

}  // namespace kemra
