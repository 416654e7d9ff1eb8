// A cached picture of one rectangle of the strip, for a control whose
// painting costs far more than its picture: llvmpipe pays per tiny triangle,
// and a rotation ball is thousands of them that change only while it turns.
// The first paint is followed by a copy of the finished rectangle from the
// frame buffer into a texture; while the control's key (whatever its picture
// depends on) stays the same, later frames put that texture back instead of
// painting. Both steps are ImGui draw-list callbacks, so they run at the
// control's own place in the strip's drawing: what lies under the rectangle
// was drawn before it and what goes over it is drawn after it, either way.
#pragma once

#include <imgui.h>

#include <vector>

class stripPictureCache {
public:
    // True when the texture holds the picture painted for this key.
    bool holds(const std::vector<float>& key) const { return valid && key == held; }
    // Has the rectangle from lo to hi (ImGui pixels, widened to whole pixels)
    // copied into the texture once the list has painted it so far, and
    // remembers it as the picture for key.
    void capture(ImDrawList* list, ImVec2 lo, ImVec2 hi, const std::vector<float>& key);
    // Has the held picture put back where it was taken, pixel for pixel.
    void show(ImDrawList* list);

private:
    unsigned int texture = 0;
    bool valid = false;
    std::vector<float> held;
    // The rectangle in GL window pixels, from the bottom left.
    int x = 0, y = 0, width = 0, height = 0;
    // The rectangle in the strip's own pixels, as the strip's projection takes them.
    float left = 0, top = 0;

    static void copyIn(const ImDrawList* list, const ImDrawCmd* command);
    static void putBack(const ImDrawList* list, const ImDrawCmd* command);
};
