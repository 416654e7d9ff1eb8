// The ways back to the start a user has: the key r, which does resetScene of
// reset.h at any time, and the Explore window's "Reset" section, a button for
// each reset, "All" the whole start-up. Either ends the chosen scenario (its
// note goes).
#pragma once

class exploreWindow;

// The GLUT keyboard callback of the main window: the camera's, and r for
// the camera, the balls and the bodies. The key and the section's buttons also end the chosen
// scenario (its note goes), leaving the animation as the scenario set it.
void main_keyboard(unsigned char key, int x, int y);

// Adds the "Reset" section to the Explore window: a button for each reset
// of reset.h, "Drop again when all have left", which sets the world's
// dropWhenAllLeft (off at start; only "All" turns it off), and a line on what
// the key r and "All" each put back.
void addResetSection(exploreWindow& window);
