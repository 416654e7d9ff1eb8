// The Explore window: a Dear ImGui window beside the strip, drawn in the same
// ImGui frame. It is closed at start, so the start-up window is the strip and
// the 3D view alone; F1 and the strip's "Explore" button show and hide it.
// Open, it is docked as a panel along the window's right edge, from the top
// down to the strip, and the 3D view keeps the rest (dockedWidth); the
// panel's left edge drags its width. Its "Float" button undocks it into a
// window over the 3D view that moves by its title bar alone, collapses
// there, and stays wholly above the strip and inside the program's window;
// "Dock" docks it again. Its contents are sections, each under a collapsing
// header of its own, in the order they were added (a section may ask to go
// first): a feature adds its section once at start-up and from then on only
// fills it in when the window is drawn.
#pragma once

#include "ui/strip_picture.h"

#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

struct ImDrawList;

// The wrap position (ImGui::PushTextWrapPos) for a section's paragraphs: at
// most widthInFonts font heights from the cursor, so that lines stay easy
// to read, and never past the Explore window's right edge, so that none is
// cut off by the docked panel. Called inside the window.
float sectionWrapPos(float widthInFonts);
// The width of a section's paragraphs of prose (notes, readouts), in font
// heights: about sixty characters, an easy line to read.
constexpr float kProseWidthInFonts = 30;

// Text wrapped at the current wrap position (ImGui::PushTextWrapPos; none:
// the window's content edge, as ImGui::TextWrapped) at blanks only. ImGui's own wrapping also
// breaks after a full stop or a comma, so that a figure such as 19.87 can end one line and start
// the next; this never breaks inside a word or a figure. Logged whole, as
// ImGui's wrapped text is. Called inside a window.
void flowText(const char* text);
// flowText of a printf format and its arguments.
void flowTextF(const char* format, ...) IM_FMTARGS(1);
// The lines flowText makes of text for lines width wide, measure giving a
// run of text's width: as many whole words a line as fit (a word wider than
// a line on a line of its own), the blanks between lines dropped.
std::vector<std::string> flowLines(const char* text, float width,
                                   float (*measure)(const char* begin, const char* end));

// An axis-aligned area of the window, pixels from the top left; empty at start.
struct windowRect {
    float left = 0, top = 0, width = 0, height = 0;

    bool contains(int x, int y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

class exploreWindow {
public:
    struct section {
        std::string title;          // the header's text
        std::function<void()> draw; // emits the section's widgets under it
        bool startOpen;             // the header starts open; else it starts closed
    };
    // Narrowest width: room for the title and for the sections' labels.
    static constexpr float kMinWidth = 220;
    // The widest the docked panel may be dragged, as a share of the window's.
    static constexpr float kMaxDockShare = 0.75f;

    bool open = false;   // shown; closed at start
    bool docked = true;  // open, it is the panel at the right edge; else it floats
    float dockWidth = 0; // the panel's width as the user dragged it; 0: not yet chosen
    std::vector<section> sections;
    windowRect area; // where the window was last drawn; empty while it is closed
    // The window's ImGui draw list in the last frame; null while it is closed.
    const ImDrawList* drawList = nullptr;
    // The docked panel's picture, put back while its drawing stays the same
    // from frame to frame (its sections' text and tables mostly do): under
    // the panel lies the frame's clear colour alone, as under the strip. The
    // floating window, over the changing 3D view, is drawn every frame; so
    // are the child windows inside the panel (a table that scrolls sideways).
    stripPicture cache;

    // Adds a section under a header titled title, after the others, open at
    // first unless startOpen is false.
    void addSection(const char* title, std::function<void()> draw, bool startOpen = true);
    // Shows the window if hidden, hides it if shown.
    void toggle();
    // The next time the sections are drawn, opens the headers of those titled
    // in titles and closes every other one, as clicks on them would; from
    // then on they open and close by clicks alone.
    void openOnly(const std::vector<std::string>& titles);
    // Docks the window (true) or lets it float (false) from the next frame on;
    // undocked, it floats where the panel was.
    void setDocked(bool dock);
    // Pixels the docked panel takes from the right of a window windowWidth
    // wide: the user's width (at first a third of the window), kept between
    // the window's narrowest and three quarters of the window; 0 while the
    // window is closed or floats.
    int dockedWidth(int windowWidth) const;
    // True when window pixel (x, y) lies on the window as it was last drawn,
    // or just outside it where ImGui's grips still take a press to resize it.
    bool contains(int x, int y) const;
    // Emits the window and its sections into the current ImGui frame, or
    // nothing while it is closed. windowWidth is the program window's width
    // and areaHeight the height above the strip: docked, the panel spans it;
    // floating, the window is kept inside it (its title bar first, where it
    // cannot fit whole).
    void draw(float windowWidth, float areaHeight);

private:
    bool placeFloating = false; // the next frame puts the floating window where the panel was
    // Per section, whether openOnly opens its header when the sections are
    // next drawn; empty while no such change waits.
    std::vector<bool> nextOpen;
    // The docked panel's width in a window windowWidth wide, open or not.
    int panelWidth(int windowWidth) const;
    // Emits the sections under their headers, after the "Float"/"Dock" button.
    void drawContents();
};
