// Getting back to the start: the camera, the two balls and the bodies put
// back as start-up leaves them, one part at a time or all at once, from the
// Explore window's "Reset" section or with the key r ("All"). The live
// settings of the strip (technique, switches, resolution, model kind,
// animation) stay as they are, so after "All" the next frame is the
// start-up frame of those settings, pixel for pixel.
#pragma once

class exploreWindow;

// The eye at its start position looking along the start orientation, the
// smoothed view on it at once, as in the first frame.
void resetCamera();
// The light ball back to the identity: the light straight overhead.
void resetLight();
// The model ball back to the identity: the bodies unrotated.
void resetModel();
// The twenty bodies rebuilt from the start-up seed, hanging where they start.
void dropBodies();
// All four of the above.
void resetAll();

// The GLUT keyboard callback of the main window: the camera's, and r for
// "All". The key and the section's buttons also end the chosen scenario
// (its note goes), leaving the animation as the scenario set it.
void main_keyboard(unsigned char key, int x, int y);

// Adds the "Reset" section to the Explore window: a button for each reset
// above, and "Drop again when all have left", which sets the world's
// dropWhenAllLeft (off at start; the resets leave it as it is).
void addResetSection(exploreWindow& window);
