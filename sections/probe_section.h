// The pixel probe's side in the Explore window: the "Probe" section with its
// readout, and the presses in the 3D view that pick a pixel for it
// (measures/probe_pick.h does the reading).
#pragma once

class exploreWindow;

// The 3D view's press and drag, ahead of the camera's: a press while the
// probe is armed, or a Ctrl+press while the "Probe" section shows, picks
// its pixel, and that press, its drag and its release go no further.
// Returns true when the probe took the event.
bool probe_mouse(int button, int state, int x, int y);
bool probe_motion();
// Whether the "Probe" section showed in the Explore window's last frame:
// then the probe's cross marks the pick, else it goes.
bool probe_section_shown();

// The "Probe" section of the Explore window (closed at first).
void addProbeSection(exploreWindow& window);
