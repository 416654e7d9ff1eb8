// One-click views of where each technique fails. A scenario is a view
// set-up (view_setup.h) with a name and a note of what to look at and which
// switch to flip; the Explore window's "Scenarios" section applies one with
// a click and shows its note (one whose view this driver cannot draw is
// greyed, with the reason), and the snapshot tool renders the same set-ups
// by their keys. Every scenario holds the animation still: its point
// is in one moment, and a falling body would carry it away. A scenario sets
// the Compare section too: the single view, or side by side where the note
// compares two techniques.
#pragma once

#include "frame/view_setup.h"

#include <string>

class exploreWindow;

struct scenario {
    const char* key;  // short name for the snapshot tool's --scenario
    const char* name; // its entry in the "Scenarios" list
    const char* note; // what to look at and which switch to flip
    viewSetup view;
};

// The scenarios in the list's order, and how many there are.
extern const scenario kScenarios[];
extern const int kScenarioCount;
// The scenario chosen last in the list, whose note the section shows; -1
// before the first choice and after a reset.
extern int scenario_chosen;

// Index in kScenarios of the scenario with this key or name (any case); -1 if none.
int findScenario(const char* keyOrName);
// Empty when this driver draws kScenarios[index]'s view; otherwise why not
// (the filter it needs is not available here, and why).
std::string scenarioRefusal(int index);
// Applies kScenarios[index] and makes it the chosen one.
void chooseScenario(int index);

// Adds the "Scenarios" section to the Explore window.
void addScenariosSection(exploreWindow& window);
