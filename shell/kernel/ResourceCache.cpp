/*
 * Keeps loaded files and pictures in one linked list, newest first, with a reference count on each
 * entry. A load looks for the resolved path, raises the count on a hit, and otherwise reads or
 * decodes the file and puts a new entry at the head. A release lowers the count, and the last one
 * unlinks the entry and frees its block. Files that cannot be read are refused with a log line,
 * while pictures that cannot be read are cached as a one-pixel substitute.
 */
#include "shell/kernel/ResourceCache.h"

#include <cstring>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "platform/Memory.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Notices.h"
#include "shell/graphics/Pic.h"

namespace kemra {

using namespace platform::literals;

// Head of the list. NewEntry adds here, so a search by bare name meets the newest entry first.
TRes* ResList = nullptr;

namespace {

TPicture DecodeWithLoadBMP(const std::string& FileName) {
    TPicture p = nullptr;
    LoadBMP(FileName, p);
    return p;
}

// Never nullptr: SetPicResDecoder puts DecodeWithLoadBMP back when it is given none, so LoadPicRes
// can call it unchecked.
TPicResDecoder gDecoder = DecodeWithLoadBMP;

std::string KeyOf(std::string_view FileName) {
    // When the path cannot be resolved the name itself, in upper case, serves as the key, so an
    // entry still has one.
    std::string full = platform::dos::FullPath(FileName);
    return UpperCase(full.empty() ? FileName : std::string_view(full));
}

// The entry a name refers to: the same resolved path, or, for a bare name without a folder that
// matches no path, the newest entry of that name and extension.
TRes* Find(std::string_view FileName, TRes*** linkOut = nullptr) {
    const std::string key = KeyOf(FileName);
    for (TRes** link = &ResList; *link; link = &(*link)->Next) {
        // link is the pointer that leads to the entry, either ResList or the Next of the one
        // before, so DestroyRes can unlink without a second walk.
        if ((*link)->FileName == key) {
            if (linkOut) *linkOut = link;
            return *link;
        }
    }
    // A name with a folder must match by path. Without this stop, "two\font.raf" could release the
    // entry of "one\font.raf".
    if (FileName.find_first_of("\\/:") != std::string_view::npos) return nullptr;
    const std::string bare = UpperCase(FileName);
    for (TRes** link = &ResList; *link; link = &(*link)->Next) {
        if ((*link)->NameExt == bare) {
            if (linkOut) *linkOut = link;
            return *link;
        }
    }
    return nullptr;
}

TRes* NewEntry(std::string_view FileName) {
    auto* r = new TRes;
    r->FileName = KeyOf(FileName);
    r->NameExt = UpperCase(ExtractNameExt(FileName));
    r->RefCount = 1;
    r->Next = ResList;
    ResList = r;
    return r;
}

void FreeData(TRes* r) {
    if (!r->Data) return;
    // Pictures and raw files come from different allocators. The size given to FreeMem must be the
    // one asked of GetMem, which is what Size holds.
    if (r->IsPicture) FreeImage(static_cast<PImage>(r->Data));
    else platform::mem::FreeMem(r->Data, r->Size);
    r->Data = nullptr;
}

// One block for the whole picture: strips (tall pictures) are joined, so the entry frees as one.
PImage JoinPicture(TPicture p) {
    if (!p) return nullptr;
    if (!IsStrip(p)) return reinterpret_cast<PImage>(p);
    const int w = PictureWidth(p), h = PictureHeight(p);
    PImage img = AllocImage(w, h);
    if (img)
        for (int y = 0; y < h; ++y) std::memcpy(img->Row(y), PictureRow(p, y), std::size_t(w));
    // The strips are freed even when the joined image could not be allocated. The caller then gets
    // nullptr and owns nothing.
    FreePicture(p);
    return img;
}

}  // namespace

void SetPicResDecoder(TPicResDecoder Decoder) { gDecoder = Decoder ? Decoder : DecodeWithLoadBMP; }

const uint8_t* LoadRes(std::string_view FileName) {
    // Find may answer a bare name with a file from another folder, which is fine for a release but
    // wrong for a load, so the key is compared again.
    if (TRes* r = Find(FileName); r && !r->IsPicture && r->FileName == KeyOf(FileName)) {
        ++r->RefCount;
        return static_cast<const uint8_t*>(r->Data);
    }
    auto bytes = FileExists(FileName) ? platform::dos::ReadFile(FileName) : std::nullopt;
    if (!bytes) {
        LogError("Kernel", "LoadRes", "File not found: " + std::string(FileName));
        LogCont("Ignoring load request");
        return nullptr;
    }
    if (bytes->size() > 65535) {
        LogError("Kernel", "LoadRes", "File size is >64K, cannot load");
        LogCont("Ignoring load request");
        return nullptr;
    }
    // An empty file still gets one byte, so its entry has a block and a pointer that is not
    // nullptr. Size is then 1 as well, to match at the release.
    void* data = platform::mem::GetMem(bytes->empty() ? 1 : bytes->size());
    if (!data) {
        LogError("Kernel", "LoadRes", "Not enough memory for " + std::string(FileName));
        LogCont("Ignoring load request");
        return nullptr;
    }
    std::memcpy(data, bytes->data(), bytes->size());
    TRes* r = NewEntry(FileName);
    r->Size = uint32_t(bytes->empty() ? 1 : bytes->size());
    r->Data = data;
    return static_cast<const uint8_t*>(data);
}

TFontImage LoadFontRes(std::string_view FileName) {
    const uint8_t* p = LoadRes(FileName);
    if (!p) return {};
    // LoadRes returns only the address, so the length is looked up by finding the entry that owns
    // it.
    for (TRes* r = ResList; r; r = r->Next)
        if (r->Data == p) return TFontImage(reinterpret_cast<const char*>(p), r->Size);
    return {};
}

TFontImage UsableFontRes(std::string_view FileName, std::string_view Proc, bool& Cached) {
    const TFontImage font = LoadFontRes(FileName);
    // Cached is set before the font is checked: a damaged file stays in the cache, and the caller
    // must release it although it got the built-in font.
    Cached = !font.empty();
    if (FontKindOf(font) != fkNone) return font;
    const bool missing = !FileExists(FileName);
    LogError("Kernel", Proc, (missing ? "Font file not found: " : "Font file damaged: ") + std::string(FileName));
    LogCont("Using the font built into the shell");
    NoticeOnce("file:" + UpperCase(FileName),
               (missing ? "Файл не знайдено: "_cp866.str() : "Файл пошкоджено: "_cp866.str()) + std::string(FileName));
    return BuiltInFont();
}

PImage LoadPicRes(std::string_view FileName) {
    if (TRes* r = Find(FileName); r && r->IsPicture && r->FileName == KeyOf(FileName)) {
        ++r->RefCount;
        return static_cast<PImage>(r->Data);
    }
    PImage img = JoinPicture(gDecoder(std::string(FileName)));
    // A failed decode or join ends here as the black pixel. It is cached like a real picture, so
    // the next load does not decode again.
    if (!img) NewBlackPixel(img);
    if (!img) {
        LogError("Kernel", "LoadPicRes", "Not enough memory for " + std::string(FileName));
        return nullptr;
    }
    TRes* r = NewEntry(FileName);
    r->IsPicture = true;
    r->Data = img;
    r->Size = ImageSize(img->Width, img->Height);
    return img;
}

void FreeRes(std::string_view FileName) {
    TRes* r = Find(FileName);
    if (!r) {
        LogError("Kernel", "FreeRes", "Resource not found: " + std::string(FileName));
        LogCont("Ignoring destroy request");
        return;
    }
    if (r->RefCount > 1) {
        --r->RefCount;
        return;
    }
    DestroyRes(FileName);
}

void DestroyRes(std::string_view FileName) {
    TRes** link = nullptr;
    TRes* r = Find(FileName, &link);
    if (!r) {
        LogError("Kernel", "DestroyRes", "Resource not found:" + std::string(FileName));
        LogCont("Ignoring destroy request");
        return;
    }
    *link = r->Next;
    FreeData(r);
    delete r;
}

void FreeAllRes() {
    // The head moves on before its entry is freed, so the list never points at released memory.
    // Each leftover is logged with its size, whatever its count.
    while (ResList) {
        TRes* r = ResList;
        ResList = r->Next;
        LogError("Kernel", "FreeAllRes", "Lost resource, size = " + std::to_string(r->Size));
        FreeData(r);
        delete r;
    }
}

int ResCount() {
    int n = 0;
    for (TRes* r = ResList; r; r = r->Next) ++n;
    return n;
}

}  // namespace kemra
