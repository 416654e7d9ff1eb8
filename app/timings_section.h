// The Explore window's Timings section: what every pass of the frame costs
// on the GL, pane by pane (timings.h); added once at start-up.
#pragma once

class exploreWindow;

// Adds the "Timings" section to window; with it the strip's drawing times
// its two parts, the strip and the Explore window.
void addTimingsSection(exploreWindow& window);
