// Replays a corpus without a fuzzing engine: every file of the folders named on the command line,
// each also cut short at many places and with bytes changed, so that a short run reaches the
// readers' error paths. "--seeds-into DIR" first writes this reader's seeds into DIR.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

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

void run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void mutate_and_run(const std::string& seed) {
    run(seed);
    const size_t n = seed.size();
    for (size_t cut = 0; cut < n; cut += 1 + n / 64) run(seed.substr(0, cut));
    uint32_t state = 2027;
    auto next = [&] { return state = state * 1103515245u + 12345u; };
    static const char interesting[] = {'\0', '\n', ' ', '-', '9', '0', 'x', '\xFF', '+', '\r'};
    for (int round = 0; round < 3000 && n > 0; ++round) {
        std::string m = seed;
        int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = next() % n;
            // The numbers at the start size everything after them: hit them more often.
            if (next() % 2) at %= std::min<size_t>(n, 40);
            m[at] = (next() % 2) ? interesting[next() % sizeof interesting] : static_cast<char>(next());
        }
        run(m);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> folders;
    if (argc == 3 && std::strcmp(argv[1], "--seeds-into") == 0) {
        fs::create_directories(argv[2]);
        int i = 0;
        for (const std::string& s : seeds(DIARY_FUZZ_READER))
            std::ofstream(fs::path(argv[2]) / ("seed" + std::to_string(++i)), std::ios::binary) << s;
        folders.push_back(argv[2]);
    } else {
        folders.assign(argv + 1, argv + argc);
    }
    int files = 0;
    for (const std::string& folder : folders) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            mutate_and_run(bytes);
            ++files;
        }
    }
    std::printf("replayed %d files\n", files);
    return files > 0 ? 0 : 1;
}
