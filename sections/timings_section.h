// The Explore window's Timings section: what every pass of the frame costs
// on the GL, pane by pane (timings.h); added once at start-up.
#pragma once

class exploreWindow;

// Adds the "Timings" section to window.
void addTimingsSection(exploreWindow& window);
// Marks the Explore window's part of the strip's drawing, for the strip's
// hook before it: so the timings tell the strip and the window apart.
void timeExplorePart();
