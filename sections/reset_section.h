// The Explore window's "Reset" section, a button for each reset of
// frame/reset.h and "All", everything the user can change back to its start
// (the key r, the main keyboard callback's, does resetScene at any time).
// Either ends the chosen scenario (its note goes).
#pragma once

class exploreWindow;

// Everything the user can change back to its start, so that the next frame
// is the start-up frame itself, pixel for pixel: resetScene, every live
// setting (the strip's technique, switches, resolution, model kind and
// animation, the Compare section's and the shadow lab's), "Show errors",
// the probe's pick, and "Drop again when all have left". The Explore window
// stays as it is.
void resetAll();

// Adds the "Reset" section to the Explore window: a button for each reset
// of reset.h and "All", "Drop again when all have left", which sets the
// world's dropWhenAllLeft (off at start; only "All" turns it off), "Ground:"
// (ground_mode: picking one drops the bodies over it as far as it spreads
// them and puts the camera where its reset does), a line with the ground's
// size and the bodies' square, and a line on what the key r and "All" each
// put back.
void addResetSection(exploreWindow& window);
