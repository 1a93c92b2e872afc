// What the picture tests share: a private C: drive with the log on it, a known palette, and
// reading a picture back row by row.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DosFs.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Pic.h"

namespace kemra::pictest {

class PicFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kemra-pic-XXXXXX";
        dir_ = mkdtemp(tmpl);
        platform::dos::UnmapAllDrives();
        platform::dos::MapDrive('C', dir_);
        platform::dos::SetCurrentDrive('C');
        Log::Init("C:\\pic.log", true);
        PicUnitInit();
        // A palette of distinct colours: the standard 16, a colour cube and the grey ramp.
        for (int i = 0; i < 256; ++i) {
            if (i >= 224) Palette[i] = {uint8_t((i - 224) * 2), uint8_t((i - 224) * 2), uint8_t((i - 224) * 2)};
            else Palette[i] = {uint8_t((i * 7) % 64), uint8_t((i * 13) % 64), uint8_t((i * 29) % 64)};
        }
        Palette[1] = {63, 0, 0};
        Palette[2] = {0, 63, 0};
        Palette[3] = {0, 0, 63};
        ClearColorCache();
        MakeColorCube();
    }
    void TearDown() override {
        Log::Done();
        platform::dos::UnmapAllDrives();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    void WriteFile(const std::string& name, const std::string& data) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << data;
    }
    std::string LogText() {
        std::ifstream f(dir_ + "/pic.log", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::string dir_;
};

// The picture's rows, top to bottom.
inline std::vector<std::vector<uint8_t>> Rows(TPicture P) {
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < PictureHeight(P); ++y) {
        const uint8_t* r = PictureRow(P, y);
        rows.emplace_back(r, r + PictureWidth(P));
    }
    return rows;
}

inline bool IsBlackPixel(TPicture P) {
    return P && !IsStrip(P) && PictureWidth(P) == 1 && PictureHeight(P) == 1 && PictureRow(P, 0)[0] == 0;
}

// Heights of the parts of a picture, top to bottom, and whether each is a strip record.
inline std::vector<std::pair<int, bool>> Parts(TPicture P) {
    std::vector<std::pair<int, bool>> parts;
    for (TPicture p = P; p; p = NextPart(p)) parts.push_back({PartImage(p)->Height, IsStrip(p)});
    return parts;
}

}  // namespace kemra::pictest
