// Getting back to the start: the camera, the two balls and the bodies put
// back as start-up leaves them, one part at a time or the four together, for
// the Explore window's "Reset" section and the key r (app/display.h). The
// live settings stay as they are, so after resetScene the next frame is the
// start-up frame of those settings, pixel for pixel; the section's "All"
// puts them back too (sections/reset_section.h).
#pragma once

// The eye at its start position looking along the start orientation, the
// smoothed view on it at once, as in the first frame; the eye where the
// chosen ground (ground_mode) puts it (groundShape).
void resetCamera();
// The light ball back to the identity: the light straight overhead.
void resetLight();
// The model ball back to the identity: the bodies unrotated.
void resetModel();
// The twenty bodies rebuilt from the start-up seed, hanging where they start.
void dropBodies();
// The four above: the key r. The live settings stay as they are.
void resetScene();
