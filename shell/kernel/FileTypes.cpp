/*
 * Chooses by a file name's extension how the file is opened, which icon it shows and what its type
 * is called. Built-in viewers start at once inside the session, while DOS programs, batch files
 * and video players are only noted in gProgram and gParams and posted to the event loop. When the
 * loop runs the request, the session is torn down, the program runs on the text screen and a new
 * session is started. The two strings hold a single request, so a later call overwrites an earlier
 * one still waiting.
 */
#include "shell/kernel/FileTypes.h"

#include <sstream>
#include <vector>

#include "platform/Cp866.h"
#include "platform/DosExec.h"
#include "platform/DosFs.h"
#include "platform/Presenter.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/Kernel.h"
#include "shell/kernel/KernelPictures.h"
#include "shell/kernel/Placement.h"

namespace kemra {

using namespace platform::literals;

namespace {

// The extension is compared exactly with what FileExt returns, so it must be in upper case and
// without the dot.
struct ExtEntry {
    const char* ext;
    TFileType type;
};

const ExtEntry kTypes[] = {
    {"BMP", {foViewPic, ftPicture, "Картинка"_cp866.str()}},
    {"GIF", {foViewPic, ftPicture, "Картинка"_cp866.str()}},
    {"JPG", {foViewPic, ftPicture, "Картинка"_cp866.str()}},
    {"JPE", {foViewPic, ftPicture, "Картинка"_cp866.str()}},
    {"EXE", {foDosProgram, ftProgram, "Програма"_cp866.str()}},
    {"COM", {foDosProgram, ftProgram, "Програма"_cp866.str()}},
    {"BAT", {foDosProgram, ftProgram, "Програма"_cp866.str()}},
    {"MPG", {foMpegPlayer, ftVideo, "Вiдео"_cp866.str()}},
    {"MPE", {foMpegPlayer, ftVideo, "Вiдео"_cp866.str()}},
    {"AVI", {foAnimPlayer, ftVideo, "Вiдео"_cp866.str()}},
    {"FLI", {foAnimPlayer, ftVideo, "Вiдео"_cp866.str()}},
    {"FLC", {foAnimPlayer, ftVideo, "Вiдео"_cp866.str()}},
    {"WAV", {foWavePlay, ftWave, "Музика"_cp866.str()}},
    {"VOC", {foWavePlay, ftWave, "Музика"_cp866.str()}},
    {"TXT", {foNotepad, ftText, "Текст"_cp866.str()}},
    {"RAF", {foNotepad, ftRasterFont, "Растровий шрифт"_cp866.str()}},
    {"CHR", {foNotepad, ftVectorFont, "Векторний шрифт"_cp866.str()}},
};
// Also the answer for a name without an extension, since an empty string matches no entry of the
// table.
const TFileType kUnknown = {foNotepad, ftFile, "Невiдомий тип"_cp866.str()};

// The request waiting for the top of the event loop.
std::string gProgram, gParams;

// Runs of blanks separate words and never yield empty ones: "addon\dmpeg.exe -p0 -b" gives three
// words, and a blank string gives none.
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

void RunDosProgramNow() {
    const std::string program = gProgram, params = gParams;
    Done();
    platform::present::HideWindow();
    // The drive and folder are noted before the ChDir below, so that they can be restored after
    // the run.
    const char drive = platform::dos::CurrentDrive();
    const std::string folder = platform::dos::CurrentDir();
    // The program runs in its own folder, named by the text before its last backslash.
    std::vector<std::string> words = Words(program);
    std::string file = words.empty() ? std::string() : words[0];
    if (const std::size_t slash = file.find_last_of('\\'); slash != std::string::npos) {
        // "addon\qv.exe" splits into the folder "addon" and the file "qv.exe". With the backslash
        // at position 0 the text before it is empty, so the root is named explicitly.
        const std::string dir = slash == 0 ? "\\" : file.substr(0, slash);
        if (!platform::dos::ChDir(dir)) platform::dosexec::Print("Invalid directory: " + dir);
        file = file.substr(slash + 1);
    }
    // The options that follow the program's name come first. The check on the size keeps begin() +
    // 1 from stepping past the end of an empty list.
    std::vector<std::string> args(words.size() > 1 ? words.begin() + 1 : words.end(), words.end());
    // The parameter is one argument, however many blanks a file name holds.
    if (!params.empty()) args.push_back(params);
    platform::dosexec::Result r;
    // FileExt gives upper case, so "run.bat" is recognised too. Without COMSPEC the batch file is
    // not attempted and only the error is reported.
    if (FileExt(file) == "BAT" && platform::dos::GetEnv("COMSPEC").empty()) {
        r.error = "COMSPEC is not set: there is no command interpreter to carry out the batch file";
    } else if (FileExt(file) == "BAT") {
        r = platform::dosexec::RunBatch(file, args);
    } else if (!file.empty()) {
        r = platform::dosexec::RunProgram(file, args);
    } else {
        r.error = "no program named";
    }
    platform::dosexec::Print("");
    const std::string outcome = r.started ? program + " ended with exit code " + std::to_string(r.exitCode)
                                          : program + " could not be run: " + r.error;
    platform::dosexec::Print(outcome);
    platform::dosexec::Print("Press Enter to return to Kemra...");
    platform::dosexec::WaitForEnter();
    // This has to come before the log is opened: "kemra.log" is a relative name and would
    // otherwise land in the folder the program was run from.
    platform::dos::SetCurrentDrive(drive);
    platform::dos::ChDir(std::string(1, drive) + ":" + folder);
    platform::present::ShowWindow();
    Log::Init("kemra.log", true);
    // What happened is kept in the new session's log, which the old one's end has closed.
    if (r.started) LogSystem("Kernel", "RunDosProgram", outcome);
    else LogError("Kernel", "RunDosProgram", outcome);
    Init();
    // The palette goes black before the desktop starts, so that FadeIn brings up a screen already
    // drawn.
    BlackPalette();
    StartDesktop();
    FadeIn();
}

}  // namespace

std::string FileExt(std::string_view FileName) {
    // The last separator is found first so that a dot in a folder name doesn't count:
    // "C:\DIR.EXT\NOEXT" has no extension.
    const std::size_t slash = FileName.find_last_of("\\/:");
    const std::string_view name = slash == std::string_view::npos ? FileName : FileName.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string() : UpperCase(std::string(name.substr(dot + 1)));
}

// The reference is to a constant that lives as long as the program, so callers may keep it without
// copying.
const TFileType& FileTypeOf(std::string_view FileName) {
    const std::string ext = FileExt(FileName);
    for (const ExtEntry& e : kTypes)
        if (ext == e.ext) return e.type;
    return kUnknown;
}

void RunFile(std::string_view FileName) {
    const std::string file(FileName);
    switch (FileTypeOf(FileName).Open) {
        case foViewPic: RunBuiltIn("ViewPic", file); break;
        case foWavePlay: RunBuiltIn("WavePlay", file); break;
        case foDosProgram: RunDosProgram(file, ""); break;
        // The options belong to the program text, which is split at blanks; the file goes
        // separately as the parameter and so stays one argument.
        case foMpegPlayer: RunDosProgram("addon\\dmpeg.exe -p0 -b", file); break;
        case foAnimPlayer: RunDosProgram("addon\\qv.exe", file); break;
        default: RunBuiltIn("Notepad", file); break;
    }
}

PImage FileTypeIcon(std::string_view FileName) { return FileTypePics[FileTypeOf(FileName).Icon]; }

std::string FileTypeName(std::string_view FileName) {
    return FileTypeOf(FileName).Name + " (" + FileExt(FileName) + ")";
}

// Returns before anything has run. The texts are copied because the views may no longer be valid
// when the loop gets to the request.
void RunDosProgram(std::string_view Program, std::string_view Params) {
    LogSystem("Kernel", "RunDosProgram", "Running " + std::string(Program) + " " + std::string(Params));
    gProgram = Program;
    gParams = Params;
    PostLoopRequest(RunDosProgramNow);
}

}  // namespace kemra
