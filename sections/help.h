// What the program tells a learner about itself: one line for each strip
// control and each key, and for every technique a paragraph on how it works,
// what it costs and how it fails, with one line for each of its three
// switches (the technique table's, frame/techniques.h). The Explore window's "Help" section shows
// them, and hovering a strip control shows the same line as a tooltip; a check box's line is the
// one of the technique chosen in the strip.
#pragma once

#include <string>

class exploreWindow;
class stripPanel;

// Help on one control of the strip, found by the label it carries.
struct controlHelp {
    const char* label; // the control's label in the strip
    const char* text;  // what it does
};

// The list boxes' and rotation balls' help, in strip order, and how many.
extern const controlHelp kControlHelp[];
extern const int kControlHelpCount;
// The keys and the mouse, one line each, and how many.
extern const char* const kInputHelp[];
extern const int kInputHelpCount;

// The tooltip of the strip's "Explore" button: what the window holds.
extern const char* const kExploreButtonHelp;

// The line for the strip control labelled label ("Shadows:", "Light:", ...):
// the label followed by its help; empty if the label has none.
std::string controlLine(const char* label);
// The line for detail box 0, 1 or 2, labelled label, under technique: the
// label and what the box does there.
std::string switchLine(int technique, int box, const std::string& label);
// The same for the technique chosen in the strip and the box's own label.
std::string switchLine(int box);

// Gives every list box, rotation ball and detail box of panel its tooltip,
// and the "Explore" button its own.
void attachTooltips(stripPanel& panel);
// Adds the "Help" section to the Explore window, closed at first.
void addHelpSection(exploreWindow& window);
