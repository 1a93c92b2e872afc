// The one line kwmdate prints: "Www Mmm DD" followed by five blanks and a line feed.
// The diary reads its first ten characters, so the names must be the C locale's whatever
// the environment says.
#pragma once
#include <ctime>
#include <string>

namespace datehelper {

// The date line for a broken-down local time.
std::string FormatDateLine(const std::tm& local);

// The date line for a moment, converted with the C library's time-zone rules.
std::string DateLineAt(std::time_t when);

}  // namespace datehelper
