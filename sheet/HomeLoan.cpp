// The home-loan calculator: a form in columns A and B, a yearly table of debt, interest, principal and
// their values in today's money, totals and a cost summary.
#include "sheet/CellAccess.h"
#include "sheet/Calculators.h"
#include "sheet/Cells.h"
#include "sheet/Selection.h"
#include "sheet/Settings.h"
#include "sheet/Spreadsheet.h"

#include <cmath>
#include <sstream>

namespace {

// Runs on a cold start only, since clear_all wipes the sheet, including figures typed in column b.
// It lays out labels, headings, widths, fonts and locks; homeloan then reads its inputs from the
// cells beside the labels.
void write_form(Spreadsheet& s) {
    trace("starting homeloan for the first time\n");
    clear_all(s);
    // The form calls the calculator from A2 and A17; drawing them must not start it again, so they are not
    // evaluated when drawn (a formula typed by the user still is).
    for (const char* a : {"a2", "a17"}) {
        set_cell_text(s, a, "=homeln()");
        lock_cell(s, a);
        // split_address leaves its parts in address_digits and address_letters. Addresses count
        // rows from 1 but the grid counts from 0, so a17 becomes row 16, column 0.
        split_address(a);
        grid.at(to_int(address_digits) - 1, col_from_letters(address_letters)).clear_bitA(FA_EVALUATE);
    }
    hide_cell(s, "a2");
    set_column_precision(s, "c", 4);
    for (int r = 0; r < s.rows(); ++r) grid.at(r, 2).clear_bitA(FA_GROUPING);
    set_cell_text(s, "a3", "Homeloan calculator ");
    set_column_width(s, "a", 190);
    set_cell_textcolour(s, "a3", 60);
    struct Heading {
        const char* cell;
        const char* text;
        const char* column;
        int width;
    } headings[] = {
        {"b3", "data ", "b", 80},        {"c3", "year ", "c", 60},      {"d3", "debt-start yr ", "d", 100},
        {"e3", "interest ", "e", 80},    {"f3", "principal ", "f", 80}, {"g3", "int+prin ", "g", 80},
        {"h3", "debt-end yr ", "h", 80}, {"i2", "real ", "i", 80},      {"j2", "real ", "j", 80},
        {"k2", "real ", "k", 80},        {"l2", "real ", "l", 80},
    };
    for (const auto& h : headings) {
        set_cell_text(s, h.cell, h.text);
        set_column_width(s, h.column, h.width);
    }
    set_cell_text(s, "i3", "valuation ");
    set_cell_text(s, "j3", "interest ");
    set_cell_text(s, "k3", "loan repayment");
    set_cell_text(s, "l3", "maint,rates ");
    const char* labels[][2] = {
        {"a4", "enter principal "},
        {"a5", "interest %/a "},
        {"a6", "periods/a "},
        {"a7", "loan term yrs "},
        {"a8", "start year "},
        {"a11", "repayment/period "},
        {"a13", "initial cost "},
        {"a14", "home value increase %/a "},
        {"a15", "general inflation %/a "},
    };
    for (auto& l : labels) set_cell_text(s, l[0], l[1]);
    set_column_font(s, "a", 1);
    lock_column(s, "a");
    lock_column(s, "c");
    set_row_font(s, "2", 1);
    set_row_font(s, "3", 1);
    lock_row(s, "3");
    set_cell_text(s, "a16", "maint,rates %/value ");
    // Text in the background colour keeps the formula in a17 out of sight.
    set_cell_textcolour(s, "a17", background_colour);
}

}  // namespace

// Recomputes the table from the inputs in column b: the level payment, then a period-by-period run
// summed by year, then totals below the last year. An amount in today's money is the nominal
// amount divided by inflation compounded over the periods elapsed.
void homeloan(Spreadsheet& s) {
    if (cold_start) write_form(s);
    else trace("continuation of homeloan\n");
    set_block_precision(s, "b4", "z20", 0);
    double P = get_cell_double(s, "b4");
    double i = get_cell_double(s, "b5");
    long n = get_cell_int(s, "b6");
    long T = get_cell_int(s, "b7");
    // A term of 0 is taken as 10 years; b7 itself is not changed.
    if (T == 0) T = 10;
    long Y = get_cell_int(s, "b8");
    double C = get_cell_double(s, "b13");
    double g = get_cell_double(s, "b14");
    double f = get_cell_double(s, "b15");
    double m = get_cell_double(s, "b16");
    // Yearly percentages become fractions per period, so 12 % with 12 periods gives r = 0.01. The
    // upkeep rate stays yearly because it is charged once per year of the table.
    double r = i / 100 / double(n), growth = g / 100 / double(n), q = f / 100 / double(n), maint = m / 100;

    // Level payment that brings the debt to 0 after T × n periods. With P = 100000, r = 0.01 and
    // 120 periods it is 1000 / (1 - 0.302995) = 1434.71.
    double R = P != 0 ? P * r / (1 - std::pow(1 + r, double(-T * n))) : 0;
    set_cell_double(s, "b11", R);

    // Index 13 is sheet row 14 and columns 2 to 10 are c to k; a longer earlier table and its
    // totals may still stand here.
    for (int row = 13; row < grid.rows(); ++row) {
        for (int c = 2; c <= 10; ++c) {
            Cells& cell = grid.at(row, c);
            cell.clear_text();
            cell.font = 0;
            cell.align = 8;
        }
        if (row < s.rows()) s.row_height(row, 25);
    }

    double D = P;
    // Counts periods across the whole term and is not reset each year, since the inflation and
    // growth exponents run from the start of the loan.
    long k = 0;
    double t_int = 0, t_prin = 0, t_pay = 0, t_rint = 0, t_rprin = 0, t_maint = 0, last_value = 0;
    for (long y = 0; y < T; ++y) {
        int t = int(y + 4);
        double y_int = 0, y_prin = 0, y_pay = 0, y_rint = 0, y_rprin = 0;
        for (long p = 0; p < n; ++p) {
            ++k;
            // Interest is taken on the debt before this payment. In the example above the first
            // payment splits into 1000 interest and 434.71 principal, leaving 99565.29.
            double I = D * r;
            double deflate = std::pow(1 + q, double(k));
            y_int += I;
            y_rint += I / deflate;
            y_prin += R - I;
            y_rprin += (R - I) / deflate;
            y_pay += R;
            D -= R - I;
        }
        t_int += y_int, t_prin += y_prin, t_pay += y_pay, t_rint += y_rint, t_rprin += y_rprin;
        double V = C * std::pow(1 + growth, double(k));
        double real_value = V / std::pow(1 + q, double(k));
        double M = maint * real_value;
        t_maint += M;
        last_value = real_value;
        set_cell_double(s, t, "c", double(Y + y));
        // Reads the closing debt back from the row above, so rows must be written in year order.
        set_cell_double(s, t, "d", y == 0 ? P : get_cell_double(s, t - 1, "h"));
        set_cell_double(s, t, "e", y_int);
        set_cell_double(s, t, "f", y_prin);
        set_cell_double(s, t, "g", y_pay);
        set_cell_double(s, t, "h", D);
        set_cell_double(s, t, "i", real_value);
        set_cell_double(s, t, "j", y_rint);
        set_cell_double(s, t, "k", y_rprin);
        set_cell_double(s, t, "l", M);
    }

    // Keeps at least one row free before the totals. Twelve years end in row 15 with totals in 17;
    // thirteen end in 16 with sum = 11 and totals in 18.
    int sum = T <= 12 ? 10 : int(T - 2);
    set_cell_text(s, sum + 7, "d", "totals ");
    set_cell_double(s, sum + 7, "e", t_int);
    set_cell_double(s, sum + 7, "f", t_prin);
    set_cell_double(s, sum + 7, "g", t_pay);
    set_cell_text(s, sum + 8, "d", "real ");
    set_cell_double(s, sum + 8, "e", t_rint);
    set_cell_double(s, sum + 8, "f", t_rprin);
    set_cell_double(s, sum + 8, "g", t_rint + t_rprin);
    set_cell_double(s, sum + 8, "i", last_value);
    set_cell_double(s, sum + 8, "j", t_rint);
    set_cell_double(s, sum + 8, "k", t_rprin);
    set_cell_double(s, sum + 8, "l", t_maint);
    set_cell_text(s, sum + 9, "j", " = real cost/period");
    // The unborrowed part of the price, plus real upkeep, interest and principal, less the home's
    // final real value, spread over the number of periods.
    set_cell_double(s, sum + 9, "k", (C - P + t_maint + t_rint + t_rprin - last_value) / double(n * T));

    std::ostringstream o;
    o << "d" << C - P << "m" << t_maint << "i" << t_rint << "l" << t_rprin << "v" << last_value << "p" << n * T;
    trace("%s\n", o.str().c_str());

    set_cell_text(s, sum + 9, "i", "real costs - increase in real value");
    set_cell_align(s, sum + 9, "i", 128);
    set_row_height(s, std::to_string(sum + 9), 100);
    set_cell_font(s, sum + 9, "j", 0);
    for (int row = sum + 7; row <= sum + 9; ++row) set_cell_font(s, row, "d", 0);
}
