// Display pacing for the program's own window: it redraws continuously, but
// no faster than the display shows frames. Where the GLX offers a swap
// interval the swap waits for the display; where it does not (a virtual
// server, a software rasteriser), each frame waits for its turn at 60 frames
// a second instead. The tools that time or capture frames never turn it on.
#pragma once

// Asks for a swap interval of 1 on the current window, else paces frames to
// 60 a second from now on. Called once, by main, after start-up.
void pace_to_display();
// Whether pace_to_display found no swap interval and paces by sleeping.
bool paced_by_sleep();
// At the start of a frame: waits for the GL to finish the previous frame,
// then, in the program's own window, for this frame's turn at the display's
// pace, and tells the strip's readout how long that wait was, so that the
// readout still shows what a frame itself costs. Without pace_to_display
// (the tools) it is the finish alone.
void finish_and_pace();
