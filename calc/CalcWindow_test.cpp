// Zubrik's window: in-process with toolkit events for what the keys do to the display, labels and
// indicators; the real program with real key presses for what a person sees.
#include "calc/CalcWindow.h"

#include <gtest/gtest.h>

#include <chrono>

#include <FL/Fl.H>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit-dos/testing/XDriver.h"

namespace tt = tkdos::testing;
using zubrik::CalcWindow;

namespace {

class ZubrikWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display_.ok());
        calc_ = new CalcWindow;
        calc_->window()->show();
        Fl::check();
    }
    void TearDown() override { delete calc_; }

    // A key press as the toolkit delivers it: to the window, then as a shortcut to every key.
    void type(int keysym, const char* text = "") {
        text_.assign(text);
        Fl::e_keysym = keysym;
        Fl::e_text = text_.data();
        Fl::e_length = static_cast<int>(std::strlen(text));
        Fl::e_state = 0;
        Fl::handle(FL_KEYBOARD, calc_->window());
        Fl::check();
    }
    void type_text(const char* chars) {
        for (const char* p = chars; *p; ++p) {
            char s[2] = {*p, 0};
            type(static_cast<unsigned char>(*p), s);
        }
    }
    // A click with the left button in the middle of key n.
    void click(int n) {
        Fl_Button* b = calc_->key(n);
        Fl::e_x = Fl::e_x_root = b->x() + b->w() / 2;
        Fl::e_y = Fl::e_y_root = b->y() + b->h() / 2;
        Fl::e_keysym = FL_Button + 1;
        Fl::e_state = FL_BUTTON1;
        Fl::handle(FL_PUSH, calc_->window());
        Fl::e_state = 0;
        Fl::handle(FL_RELEASE, calc_->window());
        Fl::check();
    }
    std::string shown() const { return calc_->display()->text(); }

    tt::PrivateDisplay display_;
    CalcWindow* calc_ = nullptr;
    std::string text_;
};

// Key numbers of the table the window is built from.
enum {
    kBase2 = 1,
    kBase8 = 2,
    kBase10 = 3,
    kBase16 = 4,
    kSqrt = 27,
    kPow = 28,
    kSin = 29,
    kLog = 32,
    kLn = 33,
    kDtoR = 35,
    kDrg = 36,
    kMplus = 42,
    kMC = 44,
    kMst = 45,
    kInv = 47,
    kExit = 48
};

TEST_F(ZubrikWindow, KeyboardShortcutsEnterAnExpression) {
    type_text("2+3*4");
    type(FL_Enter);
    EXPECT_EQ(shown(), "14 ");
    type_text("9-(1+2)/3");
    type(FL_KP_Enter);
    EXPECT_EQ(shown(), "8 ");
    type_text("1.5=");
    EXPECT_EQ(shown(), "1.5 ");
    type_text("((");
    EXPECT_EQ(calc_->bracket_indicator()->text(), "2 [ max 10");
    type_text(")");
    EXPECT_EQ(calc_->bracket_indicator()->text(), "1 [ max 10");
}

TEST_F(ZubrikWindow, HexDigitsOnlyInBase16) {
    EXPECT_EQ(calc_->key(kBase10)->value(), 1);
    EXPECT_EQ(calc_->key(kSqrt)->label(), std::string("sqrt"));
    EXPECT_EQ(calc_->key(kSqrt)->shortcut(), 0);
    type_text("af");
    EXPECT_EQ(shown(), "0 ");
    click(kBase16);
    EXPECT_EQ(calc_->key(kBase16)->value(), 1);
    EXPECT_EQ(calc_->key(kBase10)->value(), 0);
    const char* hex[] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(calc_->key(kSqrt + i)->label(), std::string(hex[i]));
        EXPECT_EQ(calc_->key(kSqrt + i)->labelcolor(), 56u);
    }
    type_text("1fa");
    EXPECT_EQ(shown(), "1fa ");
    click(kSin);  // the key "c"
    EXPECT_EQ(shown(), "1fac ");
    click(kBase10);
    EXPECT_EQ(shown(), "8108 ");
    EXPECT_EQ(calc_->key(kLog)->label(), std::string("log"));
    EXPECT_EQ(calc_->key(kLog)->labelcolor(), 216u);
    type_text("b");
    EXPECT_EQ(shown(), "8108 ");
}

TEST_F(ZubrikWindow, InverseLabelsComeAndGo) {
    const char* normal[] = {"sqrt", "x^y", "sin", "cos", "tan", "log", "ln", "int", "d->r"};
    const char* inverse[] = {"x^2", "x^1/y", "asin", "acos", "atan", "10^x", "e^x", "frac", "r->d"};
    type_text("1");
    click(kInv);
    EXPECT_EQ(calc_->key(kInv)->value(), 1);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(calc_->key(kSqrt + i)->label(), std::string(inverse[i]));
    EXPECT_EQ(calc_->key(kMplus)->label(), std::string("M-"));
    EXPECT_EQ(calc_->key(kMC)->label(), std::string("Mex"));
    type_text("2");  // continues the number: inverse stays
    EXPECT_EQ(calc_->key(kInv)->value(), 1);
    type_text("+");  // an operator ends it and releases the key
    EXPECT_EQ(calc_->key(kInv)->value(), 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(calc_->key(kSqrt + i)->label(), std::string(normal[i]));
    EXPECT_EQ(calc_->key(kMplus)->label(), std::string("M+"));

    click(kInv);
    click(kBase16);  // a base change while inverse is on keeps the inverse set, hex on the first row
    EXPECT_EQ(calc_->key(kSqrt)->label(), std::string("a"));
    EXPECT_EQ(calc_->key(kLn)->label(), std::string("e^x"));
    click(kInv);
    EXPECT_EQ(calc_->key(kLn)->label(), std::string("ln"));
    EXPECT_EQ(calc_->key(kSqrt)->label(), std::string("a"));
}

TEST_F(ZubrikWindow, IndicatorsFollowTheEngine) {
    EXPECT_EQ(calc_->angle_indicator()->text(), "RAD");
    click(kDrg);
    EXPECT_EQ(calc_->angle_indicator()->text(), "GRAD");
    click(kDrg);
    EXPECT_EQ(calc_->angle_indicator()->text(), "DEG");
    EXPECT_EQ(calc_->memory_indicator()->text(), "");
    type_text("7");
    click(kMst);
    EXPECT_EQ(calc_->memory_indicator()->text(), "M");
    click(kMC);
    EXPECT_EQ(calc_->memory_indicator()->text(), "");
    type_text("9");
    click(kSqrt);
    EXPECT_EQ(shown(), "3 ");
    type_text("9");
    click(kInv);
    click(kSqrt);
    EXPECT_EQ(shown(), "81 ");
    type_text("2");
    click(kPow);
    type_text("10=");
    EXPECT_EQ(shown(), "1024 ");
}

TEST_F(ZubrikWindow, ExitKeyClosesTheWindow) {
    click(kExit);
    Fl::check();
    EXPECT_EQ(calc_->window(), nullptr);
    EXPECT_EQ(Fl::first_window(), nullptr);
}

TEST(StaticText, KeepsAtMost254Characters) {
    zubrik::StaticText t(0, 0, 10, 10);
    std::string longer(300, 'x');
    t.set_text(longer.c_str());
    EXPECT_EQ(t.text().size(), 254u);
    t.set_text("");
    EXPECT_EQ(t.text(), "");
    t.set_text(nullptr);
    EXPECT_EQ(t.text(), "");
}

// The real program, typed at through the X server: two ways to the same number look the same on
// the display, another number does not, and Exit and Esc end it with status 0.
class ZubrikProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display_.ok());
        png_ = std::string(::testing::TempDir()) + "zubrik-" + std::to_string(getpid()) + ".png";
        pid_ = tt::spawn({ZUBRIK_PATH});
        win_ = tt::find_window("Zubrik");
        ASSERT_FALSE(win_.empty());
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::remove(png_.c_str());
    }
    // The display's pixels once it is painted and settled.
    std::vector<unsigned> display_pixels() {
        std::vector<unsigned> last;
        int same = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(tt::kWaitSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            usleep(50000);  // the poll's pace: three shots alike this far apart are a settled display
            tt::run({"import", "-window", win_, "PNG24:" + png_});  // always RGB
            tt::Shot s = tt::read_shot(png_);
            if (!s.ok()) continue;
            // Not before the display is painted: its light green, left of the right-aligned text.
            const unsigned ground = s.px(12, 15);
            const unsigned r = ground >> 16, g = (ground >> 8) & 0xFF, b = ground & 0xFF;
            if (!(g > 180 && g > r && g > b)) {
                last.clear();
                same = 0;
                continue;
            }
            std::vector<unsigned> px;
            for (int y = 3; y < 27; ++y)
                for (int x = 5; x < 177; ++x) px.push_back(s.px(x, y));
            // Three shots in a row alike: the keys typed so far have all been handled.
            same = px == last ? same + 1 : 0;
            if (same == 2) return px;
            last = px;
        }
        ADD_FAILURE() << "the display never settled";
        return last;
    }
    // Real key presses, one keysym after the other.
    void keys(const std::string& seq) {
        tt::run({"xdotool", "windowfocus", "--sync", win_});
        std::vector<std::string> argv = {"xdotool", "key", "--clearmodifiers"};
        std::istringstream in(seq);
        for (std::string k; in >> k;) argv.push_back(k);
        tt::run(argv);
    }
    tt::PrivateDisplay display_;
    std::string png_, win_;
    pid_t pid_ = -1;
};

TEST_F(ZubrikProgram, SameNumberSameDisplayAndExit) {
    const std::vector<unsigned> zero = display_pixels();
    keys("2 plus 3 asterisk 4 Return");
    const std::vector<unsigned> fourteen = display_pixels();
    EXPECT_NE(fourteen, zero);
    keys("1 4 equal");
    EXPECT_EQ(display_pixels(), fourteen);
    keys("1 5 KP_Enter");
    const std::vector<unsigned> fifteen = display_pixels();
    EXPECT_NE(fifteen, fourteen);
    // The text is dark on the display's light green and sits at its right end.
    int dark_right = 0, dark_left = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 172; ++x) {
            unsigned p = fifteen[y * 172 + x];
            bool dark = ((p >> 8) & 0xFF) < 0xA0;
            if (x > 3 && x < 168 && y > 3 && y < 20) (x > 120 ? dark_right : dark_left) += dark;
        }
    EXPECT_GT(dark_right, 20);
    EXPECT_EQ(dark_left, 0);

    tt::click(win_, 159, 54);  // Exit
    EXPECT_EQ(tt::wait_exit(pid_), 0);
    pid_ = -1;
}

TEST_F(ZubrikProgram, EscEndsIt) {
    keys("7 Escape");
    EXPECT_EQ(tt::wait_exit(pid_), 0);
    pid_ = -1;
}

}  // namespace
