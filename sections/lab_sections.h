// The shadow lab's two sections of the Explore window: "Shadow map" tunes the
// shadow map's bias, its outside, its filter and its size and turns on its
// overlays; "Shadow volumes" turns on the volumes' line and overdraw views
// and shows what they drew in the last frame. Both write the lab's live
// settings (shadows/lab.h), read by the techniques in the next frame.
#pragma once

class exploreWindow;

// Adds both sections to window after the sections it has, "Shadow map"
// first, both closed at first.
void addLabSections(exploreWindow& window);
