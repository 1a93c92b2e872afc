// Replays a corpus without a fuzzing engine: every file of the folders named on the command line,
// each also cut short at many places and with bytes changed, so that a short run reaches the
// readers' error paths. "--seeds-into DIR" first writes this reader's seeds into DIR.
#include "fuzz/common/Replay.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "diary/Appointments.h"
#include "diary/ContactBook.h"
#include "diary/HolidayTable.h"
#include "diary/MonthBook.h"
#include "diary/Preferences.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> seeds(const std::string& reader) {
    using namespace diary;
    std::vector<std::string> out;
    if (reader == "month") {
        MonthBook book;
        book.note[1] = "x";
        book.note[31] = "a note\nwith two lines";
        take_appointment(book.slot[2][1], "0815", "early");
        take_appointment(book.slot[2][2], "930", "later");
        book.appointment_count[2] = 2;
        out.push_back(format_month_file(book));
        out.push_back("0 0 0 \n\n25 \n" + std::string(80 * 3, 'r'));
    } else if (reader == "contact") {
        out.push_back(format_contact_file({"Alpha\nStreet 1", "beta"}));
        out.push_back("");
        out.push_back("600 1 1 1 \nabc");
    } else if (reader == "holiday") {
        HolidayTable t;
        set_field(t.entry[1].day, "24");
        set_field(t.entry[1].month, "12");
        set_field(t.entry[1].description, "Christmas Eve");
        set_field(t.entry[2].day, "1");
        set_field(t.entry[2].month, "1");
        set_field(t.entry[2].description, "New Year");
        t.count = 2;
        out.push_back(format_holiday_file(t));
        out.push_back("101\n" + std::string(32 * 3, 'z'));
    } else {
        out.push_back("8 12 0 0 0 0");
        out.push_back("20 0 1 1 1 1");
        out.push_back("0x10 077 -1 2");
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    if (argc == 3 && std::strcmp(argv[1], "--seeds-into") == 0) {
        std::vector<std::pair<std::string, std::string>> named;
        for (const std::string& s : seeds(DIARY_FUZZ_READER))
            named.push_back({"seed" + std::to_string(named.size() + 1), s});
        fuzzing::WriteSeeds(argv[2], named);
        paths.push_back(argv[2]);
    } else {
        paths.assign(argv + 1, argv + argc);
    }
    fuzzing::Mutations m;
    m.cutStep = 64;
    m.randomRounds = 3000;
    m.seed = 2027;
    // The numbers at the start size everything after them: hit them more often.
    m.headerBytes = 40;
    m.interesting = {'\0', '\n', ' ', '-', '9', '0', 'x', 0xFF, '+', '\r'};
    return fuzzing::ReplayPaths(paths, m) > 0 ? 0 : 1;
}
