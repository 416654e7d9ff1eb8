// The Explore window's Compare and Timings sections, and the labels over the
// panes of a split view: added once at start-up, drawn in every ImGui frame.
#pragma once

// Adds the sections to the Explore window and the pane labels to the strip's
// overlay; with them the strip's drawing times its two parts.
void add_explore_sections();

// The label of a pane: its technique's name, its shadow map's size in
// brackets where one is given (paneMapSize of compare.h) and, once
// measured, its cost and, where the accuracy was measured, how much of it
// is wrong against the exact shadow. ms <= 0, wrongPercent < 0: not measured.
void pane_label(char* out, int size, int technique, const char* resolution, double ms,
                double wrongPercent);
