// Shared helpers of the tests that run tavrek as a real program.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The whole text of a file (empty when it cannot be read): the program's trace and saved workbooks.
inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
