// The Explore window's Compare section and the labels over the panes of a
// split view: added once at start-up, drawn in every ImGui frame.
#pragma once

class exploreWindow;

// Adds the "Compare" section to window.
void addCompareSection(exploreWindow& window);
// The labels over the panes of a split view, for the strip's overlay.
void paneLabels();

// The label of a pane: its technique's name, its shadow map's size in
// brackets where one is given (paneMapSize of compare.h) and, once
// measured, its cost and, where the accuracy was measured, how much of it
// is wrong against the exact shadow. ms <= 0, wrongPercent < 0: not measured.
void pane_label(char* out, int size, int technique, const char* resolution, double ms,
                double wrongPercent);
