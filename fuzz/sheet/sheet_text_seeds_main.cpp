// Writes the seed sheet texts of the sheet-text reader's fuzz target into the folder given.
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const std::string settings = "95`255`255`45`?`25`80`40`18`.`c``5`11`100`?`?`?`?`?` - current settings \n";
    const std::string props = "8`6`\n0`6`\n12`6`\n136`6`\n109`6`\n0`6`\n255`6`\n2`6`\n";
    // The third text mixes line ends, because the shared blocks keep a bare newline between CRLF
    // lines. The last one names rows and columns far outside the target's grid of 9 by 6, and it
    // ends after one drawing line although 9 is given above it.
    const std::string seeds[] = {
        "0--------valid tvk\n",
        "2--------valid tvk\n2`3`1` - active rows/cols/previous_function;\n" + settings +
            "80`2`120`1`\n25`2`\ncell contents and properties\na`1``3`=a1*2`1`x`1`\n" + props +
            "C-formats - continuous\n1\nb1`%5.1f`\ndrawings - one per line\n2\n"
            "a1`2`2`1`501`1`0`1`216`255`0`128`12`0`136`merged`\n"
            "b2`4`2`1`513`19`0`1`216`-16640`0`4`12`0`140`note`\nend of data \n",
        "1--------valid tvk\r\n3`2`810` - active rows/cols/previous_function;\r\n" + settings +
            "90`2`\r\n30`3`\r\ncell contents and properties\r\n`5`z`1`\r\n" + props +
            "C-formats - continuous\r\n0\r\ndrawings - one per line\r\n0\r\nend of data \r\n",
        "1--------valid tvk\n99999`99999`1`\n" + settings + "80`99999999`\n25`99999999`\nheading\nq`999999999`\n" +
            props + "C-formats - continuous\n2\na1`%g`\ndrawings - one per line\n9\nzz9`1`\n",
    };
    int k = 0;
    for (const auto& s : seeds) {
        // Binary mode keeps the mixed line ends as they are on every platform.
        std::ofstream out(dir / ("text" + std::to_string(k++) + ".tvk"), std::ios::binary);
        out << s;
        if (!out) return 1;
    }
    return 0;
}
