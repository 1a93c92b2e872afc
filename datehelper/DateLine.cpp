#include "datehelper/DateLine.h"

namespace datehelper {

std::string FormatDateLine(const std::tm& local) {
    // Nothing in this program calls setlocale, so strftime works in the C locale and the
    // names are the English abbreviations the diary expects.
    char buf[100];
    std::size_t n = std::strftime(buf, sizeof buf, "%a %b %d", &local);
    std::string line(buf, n);
    line += "     \n";
    return line;
}

std::string DateLineAt(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return FormatDateLine(local);
}

}  // namespace datehelper
