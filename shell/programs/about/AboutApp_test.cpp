/*
 * Opens the about box twice and follows the logo's reference count in the resource list as the
 * boxes close one by one, checking on the way that the logo is drawn and that one button serves as
 * default and cancel control.
 */
#include "shell/programs/about/AboutApp.h"

#include <gtest/gtest.h>

#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

class AboutTest : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        AboutAppUnitInit();
    }
    static TRes* Logo() {
        for (TRes* r = ResList; r; r = r->Next)
            if (r->NameExt == "BIGLOGO.BMP") return r;
        return nullptr;
    }
};

TEST_F(AboutTest, TwoBoxesShareTheLogoAndEachReleasesItsUse) {
    RunBuiltIn("AboutApp", "");
    PProg first = ProgList;
    RunBuiltIn("AboutApp", "");
    PProg second = ProgList;
    ASSERT_NE(first, second);
    ASSERT_NE(Logo(), nullptr);
    EXPECT_EQ(Logo()->RefCount, 2);
    const TAboutData& d = *static_cast<TAboutData*>(second->Data);
    EXPECT_TRUE(ShowsImage(d.LogoCtl->Rect.X1, d.LogoCtl->Rect.Y1, d.Logo));
    EXPECT_EQ(second->DefCtl, d.CloseBtn);
    EXPECT_EQ(second->CancelCtl, d.CloseBtn);
    CloseProg(second);
    EXPECT_EQ(Logo()->RefCount, 1);
    CloseProg(first);
    // The count goes from 2 to 1, and the last release takes the entry out of ResList.
    EXPECT_EQ(Logo(), nullptr);
}

}  // namespace
}  // namespace kemra
