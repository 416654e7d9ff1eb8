// The benchmark's CSV (bench_csv.h).
#include "tools/bench_csv.h"

#include "frame/techniques.h"
#include "live/settings.h"
#include "tools/bench_timing.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace {

// A field as CSV has it: quoted when it holds a comma, a quote or a line break.
std::string field(const std::string& text) {
    // Plain text goes through unchanged, so numbers and empty cells stay unquoted. An empty cell
    // is how the columns below say that a row has no such value, as distinct from a measured zero.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // A quote inside the text is doubled so that it can't end the field early: a"b comes out as
    // "a""b". Commas and line breaks need only the outer quotes.
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string number(const char* format, double v) {
    // The format must take exactly one double. snprintf cuts the result to 31 characters and a
    // terminator, so a very long number is shortened and never overruns the buffer.
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// A name as a column's: lower case, words joined by underscores.
std::string columnName(const char* name) {
    // Each character maps to one character and runs aren't merged, so "A - b" becomes "a___b". The
    // casts to unsigned char matter because isalnum and tolower are undefined for negative char
    // values.
    std::string out;
    for (const char* c = name; *c; c++)
        out += std::isalnum(static_cast<unsigned char>(*c))
                   ? char(std::tolower(static_cast<unsigned char>(*c)))
                   : '_';
    return out;
}

} // namespace

// Each column pairs a header name with a function that makes its cell from a row and its figures.
// Nothing is evaluated here: benchCsv calls the functions later, once per row. The order of the
// vector is the order in the file.
std::vector<csvColumn> benchCsvColumns() {
    using row = const benchRow&;
    using figures = const rowFigures&;
    std::vector<csvColumn> columns = {
        {"technique", [](row r, figures) { return std::string(rowName(r)); }},
        {"model", [](row r, figures) { return std::string(model_mode_names[r.live.model_mode]); }},
        {"bodies", [](row r, figures) { return std::to_string(r.bodies); }},
        {"width", [](row r, figures) { return std::to_string(r.window.width); }},
        {"height", [](row r, figures) { return std::to_string(r.window.height); }},
        // A cut-off row: the frame that was over the limit.
        {"ms_per_frame",
         [](row r, figures f) {
             // The cut-off time comes from the row itself, with one decimal, and the ordinary time
             // from the figures, with three. The note column tells the two apart.
             return f.cutOff ? number("%.1f", r.cutOffMs) : number("%.3f", f.ms);
         }},
        {"fps", [](row, figures f) { return f.cutOff ? std::string() : number("%.2f", f.fps); }},
        {"vs_none",
         [](row, figures f) { return f.hasRatio ? number("%.3f", f.ratio) : std::string(); }},
        {"spread_percent",
         [](row, figures f) { return f.cutOff ? std::string() : number("%.1f", f.spread * 100); }},
    };
    // What every pass adds to the frame, the rest of the frame, a flush's
    // cost and the whole frame's GL time, by timer queries (bench.cpp).
    for (int pass = 0; pass < kFramePassCount; pass++)
        columns.push_back({columnName(frame_pass_names[pass]) + "_ms", [pass](row, figures f) {
                               // The pass index is captured by value because the cell runs long
                               // after the loop has ended. The same index picks the header name
                               // and the time, so passMs has to keep the order of
                               // frame_pass_names.
                               return f.hasPasses ? number("%.3f", f.passMs[size_t(pass)])
                                                  : std::string();
                           }});
    columns.push_back({"swap_and_own_work_ms", [](row, figures f) {
                           return f.hasPasses ? number("%.3f", f.outsideMs) : std::string();
                       }});
    columns.push_back({"flush_ms", [](row, figures f) {
                           return f.hasPasses ? number("%.3f", f.flushMs) : std::string();
                       }});
    columns.push_back({"gl_frame_ms", [](row, figures f) {
                           return f.hasPasses ? number("%.3f", f.glMs) : std::string();
                       }});
    // Filled only for cut-off rows, whose fps and spread_percent cells are empty.
    columns.push_back({"note", [](row, figures f) {
                           return f.cutOff ? "cut off: a frame took more than " +
                                                 number("%.0f", kFrameLimitMs) + " ms"
                                           : std::string();
                       }});
    return columns;
}

// Adds to the end of the caller's vector, as the other append functions do, so the order of the
// calls sets the order of the columns.
void appendMapLabColumns(std::vector<csvColumn>* columns) {
    using row = const benchRow&;
    using figures = const rowFigures&;
    columns->push_back({"map_filter", [](row r, figures) {
                            // Rows of other techniques leave both map columns empty, so their map
                            // settings aren't taken for something that affected the result.
                            return r.live.shadow_mode == kTechniqueMaps
                                       ? std::string(map_filter_names[r.live.map_lab.filter])
                                       : std::string();
                        }});
    columns->push_back({"map_size", [](row r, figures) {
                            return r.live.shadow_mode == kTechniqueMaps
                                       ? std::to_string(mapSizeOf(r))
                                       : std::string();
                        }});
}

void appendFlickerColumn(std::vector<csvColumn>* columns) {
    columns->push_back({"flicker_percent", [](const benchRow& r, const rowFigures& f) {
                            // With no facing pixels there is nothing to take a percentage of, so
                            // the cell stays empty instead of reading as 0.00.
                            return f.cutOff || r.accuracy.facing == 0
                                       ? std::string()
                                       : number("%.2f", r.flicker.percent());
                        }});
}

void appendAccuracyColumns(std::vector<csvColumn>* columns) {
    using row = const benchRow&;
    using figures = const rowFigures&;
    // Pointers to member functions let one loop build all four columns, each cell calling its own
    // figure on the row's accuracy.
    const std::pair<const char*, double (accuracyFigures::*)() const> kinds[] = {
        {"false_percent", &accuracyFigures::falsePercent},
        {"missed_percent", &accuracyFigures::missedPercent},
        {"wrong_percent", &accuracyFigures::wrongPercent},
        {"indistinct_percent", &accuracyFigures::indistinctPercent}};
    // The same frames with the figures off, and the ratio of the two.
    const std::pair<const char*, double rowFigures::*> off[] = {
        {"off_ms", &rowFigures::offMs}, {"on_over_off", &rowFigures::onOverOff}};
    // These two columns come before the percentages. Each lambda copies the member pointer out of
    // the table, since the table is local and is gone when the cells are made.
    for (const auto& k : off)
        columns->push_back({k.first, [figure = k.second](row, figures f) {
                                return f.hasOff ? number("%.2f", f.*figure) : std::string();
                            }});
    for (const auto& k : kinds)
        columns->push_back({k.first, [figure = k.second](row r, figures f) {
                                // Empty where no pixel was scored, as in the table.
                                return f.cutOff || r.accuracy.facing == 0
                                           ? std::string()
                                           : number("%.2f", (r.accuracy.*figure)());
                            }});
    // A shadow-map row's texels on the screen.
    const std::pair<const char*, double texelRatio::*> texels[] = {
        {"texel_ratio_max", &texelRatio::largest}, {"texel_ratio_p95", &texelRatio::percentile}};
    for (const auto& k : texels)
        columns->push_back({k.first, [figure = k.second](row r, figures f) {
                                // Empty when no pixels were counted for the texel ratios. This
                                // count is separate from the facing count that the percentages
                                // depend on.
                                return f.cutOff || r.texels.pixels == 0
                                           ? std::string()
                                           : number("%.1f", r.texels.*figure);
                            }});
    // Against the soft reference (a light size), the visibility's errors.
    const std::pair<const char*, double (accuracyFigures::*)() const> soft[] = {
        {"mean_error", &accuracyFigures::meanError},
        {"rmse", &accuracyFigures::rmse},
        {"shade_error", &accuracyFigures::meanShadeError}};
    for (const auto& k : soft)
        columns->push_back({k.first, [figure = k.second](row r, figures f) {
                                // Only rows scored against the soft reference have these errors;
                                // the others leave the three cells empty.
                                return f.cutOff || !r.accuracy.soft
                                           ? std::string()
                                           : number("%.3f", (r.accuracy.*figure)());
                            }});
}

void appendSweepColumns(std::vector<csvColumn>* columns) {
    using row = const benchRow&;
    using figures = const rowFigures&;
    columns->push_back({"map_bias", [](row r, figures) {
                            return r.live.shadow_mode == kTechniqueMaps
                                       ? number("%g", r.live.map_lab.bias)
                                       : std::string();
                        }});
    columns->push_back({"label", [](row r, figures) { return sweepLabel(r); }});
    columns->push_back(
        {"unbeaten", [](row r, figures) { return std::string(r.unbeaten ? "yes" : ""); }});
}

void appendPaneColumns(std::vector<csvColumn>* columns) {
    // The key list ends with a null pointer. A key's position is also its index in paneMs, so the
    // two must keep the same order and paneMs needs an entry for every key.
    const char* const* keys = strip_technique_keys();
    for (size_t technique = 0; keys[technique]; technique++)
        columns->push_back({std::string("pane_") + keys[technique] + "_ms",
                            [technique](const benchRow&, const rowFigures& f) {
                                return f.hasPanes ? number("%.3f", f.paneMs[technique])
                                                  : std::string();
                            }});
}

std::string benchCsv(const std::vector<benchRow>& rows, const std::vector<csvColumn>& columns) {
    std::string out;
    // The comma is left out while the output is still empty, so the first column needs a name that
    // isn't empty.
    for (const csvColumn& c : columns)
        out += (out.empty() ? "" : ",") + field(c.name);
    out += "\n";
    for (const benchRow& r : rows) {
        // Worked out once per row and shared by all its cells. It gets the whole list as well as
        // the row.
        const rowFigures f = figuresOf(rows, r);
        std::string line;
        // The separator depends on the index and not on whether the line is empty, because a first
        // cell may be empty and must still be followed by its comma. Every row thus has as many
        // fields as the header.
        for (size_t i = 0; i < columns.size(); i++)
            line += (i ? "," : "") + field(columns[i].cell(r, f));
        out += line + "\n";
    }
    return out;
}
