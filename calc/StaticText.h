// A text display without input: the calculator's display and indicators.
#pragma once
#include <FL/Fl_Widget.H>

#include <string>

namespace zubrik {

class StaticText : public Fl_Widget {
public:
    static constexpr std::size_t kMaxText = 254;

    StaticText(int x, int y, int w, int h);

    // Keeps a copy of at most the first 254 characters; the caller redraws.
    void set_text(const char* text);
    const std::string& text() const { return text_; }

protected:
    void draw() override;

private:
    std::string text_;
};

}  // namespace zubrik
