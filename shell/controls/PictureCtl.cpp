#include "shell/controls/PictureCtl.h"

#include <algorithm>

namespace kemra {

namespace {

TPictureData& K(PCtl c) { return KindOf<TPictureData>(c); }

// With Zoom the image is the picture's first part (a plain image is its only part).
const TImage* ZoomImage(TPicture p) { return PartImage(p); }

void Draw(PCtl c) {
    if (!CtlMayDraw(c)) return;
    const TPictureData& d = K(c);
    const TRect& r = c->Rect;
    int offset = 0;
    if (d.Framed) {
        Rectangle(r.X1, r.Y1, r.X2, r.Y2, Static);
        Rectangle(r.X1 + 1, r.Y1 + 1, r.X2 - 1, r.Y2 - 1, WindowBG);
        Bar(r.X1 + 2, r.Y1 + 2, r.X2 - 2, r.Y2 - 2, Disabled);
        offset = 3;
    }
    if (!d.Image) return;
    const int x = r.X1 + offset, y = r.Y1 + offset;
    if (d.Zoom) {
        if (d.Transparent) PutImageZoom8T(x, y, ZoomImage(d.Image));
        else PutImageZoom8(x, y, ZoomImage(d.Image));
    } else {
        // A picture larger than its window shows the part inside the client area, nothing beyond.
        const TRect& cl = c->Owner->ClientRect;
        PutPictureClipped(x, y, d.Image, cl.X1, cl.Y1, cl.X2, cl.Y2, d.Transparent);
    }
}

void Picture_Destroy(PCtl c) { FreeKindData<TPictureData>(c); }

}  // namespace

PCtl Picture_Create(PProg Me, TPicture Image, uint8_t Framed, uint8_t Zoom, uint8_t Transparent) {
    PCtl c = CreateKindCtl<TPictureData>(Me, "Picture_Create");
    if (!c) return nullptr;
    TPictureData& d = K(c);
    d.Image = Image;
    d.Framed = Framed ? 1 : 0;
    d.Zoom = Zoom ? 1 : 0;
    d.Transparent = Transparent ? 1 : 0;
    c->Enabled = 0;
    c->OnDestroy = Picture_Destroy;
    return c;
}

void Picture_Paint(PCtl Ctl, int X, int Y) {
    const TPictureData& d = K(Ctl);
    int w = 0, h = 0;
    if (d.Image && d.Zoom) {
        w = ImageWidth(ZoomImage(d.Image)) * 8;
        h = ImageHeight(ZoomImage(d.Image)) * 8;
    } else if (d.Image) {
        w = PictureWidth(d.Image);
        h = PictureHeight(d.Image);
    }
    if (d.Framed) w += 5, h += 5;
    // A rectangle's corners are 16-bit: a huge picture is cut at the last coordinate there is.
    const TRect& c = Ctl->Owner->ClientRect;
    PlaceCtl(Ctl, X, Y, std::min(X + w, INT16_MAX - c.X1), std::min(Y + h, INT16_MAX - c.Y1));
    Draw(Ctl);
}

void Picture_SetImage(PCtl Ctl, TPicture Image) {
    K(Ctl).Image = Image;
    SetterRedraw(Ctl, Draw);
}

}  // namespace kemra
