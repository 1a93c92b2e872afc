/*
 * Checks the choice of opener, icon and type name, and the command lines of the video players,
 * without starting a real viewer or DOS program. The built-ins are replaced by recorders that note
 * their name and parameter in Calls(), and a DOS run is recognised by its pending loop request,
 * which is dropped before the loop can carry it out.
 */
#include "shell/kernel/FileTypes.h"

#include "platform/Cp866.h"
#include "shell/kernel/KernelPictures.h"
#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

using namespace platform::literals;
using testing::Calls;

class FileTypeTest : public testing::Kernel {
protected:
    void SetUp() override {
        Kernel::SetUp();
        for (const char* name : {"ViewPic", "WavePlay", "Notepad"})
            RegBuiltIn(name, "", "", [](PProg me) { Calls().push_back(PStr(me->Name) + " " + PStr(me->Param)); });
        // Each type gets its own made-up address, so comparing pointers tells the icons apart.
        // They point to no image and must not be dereferenced.
        for (int i = 0; i < ftCount; ++i) FileTypePics[i] = reinterpret_cast<PImage>(std::intptr_t(0x1000 + i));
    }
    void TearDown() override {
        // The made-up addresses are cleared before the base class tears down.
        for (PImage& p : FileTypePics) p = nullptr;
        Kernel::TearDown();
    }
};

TEST_F(FileTypeTest, TheExtensionChoosesTheProgramTheIconAndTheTypeName) {
    // The mixed-case names reach their entries only through upper-casing, and the dot in "DIR.EXT"
    // must not be taken for the file's own.
    struct Case {
        const char* file;
        const char* opens;  // the program started, or "dos" for a posted DOS run
        int icon;
        std::string name;
    } cases[] = {
        {"C:\\PIC\\CAT.BMP", "ViewPic", ftPicture, "Картинка (BMP)"_cp866.str()},
        {"cat.gif", "ViewPic", ftPicture, "Картинка (GIF)"_cp866.str()},
        {"c:\\a\\photo.jpe", "ViewPic", ftPicture, "Картинка (JPE)"_cp866.str()},
        {"song.Wav", "WavePlay", ftWave, "Музика (WAV)"_cp866.str()},
        {"TUNE.VOC", "WavePlay", ftWave, "Музика (VOC)"_cp866.str()},
        {"readme.txt", "Notepad", ftText, "Текст (TXT)"_cp866.str()},
        {"fonts\\default.raf", "Notepad", ftRasterFont, "Растровий шрифт (RAF)"_cp866.str()},
        {"dflt.chr", "Notepad", ftVectorFont, "Векторний шрифт (CHR)"_cp866.str()},
        {"page.htm", "Notepad", ftFile, "Невiдомий тип (HTM)"_cp866.str()},
        {"C:\\DIR.EXT\\NOEXT", "Notepad", ftFile, "Невiдомий тип ()"_cp866.str()},
        {"GAME.EXE", "dos", ftProgram, "Програма (EXE)"_cp866.str()},
        {"run.bat", "dos", ftProgram, "Програма (BAT)"_cp866.str()},
        {"clip.mpg", "dos", ftVideo, "Вiдео (MPG)"_cp866.str()},
        {"anim.flc", "dos", ftVideo, "Вiдео (FLC)"_cp866.str()},
    };
    for (const Case& c : cases) {
        Calls().clear();
        RunFile(c.file);
        if (std::string(c.opens) == "dos") {
            EXPECT_TRUE(LoopRequestPending()) << c.file;
            EXPECT_TRUE(Calls().empty()) << c.file;
            // Withdraws the request; left pending, it would let the next DOS case pass even if
            // that one posted nothing.
            PostLoopRequest(nullptr);
        } else {
            // An assertion that stops the test, because the next line reads the first element.
            ASSERT_EQ(Calls().size(), 1u) << c.file;
            EXPECT_EQ(Calls()[0], std::string(c.opens) + " " + c.file);
            CloseAllPrograms();
        }
        EXPECT_EQ(FileTypeIcon(c.file), FileTypePics[c.icon]) << c.file;
        EXPECT_EQ(FileTypeName(c.file), c.name) << c.file;
    }
}

// RunDosProgram logs the command when it posts it, so the text can be checked although no player
// is run.
TEST_F(FileTypeTest, AVideoNamesItsPlayerWithItsOptionsAndTheFile) {
    RunFile("C:\\MOVIES\\CLIP.MPG");
    EXPECT_TRUE(Logged("SYSTEM Kernel: RunDosProgram - Running addon\\dmpeg.exe -p0 -b C:\\MOVIES\\CLIP.MPG"));
    PostLoopRequest(nullptr);
    RunFile("a.avi");
    EXPECT_TRUE(Logged("Running addon\\qv.exe a.avi"));
    PostLoopRequest(nullptr);
}

}  // namespace
}  // namespace kemra
