// One-click views of where each technique fails. A scenario is a view
// set-up (view_setup.h) with a name and a note of what to look at and which
// switch to flip; the Explore window's "Scenarios" section applies one with
// a click and shows its note (one whose view this driver cannot draw is
// greyed, with the reason), and the snapshot tool renders the same set-ups
// by their keys. Every scenario holds the animation still: its point
// is in one moment, and a falling body would carry it away. A scenario sets
// the Compare section too: the single view, or side by side where the note
// compares two techniques. Its view's live settings hold the ground and the
// bodies' spread too, so a scenario on the large ground names them there.
// Beside the note the section shows, live, the
// figure of the accuracy measure the note speaks of, for every pane of the
// view as it is shown, so that the note's words (which way the figure moves
// when the user flips what it names) can be checked against it.
#pragma once

#include "frame/view_setup.h"

#include <string>

class exploreWindow;
struct accuracyFigures;

// The figure of the accuracy measure a note speaks of.
enum class noteFigure { wrong, missed, meanError, shadeError };

// What a note asks the user to flip, and which way the figure of one pane
// moves then: apply does to the scenario's view what the user's click does.
struct scenarioFlip {
    void (*apply)(viewSetup& view);
    int pane;
    noteFigure figure;
    int direction; // -1 falls, +1 rises, 0 stays (a percentage, within kSteadyPoints)
};
// A percentage that "stays" moves by less than this many points: the
// rounding of a blend, not a shadow's worth.
constexpr double kSteadyPoints = 0.1;

struct scenario {
    const char* key;  // short name for the snapshot tool's --scenario
    const char* name; // its entry in the "Scenarios" list
    const char* note; // what to look at, which switch to flip and which way the figure moves
    viewSetup view;
    scenarioFlip flip;
    // The scripted move (frame/moves.h) it plays from its view when chosen,
    // by name, for moveSteps steps; none for a still view.
    const char* move = nullptr;
    int moveSteps = 0;
};

// A note figure's value in a pane's figures, and as the section shows it.
double noteFigureValue(noteFigure figure, const accuracyFigures& figures);
std::string noteFigureText(noteFigure figure, const accuracyFigures& figures);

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
// Applies kScenarios[index], plays its move if it has one, and makes it the
// chosen one.
void chooseScenario(int index);

// Adds the "Scenarios" section to the Explore window.
void addScenariosSection(exploreWindow& window);
