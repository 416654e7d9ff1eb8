// The Explore window's Compare section and the labels over the panes of a
// split view: added once at start-up, drawn in every ImGui frame.
#pragma once

#include <cstddef>
#include <string>

class exploreWindow;

// Adds the "Compare" section to window.
void addCompareSection(exploreWindow& window);
// The labels over the panes of a split view, for the strip's overlay.
void paneLabels();
// The label pane i of frame_panes shows, shortened to fit its width: where
// it must, its cost goes first, then its name is cut short, and how wrong
// the pane is goes last; "" where not even a cut name fits. Inside an ImGui
// frame.
std::string shown_pane_label(size_t i);

// The label of a pane: its name as paneName of compare.h gives it (the
// technique, the map size in brackets, the lab variant) and, once
// measured, its cost and, where the accuracy was measured, how much of it
// is wrong against the exact shadow. ms <= 0, wrongPercent < 0: not measured.
void pane_label(char* out, int size, const char* name, double ms, double wrongPercent);
