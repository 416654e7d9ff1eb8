// The pixel probe in the running program: the picked window pixel, the GL
// read-back of that pixel (its colour and stencil, the pane's camera, a
// "Shadow Maps" pane's map) taken right after its pane is drawn and only
// when the view has changed since the last reading, and the cross that
// marks it. The clicks that pick it come with the "Probe" section.
#pragma once

#include <string>
#include <vector>

class drawWorld;
struct probeFacts;

// Whether a pixel is picked: then every frame is drawn pane by pane, and
// probe_pane looks at each pane just drawn.
bool probe_active();
// Picks window pixel (x, y), counted from the window's top left; disarms.
// The next frame drawn finds the pane it lies in; from then on the pick is
// that point of that pane's view, wherever the layout puts the pane (the
// window or the Explore window resized, the panel opened or closed), and
// none while the frame has no such pane.
void probe_pick(int x, int y);
// Arms the probe: the next press in a pane picks its pixel ("Pick a pixel").
void probe_arm();
// Whether the probe is armed: picking has not happened since probe_arm.
bool probe_armed();
// Drops the pick and its readout.
void probe_clear();
// The readout of the last reading: the probe's lines, empty before one.
const std::vector<std::string>& probe_lines();

// The facts of the last reading, null before one.
const probeFacts* probe_facts();
// How many readings the GL has given since start-up.
int probe_reading_count();

// After pane index of frame_panes is drawn, in its viewport: reads the
// picked pixel when it lies in that pane and the view changed since the
// last reading, and makes the readout. Puts the read buffer's pixel storage
// and the texture binding back.
void probe_pane(drawWorld& world, int index);
// The small cross over the picked pixel, drawn over the finished panes and
// kept to its pane (the display draws it while the "Probe" section shows);
// every state it changes is put back.
void probe_draw_cross();
