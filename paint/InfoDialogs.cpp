/*
 * Counts the channel values of an image, shows them with a text report in a modal dialog, and
 * builds the About window from an HTML template. Pixels pass through a byte mask or rgb_to_hsv
 * into 256 buckets, which the histogram later scales into bars without reading the image again.
 * The dialog constructors create the widgets and set the callbacks; run then hands the window to
 * run_modal, and stop_modal serves both OK and closing. Icons, channel letters and channel buttons
 * are matched by index, so their orders have to change together.
 */
#include "paint/InfoDialogs.h"

#include "paint/UiTools.h"
#include "paint/Util.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Multiline_Output.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Wizard.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace paint {

// Red sits in the lowest byte, then green, blue and transparency. Hue runs over 0 to 255 instead
// of degrees, with red at 0, green at 85 and blue at 170, and moves up to 42 to either side. For
// (200, 100, 50) hue is 50 * 42 / 150 = 14 and saturation 255 - 63 = 192.
Hsv rgb_to_hsv(Pixel pixel) {
    const int r = static_cast<int>(pixel & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>((pixel >> 16) & 0xFF);
    Hsv out{0, 0, 0, static_cast<int>((pixel >> 24) & 0xFF)};
    const int v = std::max(r, std::max(g, b));
    out.value = v;
    // Black has to leave here, because the saturation divides by v.
    if (v == 0) return out;
    const int m = std::min(r, std::min(g, b));
    out.saturation = 255 - m * 255 / v;
    // Grey has no hue, and d would be 0 in the divisions below.
    if (m == v) return out;
    const int d = v - m;
    // The hue is negative when blue exceeds green, and % keeps the sign in C++, hence the added
    // 256. Magenta gives -42, which becomes 214. When red ties for the maximum, this branch wins.
    if (r == v) out.hue = (((g - b) * 42 / d) % 256 + 256) % 256;
    else if (g == v) out.hue = (b - r) * 42 / d + 85;
    else out.hue = (r - g) * 42 / d + 170;
    return out;
}

W_Histogram::W_Histogram(int x, int y, int w, int h, const char* label) : Fl_Widget(x, y, w, h, label) {
    box(FL_DOWN_BOX);
    color(FL_WHITE);
}

// Keeps the pointer without owning it and counts at once. Later pixel changes show only after
// another set_image or set_mode, and set_mode reads the image again, so it must still exist then.
void W_Histogram::set_image(Image* image) {
    image_ = image;
    compute();
}

void W_Histogram::set_mode(char mode) {
    mode_ = mode;
    compute();
}

// Recounts from zero, so that a change of mode or image doesn't add to the old counts. With no
// image the buckets stay 0.
void W_Histogram::compute() {
    for (int& b : buckets_) b = 0;
    if (image_) {
        for (int y = 0; y < image_->height(); ++y)
            for (int x = 0; x < image_->width(); ++x) {
                const Pixel p = *image_->pixel(x, y);
                int value = 0;
                switch (mode_) {
                    case 'r': value = static_cast<int>(p & 0xFF); break;
                    case 'g': value = static_cast<int>((p >> 8) & 0xFF); break;
                    case 'b': value = static_cast<int>((p >> 16) & 0xFF); break;
                    case 'a': value = static_cast<int>((p >> 24) & 0xFF); break;
                    case 'h': value = rgb_to_hsv(p).hue; break;
                    case 's': value = rgb_to_hsv(p).saturation; break;
                    case 'v': value = rgb_to_hsv(p).value; break;
                    // The value stays 0, so an unknown mode puts each pixel into bucket 0 and
                    // warns once per pixel.
                    default: warning("W_Histogram: invalid mode '%c'", mode_); break;
                }
                // Protects the array index below; a pixel that fails is left out of the count.
                if (value < 0 || value > 255) {
                    std::fprintf(stderr, "Internal error in Histogram:\nValue %d does  not belong to a bucket \n",
                                 value);
                    continue;
                }
                ++buckets_[value];
            }
    }
    // Starts at 1, not 0, because draw divides by it even when all buckets are empty.
    largest_ = 1;
    for (int b : buckets_) largest_ = std::max(largest_, b);
    redraw();
}

void W_Histogram::draw() {
    draw_box();
    const int X = x() + Fl::box_dx(box()), Y = y() + Fl::box_dy(box());
    const int W = w() - Fl::box_dw(box()), H = h() - Fl::box_dh(box());
    fl_color(FL_BLACK);
    for (int i = 0; i < 256; ++i) {
        // Both edges come from the same formula, so neighbouring bars meet without gaps. If W is
        // below 256 some bars get no width: at W = 128, bucket 0 spans 0 to 0 and is skipped,
        // bucket 1 spans 0 to 1.
        const int x1 = X + W * i / 256, x2 = X + W * (i + 1) / 256;
        // Multiplies in long long, as 176 rows times 20 million pixels would overflow an int.
        // Division rounds down, so a small bucket beside a very large one may show no bar.
        const int height = static_cast<int>(static_cast<long long>(H) * buckets_[i] / largest_);
        if (x2 > x1 && height > 0) fl_rectf(x1, Y + H - height, x2 - x1, height);
    }
}

// The image must not be null. An attribute that isn't set appears as "(None)".
std::string image_report(const Image* image) {
    StringBuffer text;
    text.add("Image characteristics\n");
    text.add("---------------------\n");
    text.printf("Width         %d\n", image->width());
    text.printf("Height        %d\n", image->height());
    text.printf("File\t        %s\n", image->attr_or("File", "(None)"));
    text.printf("  a.k.a.\t%s\n", image->attr_or("Name", "(None)"));
    text.add(image->modified() ? "File is NOT saved\n" : "File is saved\n");
    return text.text();
}

namespace {

// The icons: one picture of bars for the histogram page and the channels, one of lines for the text page.
#define BARS_ROWS                                                                                           \
    "                ", "                ", "          ..    ", "          ..    ", "    ..    ..    ",     \
        "    ..    ..    ", "    ..    .. .. ", "    .. .. .. .. ", " .. .. .. .. .. ", " .. .. .. .. .. ", \
        " .. .. .. .. .. ", " .. .. .. .. .. ", " .. .. .. .. .. ", " .. .. .. .. .. ", "................", \
        "                "
// The XPM header gives 16 by 16 pixels, 2 colours and 1 character per pixel. Blanks are
// transparent and dots take the colour, so BARS_ROWS must keep 16 rows of 16 characters.
#define CHANNEL_ICON(name, colour) const char* const name[] = {"16 16 2 1", "  c None", ". c " colour, BARS_ROWS};

CHANNEL_ICON(bars_xpm, "#000000")
CHANNEL_ICON(red_xpm, "#FF0000")
CHANNEL_ICON(green_xpm, "#00C000")
CHANNEL_ICON(blue_xpm, "#0000FF")
CHANNEL_ICON(hue_xpm, "#C000C0")
CHANNEL_ICON(saturation_xpm, "#808000")
CHANNEL_ICON(value_xpm, "#606060")
CHANNEL_ICON(alpha_xpm, "#B0B0B0")

const char* const text_xpm[] = {"16 16 2 1",        "  c None",         ". c #000000",      "                ",
                                " .............. ", "                ", " ..........     ", "                ",
                                " ............   ", "                ", " .............. ", "                ",
                                " .........      ", "                ", " ............   ", "                ",
                                " .......        ", "                ", "                "};

// Creates an icon on first use and keeps it for the rest of the run, so dialogs opened later share
// it; FLTK buttons don't delete their images. Indexes 0 and 1 are the page icons, 2 to 8 the
// channels.
Fl_Pixmap* icon(int which) {
    static Fl_Pixmap* icons[9] = {};
    static const char* const* data[9] = {text_xpm, bars_xpm,       red_xpm,   green_xpm, blue_xpm,
                                         hue_xpm,  saturation_xpm, value_xpm, alpha_xpm};
    if (!icons[which]) icons[which] = new Fl_Pixmap(data[which]);
    return icons[which];
}

// Same order as the icons from index 2 on: button i shows icon 2 + i and selects kModes[i].
const char kModes[7] = {'r', 'g', 'b', 'h', 's', 'v', 'a'};

void on_page(Fl_Widget* w, void* data) {
    auto* d = static_cast<ImageInfoDialog*>(data);
    d->wizard->value(w == d->pages[0] ? static_cast<Fl_Widget*>(d->text_page) : d->histogram_page);
}

void on_mode(Fl_Widget* w, void* data) {
    auto* d = static_cast<ImageInfoDialog*>(data);
    for (int i = 0; i < 7; ++i)
        if (d->modes[i] == w) d->histogram->set_mode(kModes[i]);
}

const char kAboutPage[] =
    "<html><head><title>About this program</title></head><body>\n"
    "<table width=\"100%\" bgcolor=\"#8080A8\"><tr><td>"
    "<h1><font color=\"#FFFFFF\"><i>Korvadine</i></font></h1></td></tr></table>\n"
    "<h2>Build</h2>\n"
    "<p>Please mention this information if you report a bug:</p>\n"
    "<table border=\"1\">\n"
    "<tr><td>Korvadine version</td><td>$VERSION$</td></tr>\n"
    "<tr><td>FLTK version</td><td>$FLTKVERSION$</td></tr>\n"
    "<tr><td>Linux distribution</td><td> ? </td></tr>\n"
    "</table>\n"
    "</body></html>\n";

}  // namespace

// FLTK adds a new widget to the group that was opened last, until its end() is called. The order
// of creation and the end() calls therefore fix the nesting, and a moved line can put a widget
// into another group.
ImageInfoDialog::ImageInfoDialog(Image* image) {
    window = new Fl_Double_Window(370, 300, "Image info");
    window->callback(stop_modal);
    ok = new Fl_Return_Button(286, 268, 80, 28, "OK");
    ok->callback(stop_modal);
    for (int i = 0; i < 2; ++i) {
        pages[i] = new Fl_Button(4 + 56 * i, 6, 48, 48);
        pages[i]->type(FL_RADIO_BUTTON);
        pages[i]->image(icon(i));
        pages[i]->callback(on_page, this);
    }
    pages[0]->value(1);
    wizard = new Fl_Wizard(4, 60, 365, 200);
    text_page = new Fl_Group(4, 60, 365, 200);
    report = new Fl_Multiline_Output(12, 72, 350, 180);
    // The temporary string may die after this line, because the FLTK input widget copies its text.
    report->value(image_report(image).c_str());
    text_page->end();
    histogram_page = new Fl_Group(4, 60, 365, 200);
    histogram = new W_Histogram(8, 72, 266, 180);
    histogram->set_image(image);
    auto* scroll = new Fl_Scroll(277, 72, 84, 180);
    scroll->type(Fl_Scroll::VERTICAL);
    // Seven buttons of 64 pixels need 448, far more than the 180 of the scroll area, so the lower
    // ones are reached by scrolling.
    for (int i = 0; i < 7; ++i) {
        modes[i] = new Fl_Button(279, 74 + 64 * i, 64, 64);
        modes[i]->type(FL_RADIO_BUTTON);
        modes[i]->image(icon(2 + i));
        modes[i]->callback(on_mode, this);
    }
    // Matches the mode 'r' that the histogram starts with; nothing else keeps the pressed button
    // and the chart in step at the start.
    modes[0]->value(1);
    scroll->end();
    histogram_page->end();
    wizard->end();
    wizard->value(text_page);
    window->end();
}

// Deleting an FLTK window deletes its child widgets too, so the other pointers need no delete.
ImageInfoDialog::~ImageInfoDialog() { delete window; }

void ImageInfoDialog::run() { run_modal(window); }

std::string about_page() {
    StringBuffer page;
    page.add(kAboutPage);
    page.replace_all("$VERSION$", "0.95");
    char* fltk = str_printf("fltk v%d.%d.%d", FL_MAJOR_VERSION, FL_MINOR_VERSION, FL_PATCH_VERSION);
    page.replace_all("$FLTKVERSION$", fltk);
    // The text was allocated with malloc, so it takes free, and only after the replacement has
    // used it.
    std::free(fltk);
    return page.text();
}

AboutDialog::AboutDialog() : page_(about_page()) {
    window = new Fl_Double_Window(475, 385, "About");
    window->callback(stop_modal);
    view = new Fl_Help_View(5, 5, 465, 345);
    view->box(FL_ENGRAVED_BOX);
    view->textsize(view->textsize() + 2);
    view->value(page_.c_str());
    ok = new Fl_Return_Button(405, 356, 65, 24, "OK");
    ok->callback(stop_modal);
    window->end();
}

AboutDialog::~AboutDialog() { delete window; }

void AboutDialog::run() { run_modal(window); }

void show_image_info(Image* image) {
    // Needed before the dialog is built, since its constructor reads the image for the report.
    if (!image) return;
    ImageInfoDialog dialog(image);
    dialog.run();
}

void show_about() {
    AboutDialog dialog;
    dialog.run();
}

}  // namespace paint
