// The resource cache: pictures and font files shared by the kernel, the window looks, the controls
// and the programs, one copy each, counted by their users.
//
// Entries are keyed by the whole resolved path of the file, so files of one name in two folders are
// two entries. A release may name the file by the path it was loaded with or by its bare name and
// extension (the newest entry of that name is the one released).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/graphics/Fonts.h"
#include "shell/graphics/Graphics.h"

namespace kemra {

struct TRes {
    std::string FileName;  // the resolved path, upper case: the key
    std::string NameExt;   // name and extension, upper case: for releases by bare name
    uint32_t Size = 0;     // bytes of Data
    void* Data = nullptr;
    bool IsPicture = false;
    uint16_t RefCount = 0;
    TRes* Next = nullptr;
};

extern TRes* ResList;

// The whole file, or nullptr when it is missing or larger than 65535 bytes (two log lines).
const uint8_t* LoadRes(std::string_view FileName);
// LoadRes as a font image (empty when it could not be loaded).
TFontImage LoadFontRes(std::string_view FileName);
// A BMP picture, pixel values taken as palette indices; an unreadable file gives (and caches) the
// one-pixel black picture. Never nullptr unless the heap is exhausted.
PImage LoadPicRes(std::string_view FileName);
// A font file through the cache; when it is missing or no font, the one built into the shell,
// logged (with Proc) and said once on the screen. Cached tells whether the cache holds the file,
// to be freed with FreeRes.
TFontImage UsableFontRes(std::string_view FileName, std::string_view Proc, bool& Cached);
void FreeRes(std::string_view FileName);
void DestroyRes(std::string_view FileName);
void FreeAllRes();
int ResCount();

// The picture decoder LoadPicRes uses (LoadBMP by default); tests put a fake one here.
using TPicResDecoder = TPicture (*)(const std::string& FileName);
void SetPicResDecoder(TPicResDecoder Decoder);

}  // namespace kemra
