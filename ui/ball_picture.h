// A rotation ball's cached picture (of the strip's three picture classes,
// the one for a single control; strip_picture.h holds the strip's whole
// part up to its readout, picture_texture.h the texture both keep theirs
// in): a ball's painting costs far more than its picture, thousands of tiny
// triangles that change only while it turns. The first paint is
// followed by a copy of the finished rectangle into a texture
// (picture_texture.h); while the control's key (whatever its picture
// depends on) stays the same, later frames put that texture back instead of
// painting. Both run at the control's own place in the strip's drawing:
// what lies under the rectangle was drawn before it and what goes over it is
// drawn after it, either way.
#pragma once

#include "ui/picture_texture.h"

#include <imgui.h>

#include <vector>

class ballPicture {
public:
    // True when the texture holds the picture painted for this key.
    bool holds(const std::vector<float>& key) const { return picture.filled() && key == held; }
    // Has the rectangle from lo to hi (ImGui pixels, widened to whole pixels)
    // copied into the texture once the list has painted it so far, and
    // remembers it as the picture for key.
    void capture(ImDrawList* list, ImVec2 lo, ImVec2 hi, const std::vector<float>& key);
    // Has the held picture put back where it was taken, pixel for pixel.
    void show(ImDrawList* list);

private:
    pictureTexture picture;
    std::vector<float> held;
};
