/*
 * One table pairs each picture file with the global pointer it fills, and both loading and freeing
 * walk that table. A picture is therefore freed under the very name it was loaded with. The
 * pointers are null until the load reaches them and null again after the free.
 */
#include "shell/kernel/KernelPictures.h"

#include "shell/kernel/BootScreen.h"
#include "shell/kernel/ResourceCache.h"

namespace kemra {

PImage PicShot = nullptr, PicRestart = nullptr, PicExit = nullptr, PicSaver = nullptr;
PImage FileTypePics[ftCount] = {};
PImage PicOk = nullptr, PicApply = nullptr, PicCancel = nullptr, PicCut = nullptr, PicCopy = nullptr,
       PicPaste = nullptr;

namespace {

struct Entry {
    const char* file;
    PImage* slot;
};

// The rows stand in loading order, one boot step each. A new picture needs a row here, or neither
// function touches its pointer.
const Entry kPictures[] = {
    {"pic\\b_sshot.bmp", &PicShot},
    {"pic\\b_restar.bmp", &PicRestart},
    {"pic\\b_exit.bmp", &PicExit},
    {"pic\\b_ssaver.bmp", &PicSaver},
    {"pic\\file.bmp", &FileTypePics[ftFile]},
    {"pic\\f_txt.bmp", &FileTypePics[ftText]},
    {"pic\\f_pic.bmp", &FileTypePics[ftPicture]},
    {"pic\\f_prog.bmp", &FileTypePics[ftProgram]},
    {"pic\\f_video.bmp", &FileTypePics[ftVideo]},
    {"pic\\f_wav.bmp", &FileTypePics[ftWave]},
    {"pic\\f_htm.bmp", &FileTypePics[ftHtml]},
    {"pic\\f_rfont.bmp", &FileTypePics[ftRasterFont]},
    {"pic\\f_vfont.bmp", &FileTypePics[ftVectorFont]},
    {"pic\\b_ok.bmp", &PicOk},
    {"pic\\b_apply.bmp", &PicApply},
    {"pic\\b_cancel.bmp", &PicCancel},
    {"pic\\b_cut.bmp", &PicCut},
    {"pic\\b_copy.bmp", &PicCopy},
    {"pic\\b_paste.bmp", &PicPaste},
};

}  // namespace

void LoadKernelPictures() {
    for (const Entry& e : kPictures) {
        *e.slot = LoadPicRes(e.file);
        BootStep();
    }
}

void FreeKernelPictures() {
    for (const Entry& e : kPictures) {
        // A null slot holds nothing to release, so a second call frees nothing twice.
        if (*e.slot) FreeRes(e.file);
        *e.slot = nullptr;
    }
}

}  // namespace kemra
