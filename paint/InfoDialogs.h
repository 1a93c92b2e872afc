// The image info dialog with its channel histogram, and the About page.
#pragma once

#include "paint/Image.h"

#include <FL/Fl_Widget.H>

#include <string>

class Fl_Double_Window;
class Fl_Button;
class Fl_Wizard;
class Fl_Group;
class Fl_Multiline_Output;
class Fl_Help_View;

namespace paint {

struct Hsv {
    int hue, saturation, value, transparency;
};
Hsv rgb_to_hsv(Pixel pixel);

// A bar chart of one channel ('r', 'g', 'b', 'h', 's', 'v' or 'a') over every pixel of the image.
class W_Histogram : public Fl_Widget {
public:
    W_Histogram(int x, int y, int w, int h, const char* label = nullptr);
    void set_image(Image* image);
    void set_mode(char mode);
    void draw() override;
    int bucket(int i) const { return buckets_[i]; }
    int largest() const { return largest_; }
    char mode() const { return mode_; }

private:
    void compute();
    Image* image_ = nullptr;
    int buckets_[256] = {};
    char mode_ = 'r';
    int largest_ = 1;
};

// The text page of the info dialog.
std::string image_report(const Image* image);

class ImageInfoDialog {
public:
    explicit ImageInfoDialog(Image* image);
    ~ImageInfoDialog();
    ImageInfoDialog(const ImageInfoDialog&) = delete;
    ImageInfoDialog& operator=(const ImageInfoDialog&) = delete;
    void run();

    Fl_Double_Window* window;
    Fl_Button* pages[2];
    Fl_Wizard* wizard;
    Fl_Group* text_page;
    Fl_Group* histogram_page;
    Fl_Multiline_Output* report;
    W_Histogram* histogram;
    Fl_Button* modes[7];
    Fl_Button* ok;
};

// The About page with every "$VERSION$" and "$FLTKVERSION$" filled in.
std::string about_page();

class AboutDialog {
public:
    AboutDialog();
    ~AboutDialog();
    AboutDialog(const AboutDialog&) = delete;
    AboutDialog& operator=(const AboutDialog&) = delete;
    void run();

    Fl_Double_Window* window;
    Fl_Help_View* view;
    Fl_Button* ok;

private:
    std::string page_;
};

// The menu commands: each builds its dialog anew, runs it and deletes it.
void show_image_info(Image* image);
void show_about();

}  // namespace paint
