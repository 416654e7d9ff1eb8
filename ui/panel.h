// The control strip: a panel of controls stacked top-down in columns, each
// bound to a live variable that it writes directly, drawn with Dear ImGui as
// one undecorated window across the bottom of the main window. Controls are
// made with the panel as their parent and join it in creation order; the
// panel owns them for the rest of the run.
//
// Names. The calls the program's start-up and techniques make on the strip
// (create_subwindow, set_main_gfx_window, set_glutReshapeFunc,
// get_viewport_area, add_item, do_selection, set_name) keep the snake case of
// GLUI, the older toolkit whose interface this layer stands in for, so that
// code written against that interface reads the same here; route_input, a
// call of the same kind, follows them. Everything else in the layer uses the
// project's camelCase.
#pragma once

#include "ui/explore.h"
#include "ui/frame_rate.h"
#include "ui/strip_picture.h"

#include <functional>
#include <string>
#include <vector>

class stripPanel;

// One control of the strip.
class stripControl {
public:
    stripPanel* parent;
    // The help shown beside the control while the pointer rests on it, asked
    // for anew each time, so it may follow the settings; none if empty.
    std::function<std::string()> tooltip;
    windowRect area; // where the control, label included, was last drawn

    virtual ~stripControl() = default;
    // Pixels the control takes from the top of its column.
    virtual float height() const = 0;
    // Pixels it takes across its column, label included.
    virtual float width() const = 0;
    // Emits the control's widgets at the current ImGui cursor.
    virtual void draw() = 0;
    // True for the column breaks, which take no room in a column.
    virtual bool isColumn() const { return false; }

protected:
    // Appends the control to parent's controls.
    explicit stripControl(stripPanel* parent);
};

class stripPanel {
public:
    std::vector<stripControl*> controls; // creation order; never freed
    int mainWindow = 0;                  // redrawn whenever a control changes its variable
    int windowWidth = 0;                 // the width of the window the strip is laid out for
    float rowHeight = 0;                 // the height of the row of columns being drawn
    frameRateMeter meter;                // the frame-rate readout at the right end
    bool popupOpen = false;              // a list box's menu was open in the last frame
    exploreWindow* explore = nullptr;    // shown and hidden by the button at the right end
    windowRect exploreButton;            // where that button was last drawn; empty if not
    windowRect readoutArea;              // where the readout was last drawn; empty if not
    std::string tooltipShown;            // the tooltip of the last frame; empty if none
    stripPicture cache;                  // the strip's picture up to the readout
    // The help shown while the pointer rests on the "Explore" button, as a control's tooltip.
    std::function<std::string()> exploreTooltip;

    // The window whose picture depends on the live variables.
    void set_main_gfx_window(int window);
    // A control changed its live variable: ask the main window to redisplay.
    void changed() const;
    // Height in pixels, for a window windowWidth wide: its rows (see
    // rowLayout), each as high as its tallest column, and the window padding
    // above and below.
    int height() const;
    // Emits the strip as an ImGui window across the bottom of a window of
    // width x windowHeight pixels (width becomes windowWidth); now (seconds)
    // feeds the frame-rate readout.
    // Marks the end of the cached part before the readout (cache.substitute
    // takes it after ImGui::Render).
    void draw(int width, int windowHeight, double now);

private:
    // The columns in rows. A window wide enough has them all in one row; in
    // a narrower one a column that would reach past the right edge starts a
    // new row below, so no control is cut. The "Explore" button takes the
    // right end of the first row with room for it on its second line, else
    // a row of its own at the bottom. A window narrower than the widest
    // column keeps one row (and the button only where it fits there).
    struct rowLayout {
        std::vector<int> rowOf;     // the row of each column, left to right
        std::vector<float> heights; // each row's height
        std::vector<float> rights;  // where each row's columns end, window pixels
        int buttonRow = -1;         // the row that holds the button; -1 without one
    };
    rowLayout layOut() const;
    // Shows a tooltip if the pointer rests on the last ImGui item (a control
    // or the "Explore" button) and nothing is being dragged.
    void showTooltip(const std::function<std::string()>& tooltip);
    // The "Explore" button, right-aligned at height top in the strip window.
    void drawExploreButton(int width, float top);
};

// Sizes of the strip's text and widgets, from the ImGui style and font.
float stripFontSize();
float stripFrameHeight();
// The width of a line of text in the strip's font, known before any frame.
float stripTextWidth(const char* text);
