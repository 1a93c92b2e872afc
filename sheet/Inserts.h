// Inserts: merged cells, pictures, comment and note boxes, lines and rectangles laid over the grid. Each is
// a Drawing kept under the key of its start cell; the map belongs to the sheet in the grid.
#pragma once

#include "sheet/CellKey.h"

#include <FL/Enumerations.H>

#include <cstdint>
#include <map>
#include <string>

class Spreadsheet;

enum InsertType : int16_t {
    INSERT_MERGE = 501,
    INSERT_PIXMAP = 504,
    INSERT_PICTURE = 508,
    INSERT_COMMENT = 512,
    INSERT_NOTE = 513,
    INSERT_HLINE = 520,
    INSERT_VLINE = 522,
    INSERT_RECTANGLE = 524,
};

struct Drawing {
    int32_t norows = 0;
    int32_t nocols = 0;
    int16_t active = 0;
    int16_t type = 0;
    int16_t boxtype = int16_t(_FL_RSHADOW_BOX);
    int16_t linestyle = 0;
    int16_t linewidth = 0;
    int16_t linecolour = 0;
    int16_t fill_colour = 0;
    int16_t reserved = 0;
    int16_t textalign = 0;
    int16_t textsize = 0;
    int16_t textfont = 0;
    int16_t textcolour = 0;
    std::string text;
};

extern std::multimap<CellKey, Drawing> dwgmap;

// The colour of new lines (command 308), and the stored line and fill settings of 304 to 309.
extern int line_colour;
extern int line_type;
extern int line_width;
extern int fill_colour;

// The 15 fields of a record, each followed by the separator (the insert line of a sheet text without its key).
std::string drawing_fields(const Drawing& d);
// key, separator, the fields: one insert line.
std::string insert_line(const CellKey& key, const Drawing& d);
// Builds a record from the 16 fields of an insert line held by the last split_line (fields 2 to 16).
Drawing drawing_from_tokens();

void add_drawing(Spreadsheet& s, int active, int row, int col, int norows, int nocols, int type,
                 const std::string& text, int boxtype, int linestyle, int linewidth, int fill, int textalign,
                 int textsize, int textfont, int textcolour);

// Codes 304 to 309 and 500 to 599 of the Inserts menu.
void insert_command_run(Spreadsheet& s, int code);
void insert_stage(Spreadsheet& s, int code);
void show_hide_inserts(Spreadsheet& s, int show);
void show_hide_comments(Spreadsheet& s, int show);
void delete_inserts(Spreadsheet& s);
void delete_comments(Spreadsheet& s);
void print_dwgmap();
void edit_dwgmap(Spreadsheet& s, int mode);

// The pass over the inserts at the end of every redraw of the table.
void draw_dwgmap(Spreadsheet& s);

// Sets the insert hooks of the sheet widget and the dispatcher.
void install_inserts();
