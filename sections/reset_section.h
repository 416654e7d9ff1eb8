// The Explore window's "Reset" section, a button for each reset of reset.h
// (the key r, the main keyboard callback's, does "All" at any time). Either
// ends the chosen scenario (its note goes).
#pragma once

class exploreWindow;

// Adds the "Reset" section to the Explore window: a button for each reset
// of reset.h, and "Drop again when all have left", which sets the world's
// dropWhenAllLeft (off at start; the resets leave it as it is).
void addResetSection(exploreWindow& window);
