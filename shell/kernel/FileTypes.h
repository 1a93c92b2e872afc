// Files by their extension: which program opens them, their type's name and picture, and running
// DOS programs outside the graphical session.
#pragma once
#include <string>
#include <string_view>

#include "shell/graphics/Graphics.h"

namespace kemra {

// How a type of file is opened (RunFile).
enum TFileOpen : uint8_t { foNotepad, foViewPic, foWavePlay, foDosProgram, foMpegPlayer, foAnimPlayer };

struct TFileType {
    TFileOpen Open;
    int Icon;          // index of FileTypePics
    std::string Name;  // code page 866
};

// The extension of a file name: after the last dot of its last part, upper-cased, without the dot.
std::string FileExt(std::string_view FileName);
const TFileType& FileTypeOf(std::string_view FileName);

void RunFile(std::string_view FileName);
// The cached picture of the file's type (the caller does not release it).
PImage FileTypeIcon(std::string_view FileName);
// The type's name with the extension in brackets: "Текст (TXT)".
std::string FileTypeName(std::string_view FileName);

// Leaves the graphical session, runs the program (options may follow its name) with the parameters
// on the text screen, reports how it ended, waits for Enter and brings the session back. It is
// posted: the event loop carries it out at its top, never beneath a running handler.
void RunDosProgram(std::string_view Program, std::string_view Params);

}  // namespace kemra
