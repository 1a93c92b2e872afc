/*
 * Checks how read_options turns argument pairs into the global settings and the returned Options,
 * and that the usage text keeps its exact layout. The settings are process-wide, so the option
 * test puts the defaults back before each case and once more at the end.
 */
#include "sheet/SheetTestSupport.h"

#include <vector>

using OptionsTest = SheetFixture;

TEST_F(OptionsTest, OptionPairs) {
    // A lone "-d" has no partner, so the pair loop never reads it and defaults stays false. Values
    // of zero or less leave a setting alone, while 40 sheets are cut to 16. For 100000 by 100000
    // the columns are kept and the rows become 1000000 / 100000 = 10.
    struct Case {
        std::vector<const char*> args;
        int sheets, rows, cols, width, height, program;
        bool usage, defaults;
    } cases[] = {
        {{}, 5, 100, 50, 1200, 680, 0, true, false},
        {{"-S", "40"}, 16, 100, 50, 1200, 680, 0, false, false},
        {{"-S", "0"}, 5, 100, 50, 1200, 680, 0, false, false},
        {{"-S", "-3"}, 5, 100, 50, 1200, 680, 0, false, false},
        {{"-r", "200", "-c", "10"}, 5, 200, 10, 1200, 680, 0, false, false},
        {{"-x", "5", "-W", "900", "-H", "abc"}, 5, 100, 50, 900, 680, 0, false, false},
        {{"-d", "-S", "3"}, 5, 100, 50, 1200, 680, 0, false, true},
        {{"-d"}, 5, 100, 50, 1200, 680, 0, false, false},
        {{"-r", "200", "-c"}, 5, 200, 50, 1200, 680, 0, false, false},
        {{"-p", "2"}, 5, 100, 50, 1200, 680, 2, false, false},
        {{"-S", "2"}, 2, 100, 50, 1200, 680, 0, false, false},
        {{"-p", "1", "-W", "900"}, 5, 100, 50, 900, 680, 1, false, false},
        {{"xS", "3"}, 3, 100, 50, 1200, 680, 0, false, false},
        {{"-r", "100000", "-c", "100000"}, 5, 10, 100000, 1200, 680, 0, false, false},
        {{"-c", "5000000"}, 5, 1, 1000000, 1200, 680, 0, false, false},
    };
    for (const Case& c : cases) {
        sheet_count = 5, row_count = 100, col_count = 50, window_w = 1200, window_h = 680;
        std::vector<const char*> argv{"tavrek"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string before = trace_text();
        Options o = read_options(int(argv.size()), argv.data());
        // The trace file keeps growing over the cases, so only the part added by this call is
        // compared.
        std::string traced = trace_text().substr(before.size());
        std::string what = c.args.empty() ? "(none)" : std::string(c.args[0]) + " ...";
        EXPECT_EQ(sheet_count, c.sheets) << what;
        EXPECT_EQ(row_count, c.rows) << what;
        EXPECT_EQ(col_count, c.cols) << what;
        EXPECT_EQ(window_w, c.width) << what;
        EXPECT_EQ(window_h, c.height) << what;
        EXPECT_EQ(o.start_program, c.program) << what;
        EXPECT_EQ(o.usage, c.usage) << what;
        EXPECT_EQ(o.defaults, c.defaults) << what;
        EXPECT_EQ(traced == "using defaults\n", c.defaults) << what;
    }
    // Later tests in the same process read these globals.
    sheet_count = 5, row_count = 100, col_count = 50, window_w = 1200, window_h = 680;
}

TEST(UsageText, LinesAsShown) {
    std::string u = usage_text;
    EXPECT_EQ(u.substr(0, u.find('\n')), "usage:  tavrek  -<switches> number (nn) or string ss");
    EXPECT_NE(u.find("\t-p nn :\t start program nn              -    [0]\n"), std::string::npos);
    EXPECT_NE(u.find("\n \t         3 : pipenetwork example\n\t\n\n"), std::string::npos);
    // The closing prompt is 28 characters long, counting its final tab.
    EXPECT_EQ(u.substr(u.size() - 28), "Press enter to continue....\t");
}
