// The frame benchmark's table as CSV, for plots and spreadsheets: a header
// line of column names, then one line per row. The columns are a list of
// name and cell pairs, so a new figure is one more entry, not another writer.
// The standard ones: technique (or compare mode), model, bodies, window width
// and height, then the row's figures, the GL time of each pass and of the
// whole frame, and a note; a cut-off row keeps its place, with the frame that
// was over the limit and a note instead of figures.
#pragma once

#include "tools/bench_rows.h"

#include <functional>
#include <string>
#include <vector>

struct csvColumn {
    std::string name;
    // The cell's text, unquoted; the writer quotes it where CSV needs it.
    std::function<std::string(const benchRow& row, const rowFigures& figures)> cell;
};

// The standard columns, in order; callers may append their own.
std::vector<csvColumn> benchCsvColumns();

// Appends the shadow lab's two columns: the filter and the map size of a
// "Shadow Maps" row (empty for "None").
void appendMapLabColumns(std::vector<csvColumn>* columns);

// Appends the accuracy's three columns: false, missed and wrong % of the
// pixels facing the light.
void appendAccuracyColumns(std::vector<csvColumn>* columns);

// Appends the flicker column of a run along a move: flicker % of the pixels
// facing the light, over the move's frame pairs.
void appendFlickerColumn(std::vector<csvColumn>* columns);

// Appends the sweep's columns: the shadow map's bias, the row's name in the
// plot (sweepLabel) and whether no other row beats it ("yes" or "").
void appendSweepColumns(std::vector<csvColumn>* columns);

// Appends a column per technique, pane_<key>_ms (the key as technique_keys
// has it): the GL time of its pane in "All six" (empty for other rows).
void appendPaneColumns(std::vector<csvColumn>* columns);

// The header and one line per row, each cell from its column.
std::string benchCsv(const std::vector<benchRow>& rows, const std::vector<csvColumn>& columns);
