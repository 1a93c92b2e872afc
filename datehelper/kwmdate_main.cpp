// kwmdate: prints today's date in the form the diary reads ("kwmdate > today.kwm").
#include <cstdio>
#include <ctime>

#include "datehelper/DateLine.h"

int main() {
    std::string line = datehelper::DateLineAt(std::time(nullptr));
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
