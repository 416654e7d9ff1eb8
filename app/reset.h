// Getting back to the start, for the Explore window's "Reset" section and the
// key r (reset_section.h): the camera, the two balls and the bodies put back
// as start-up leaves them, one part at a time or the four together (the key
// r), the strip's settings kept, so the next frame is the start-up frame of
// those settings; or everything the user can change at once ("All"), so the
// next frame is the start-up frame itself, pixel for pixel.
#pragma once

// The eye at its start position looking along the start orientation, the
// smoothed view on it at once, as in the first frame.
void resetCamera();
// The light ball back to the identity: the light straight overhead.
void resetLight();
// The model ball back to the identity: the bodies unrotated.
void resetModel();
// The twenty bodies rebuilt from the start-up seed, hanging where they start.
void dropBodies();
// The four above: the key r. The live settings stay as they are.
void resetScene();
// Everything the user can change back to its start: resetScene, every live
// setting (the strip's technique, switches, resolution, model kind and
// animation, the Compare section's and the shadow lab's), "Show errors",
// the probe's pick, and "Drop again when all have left".
void resetAll();
