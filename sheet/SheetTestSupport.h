// Shared set-up for the sheet's tests: a fresh grid and maps, and the trace caught in memory.
#pragma once

#include "sheet/Cells.h"
#include "sheet/Formats.h"
#include "sheet/Formula.h"
#include "sheet/Settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Base for tests that need the global grid and maps in a known state. The grid gets 10 columns and
// 20 rows, so addresses run from a1 to j20.
class SheetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        grid = CellGrid(1, 1);
        grid.resize_columns(10);
        grid.resize_rows(20);
        valmap.clear();
        fmtmap.clear();
        constmap.clear();
        number_parser();
        string_parser();
        constmap["pi"] = "3.14159265358979323846";
        constmap["e_"] = "2.71828182845904523536";
        constmap["Str"] = "hello ";
        constmap["Sp1"] = " ";
        money_locale = MoneyLocale{};
        trace_file = std::tmpfile();
        trace_out = trace_file;
    }
    void TearDown() override {
        // The trace goes back to standard output before the file is closed, so a later trace
        // cannot write to a closed stream.
        trace_out = stdout;
        std::fclose(trace_file);
    }
    // Returns everything traced since SetUp. Reading runs to the end of the file, so the next
    // trace is appended there.
    std::string trace_text() {
        std::fflush(trace_file);
        std::rewind(trace_file);
        std::string s;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, trace_file)) > 0) s.append(buf, n);
        return s;
    }
    // Cell by its address as the user writes it ("b3").
    Cells& cell(const std::string& address) {
        // split_address leaves its parts in address_letters and address_digits; "b3" gives row 2,
        // column 1.
        split_address(address);
        return grid.at(to_int(address_digits) - 1, col_from_letters(address_letters));
    }
    // Evaluates the text as seen from the given address, without first storing it in that cell
    // here.
    std::string eval_at(const std::string& address, const std::string& text) {
        split_address(address);
        return evaluate(text, to_int(address_digits) - 1, col_from_letters(address_letters));
    }
    FILE* trace_file = nullptr;
};
