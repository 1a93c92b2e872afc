// The tanks game as two players meet it: started from the main menu, set up in its dialog with the
// names typed, and played shot by shot to the end, each shot aimed from the screen the players see.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/Cp866.h"
#include "tests/ShellShots.h"

using kemra::testing::Find;
using kemra::testing::Px;
using kemra::testing::ReadBmp8;
using kemra::testing::Region;
using kemra::testing::ShellRun;

namespace {

using namespace platform::literals;

// The window at (40, 40) with a 560 x 380 client: its play box from (41, 61) to (601, 441).
constexpr int kBX = 41, kBY = 61, kW = 560, kH = 380;
constexpr int kSky = 224, kWall = 7, kWhite = 15, kStrike = 4;
constexpr int kColour[3] = {0, 9, 12};  // players 1 and 2

int At(const kemra::PcxPicture& p, int x, int y) { return Px(p, kBX + x, kBY + y); }

// A player's tank as the screen shows it: the pivot and whether it is framed as the one to aim.
struct Seen {
    bool found = false, current = false;
    int x = 0, y = 0;
};
Seen FindTank(const kemra::PcxPicture& p, int player) {
    int x1 = kW, x2 = -1, y1 = kH, y2 = -1;
    for (int y = 0; y <= kH - 27; ++y)
        for (int x = 0; x <= kW; ++x)
            if (At(p, x, y) == kColour[player]) {
                x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
    Seen s;
    if (x2 < 0) return s;
    s.found = true;
    s.current = x2 - x1 == 8;  // the white frame leaves the inner 9 x 5
    s.x = (x1 + x2) / 2;
    s.y = y1 - (s.current ? 2 : 1);
    return s;
}

// A player's health: the length of the bar in its status slot.
int Health(const kemra::PcxPicture& p, int player) {
    const int slot = (kW - 122) * (player - 1) + 36;
    int n = 0;
    for (int x = slot + 1; x <= slot + 50; ++x) n += At(p, x, kH - 21) == kColour[player];
    return n;
}

bool StruckThrough(const kemra::PcxPicture& p, int player) {
    const int slot = (kW - 122) * (player - 1) + 36;
    for (int y = kH - 18; y <= kH; ++y)
        for (int x = slot - 30; x <= slot + 80; ++x)
            if (At(p, x, y) == kStrike) return true;
    return false;
}

bool FlightColour(int c) { return c == kWhite || c == 128 || c == 152 || c == 176 || c == kSky; }

// Where a shell of this angle and power from (X, Y) meets something on the screen, by the flight rules.
struct Hit {
    int x = 0, y = 0, r = 0;
};
Hit Fly(const kemra::PcxPicture& p, int X, int Y, int angle, int power) {
    const double a = angle * std::numbers::pi / 180;
    double vx = std::cos(a) * (power + 1) / 4, vy = -std::sin(a) * (power + 1) / 4;
    double x = X + 4 * vx, y = Y + 4 * vy;
    for (int step = 0; step < 3000; ++step) {
        x += vx;
        y += vy;
        vy += 0.07;
        const int px = int(std::lround(x)), py = int(std::lround(y));
        if (py < 35) continue;
        if (px <= 34 || px > kW - 35 || py > kH - 35 || !FlightColour(At(p, px, py)))
            return {px, py, int(std::lround(std::hypot(vx, vy) * 2.4)) + 7};
    }
    return {-1000, -1000, 0};
}

bool BarrelFree(const kemra::PcxPicture& p, int X, int Y, int angle, int power) {
    const double a = angle * std::numbers::pi / 180;
    const int c = At(p, X + int(std::lround(std::cos(a) * power)), Y - int(std::lround(std::sin(a) * power)));
    return c == kSky || c == kWhite;
}

struct Aim {
    int angle = 90, power = 15;
};

// The keys that turn the shooter's aim from Now to the shot that harms the other tank most and the
// shooter not at all; Harm gets the blast's share of that harm.
std::string AimKeys(const kemra::PcxPicture& p, const Seen& me, const Seen& them, Aim& now, int& harm) {
    Aim best = now;
    int bestScore = -(1 << 30);
    harm = 0;
    for (int power = 1; power <= 33; ++power)
        for (int angle = 0; angle <= 180; angle += 5) {
            // Every step of the way must keep the barrel's end in the air: power first, then angle.
            bool free = true;
            for (int q = now.power; free && q != power; q += power > now.power ? 1 : -1)
                free = BarrelFree(p, me.x, me.y, now.angle, q + (power > now.power ? 1 : -1));
            for (int g = now.angle; free && g != angle; g += angle > now.angle ? 5 : -5)
                free = BarrelFree(p, me.x, me.y, g + (angle > now.angle ? 5 : -5), power);
            if (!free) continue;
            const Hit h = Fly(p, me.x, me.y, angle, power);
            auto blast = [&](const Seen& t) {
                const int dist = int(std::lround(std::hypot(t.x - h.x, t.y - h.y)));
                return dist < h.r ? (h.r - dist) / 2 : 0;
            };
            // Else as near as can be, digging toward the other tank; never a blast reaching oneself.
            const int mine = std::hypot(h.x - me.x, h.y - me.y) < h.r + 4 ? 1000000 : 0;
            const int score = blast(them) * 1000 - int(std::hypot(h.x - them.x, h.y - them.y)) - mine;
            if (score > bestScore) bestScore = score, best = {angle, power}, harm = mine ? 0 : blast(them);
        }
    std::string keys;
    int n = 0;
    auto press = [&](const char* k) {
        keys += std::string("key ") + k + "\n";
        if (++n % 5 == 0) keys += "tick 1\n";
    };
    for (int q = now.power; q != best.power; q += best.power > now.power ? 1 : -1)
        press(best.power > now.power ? "Up" : "Down");
    for (int g = now.angle; g != best.angle; g += best.angle > now.angle ? 5 : -5)
        press(best.angle > now.angle ? "Left" : "Right");
    now = best;
    return keys + "tick 1\nkey Space\ntick 80\nkey F9\ntick 1\n";
}

class Tanks : public ::testing::Test {
protected:
    ShellRun shell;
    std::string seed = "1";
    // A run from a fresh start: what the last run left (positions, the restored session, the
    // players' file, its shots) is put back first.
    void Run(const std::string& script) {
        namespace fs = std::filesystem;
        for (const auto& e : fs::directory_iterator(shell.dir))
            if (e.path().extension() == ".pcx") fs::remove(e.path());
        fs::remove(shell.dir / "autoexec.dat");
        fs::remove(shell.dir / "kemra.log");
        fs::copy_file(fs::path(KEMRA_ASSETS_DIR) / "tanks.ini", shell.dir / "tanks.ini",
                      fs::copy_options::overwrite_existing);
        std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << "Tanks\r\n40 40\r\n560 380\r\n\r\n";
        ASSERT_EQ(shell.run(script, {{"KEMRA_SEED", seed}}), 1) << shell.stderrText;
    }
    kemra::PcxPicture Shot(int n) const { return kemra::testing::ShotNumber(shell, n); }

    // The game played shot by shot, each run repeating the last one and one shot more, aimed from
    // its screen; the winner, or 0 when none won within Most shots. Last: the number of the last shot.
    int Play(const std::string& setup, int most, int& last) {
        std::string shots;
        std::array<Aim, 3> aims{};
        int harm = 0;
        for (int n = 2; n < most + 2; ++n) {
            last = n;
            Run(setup + shots + "exit\n");
            const auto screen = Shot(n);
            if (n > 2) {
                const auto before = Shot(n - 1);
                const int target = FindTank(before, 1).current ? 2 : 1;
                if (harm >= 2) {
                    EXPECT_LT(Health(screen, target), Health(before, target))
                        << "shot " << n - 1 << " was to hit player " << target;
                }
                if (Health(screen, target) == 0) return 3 - target;
            }
            const Seen one = FindTank(screen, 1), two = FindTank(screen, 2);
            EXPECT_TRUE(one.found && two.found) << "shot " << n;
            EXPECT_NE(one.current, two.current) << "one tank is framed as the one to aim, shot " << n;
            if (!one.found || !two.found || one.current == two.current) return 0;
            const int shooter = one.current ? 1 : 2;
            shots +=
                AimKeys(screen, shooter == 1 ? one : two, shooter == 1 ? two : one, aims[std::size_t(shooter)], harm);
        }
        return 0;
    }
};

TEST_F(Tanks, TwoPlayersAreSetUpAndPlayFromTheMainMenuToTheWinner) {
    const std::string setup = kemra::testing::FromMainMenu(shell, "i_tanks.bmp") +
                              "tick 10\nmove 630 470\ntick 1\nkey F9\ntick 1\n"  // 1: the set-up dialog
                              "key Down\nkey Tab\nkey Ctrl+A\ntype Тарас\nkey Tab\nkey Ctrl+A\ntype Олена\n"
                              "tick 2\nkey Enter\ntick 5\nkey F9\ntick 1\n";  // 2: the first aim
    const kemra::testing::Indexed tank1 = ReadBmp8(shell.read("prog/tanks/tank1.bmp"));
    ASSERT_GT(tank1.w, 0);

    // The first aim: the field's walls and sky, both players at full health, the dialog closed.
    Run(setup + "exit\n");
    const auto start = Shot(2);
    EXPECT_EQ(At(start, 0, 0), kWall);
    EXPECT_EQ(At(start, kW, 0), kWall);
    EXPECT_EQ(At(start, 36, 0), kSky);
    EXPECT_EQ(At(start, 36, kH - 60), kWall);
    EXPECT_EQ(Health(start, 1), 50);
    EXPECT_EQ(Health(start, 2), 50);
    EXPECT_EQ(Find(start, tank1).first, -1) << "the dialog is closed";

    // Some landscapes sink a tank in a shaft that no shell reaches, as the game has it: the game is
    // played on the first of a few fixed seeds whose landscape lets it end.
    int winner = 0, n = 0;
    for (int s = 1; s <= 8 && !winner && !HasFailure(); ++s) {
        seed = std::to_string(s);
        winner = Play(setup, 24, n);
    }
    ASSERT_NE(winner, 0) << "no game ended";

    // The end: the loser's name struck through and its bar empty, and the set-up dialog back, now
    // titled with the winner (its title is not the first one's).
    const auto end = Shot(n), first = Shot(1);
    EXPECT_TRUE(StruckThrough(end, 3 - winner));
    EXPECT_FALSE(StruckThrough(end, winner));
    EXPECT_GT(Health(end, winner), 0);
    const auto dialog = Find(end, tank1);
    ASSERT_GE(dialog.first, 0) << "the set-up dialog is open again";
    EXPECT_EQ(Find(first, tank1), dialog);
    const int titleY = kBY + 2;
    EXPECT_NE(Region(end, dialog.first - 140, titleY, dialog.first + 100, titleY + 14),
              Region(first, dialog.first - 140, titleY, dialog.first + 100, titleY + 14));
    EXPECT_NE(shell.read("kemra.log").find("Game over, the winner is player " + std::to_string(winner)),
              std::string::npos);
    // The players were kept, their names in code page 866.
    const std::string ini = shell.read("tanks.ini");
    EXPECT_NE(ini.find("Number=2"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Name1="_cp866.str() + "Тарас"_cp866.str() + "\r\n"), std::string::npos);
    EXPECT_NE(ini.find("Name2="_cp866.str() + "Олена"_cp866.str() + "\r\n"), std::string::npos);
    EXPECT_NE(ini.find("Name3="_cp866.str() + "Гравець 3"_cp866.str()), std::string::npos);
}

}  // namespace
