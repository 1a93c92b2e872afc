#include "shell/programs/viewpic/ViewPic.h"

#include <algorithm>

#include "platform/Cp866.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/PictureCtl.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/ProgData.h"
#include "shell/graphics/Pic.h"
#include "shell/graphics/PicCommon.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr int kStatusH = 21;  // the status line under the picture
// Window coordinates are 16-bit: a picture is never asked a window beyond this.
constexpr int kMaxSide = 16000;
constexpr int kMaxCoord = 32767;

TViewPicData& D(PProg Me) { return *static_cast<TViewPicData*>(Me->Data); }

void OnPaint(PProg Me) {
    TViewPicData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    Picture_Paint(d.PictureCtl, 0, 0);
    const int picW = PictureWidth(d.Picture);
    if (picW < W) DrawProgBG(Me, c.X1 + picW, c.Y1, c.X2, c.Y2 - kStatusH);
    Label_Paint(d.StatusLabel, 0, H - 20, W);
}

bool OnKey(PProg Me, char Key, char) {
    if (Key != 27) return false;
    CloseProg(Me);
    return true;
}

void OnClose(PProg Me) {
    if (!Me->Data) return;
    TViewPicData& d = D(Me);
    if (d.Picture) FreePicture(d.Picture);
    FreeProgData<TViewPicData>(Me);
}

// The load with the busy cursor turning from its first step and the pointer out of the way.
void LoadWithFeedback(const std::string& Ext, const std::string& FileName, TPicture& P) {
    const PImage cursor = CursorImage;
    const bool shown = PointerShown;
    int16_t x = MouseX, y = MouseY;
    PrimeBusyCursor();
    PicProgress = AnimateBusyCursor;
    ErasePointer(x, y);
    if (Ext == "BMP") IntLoadBMP(FileName, "", true, P);
    else if (Ext == "GIF") LoadGIF(FileName, P);
    else LoadJPG(FileName, P);
    PicProgress = PicNoProgress;
    if (shown) DrawPointer(x, y);
    if (cursor) SelectCursor(cursor);
}

// The status of a load that delivered the substitute for a reason the user can act on; empty when
// the loader's substitute is all there is to show.
std::string FailureText(const std::string& Ext) {
    switch (PicFailure) {
        case TPicFailure::TooBig:
            if (PicFailWidth > 0 && PicFailHeight > 0)
                return Ext + " " + IntToStr(PicFailWidth) + "x" + IntToStr(PicFailHeight) + ", " +
                       "завелика: не вистачає пам'ятi"_cp866.str();
            return "Не вистачає пам'ятi для картинки"_cp866.str();
        case TPicFailure::Unreadable: return Ext + ", " + "файл пошкоджений"_cp866.str();
        case TPicFailure::NotFound: return "Файл не знайдено :(."_cp866.str();
        case TPicFailure::None: break;
    }
    return {};
}

// The same reason for the log (after OnInit noted a missing file as the loaders do).
std::string WhyNotShown(const std::string& Ext) {
    if (PicFailure == TPicFailure::NotFound) return "file not found";
    if (Ext != "BMP" && Ext != "GIF" && Ext != "JPG" && Ext != "JPE") return "unknown format";
    switch (PicFailure) {
        case TPicFailure::TooBig: return "too big for the memory there is";
        case TPicFailure::Unreadable: return "damaged or not a picture";
        default: return "file not found";
    }
}

void OnInit(PProg Me) {
    if (!NewProgData<TViewPicData>(Me, "ViewPic")) return;
    Me->OnPaint = OnPaint;
    Me->OnKey = OnKey;
    Me->OnClose = OnClose;
    Me->MinX = 120;
    Me->MinY = 1;
    TViewPicData& d = D(Me);
    std::string status;
    const std::string fileName = PStr(Me->Param);
    std::string ext = ExtractExt(fileName);
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    ext = UpperCase(ext);
    bool loaded = false;
    if (!FileExists(fileName)) {
        status = "Файл не знайдено :(."_cp866.str();
        PicFailure = TPicFailure::NotFound;
    } else if (ext != "BMP" && ext != "GIF" && ext != "JPG" && ext != "JPE") {
        status = "Невiдомий формат"_cp866.str();
    } else {
        LoadWithFeedback(ext, fileName, d.Picture);
        // Window coordinates are 16-bit: a side past them is too big to be shown like one too big for the heap.
        if (PictureWidth(d.Picture) > kMaxCoord || PictureHeight(d.Picture) > kMaxCoord) {
            pic::TooBig(PictureWidth(d.Picture), PictureHeight(d.Picture));
            FreePicture(d.Picture);
        }
        status = FailureText(ext);
        loaded = status.empty();
    }
    int W = 210, H = 23;
    if (loaded) {
        ReassignPStr(ExtractFileName(fileName), Me->WinTitle);
        W = PictureWidth(d.Picture);
        H = PictureHeight(d.Picture) + kStatusH;
        status = ext + " " + IntToStr(W) + "x" + IntToStr(PictureHeight(d.Picture)) + ", " + ColourText(PicBPP);
    } else {
        // A picture that could not be shown is replaced by the one black pixel, and the status says why.
        LogError("ViewPic", "OnInit", "Cannot show " + fileName + ": " + WhyNotShown(ext));
        ReassignPStr("", Me->WinTitle);
        // Wide enough for the reason to be read whole.
        W = std::max(W, TextWidth(status) + 12);
        if (!d.Picture) {
            PImage pixel = nullptr;
            NewBlackPixel(pixel);
            d.Picture = AsPicture(pixel);
        }
    }
    // The window layer fits the window to the screen; the sizes asked stay within its coordinates.
    W = std::min(W, kMaxSide), H = std::min(H, kMaxSide);
    const int workW = WorkArea.X2 - WorkArea.X1 + 1, workH = WorkArea.Y2 - WorkArea.Y1 + 1;
    Me->MinX = int16_t(std::min(std::max(W, 120), workW));
    Me->MinY = int16_t(std::min(H, workH));
    InitWindow(Me, "BlueDlg", wbMin | wbClose);
    Me->ClientBG = 2;
    SetClientSize(Me, std::max(W, 120), H);
    DrawWindowAni(Me);
    d.PictureCtl = Picture_Create(Me, d.Picture, 0, 0, 0);
    d.StatusLabel = Label_Create(Me, status, nullptr, lsBoxed, laLeft);
    Me->FocusCtl = nullptr;
}

}  // namespace

std::string ColourText(uint16_t BPP) {
    switch (BPP) {
        case 1: return "2 кольори"_cp866.str();
        case 2: return "4 кольори"_cp866.str();
        case 3: return "8 кольорiв"_cp866.str();
        case 4: return "16 кольорiв"_cp866.str();
        case 5: return "32 кольори"_cp866.str();
        case 6: return "64 кольори"_cp866.str();
        case 7: return "128 кольорiв"_cp866.str();
        case 8: return "256 кольорiв"_cp866.str();
        case 24: return "16 млн кольорiв"_cp866.str();
        default: return {};
    }
}

void ViewPicUnitInit() { RegBuiltIn("ViewPic", "", "pic\\i_vpic.bmp", OnInit); }

}  // namespace kemra
