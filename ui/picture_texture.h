// A rectangle of the window kept in a texture, the store of both cached
// pictures (the strip's part, strip_picture.h, and a ball's,
// ball_picture.h): llvmpipe pays per tiny triangle and per blended pixel, so a
// picture that stays the same from frame to frame is cheaper put back than
// painted again. Both steps are ImGui draw-list callbacks (with the
// pictureTexture as their data), so they run at their own place in the
// strip's drawing: copyIn takes what the drawing before it has left in the
// rectangle, putBack gives it back, pixel for pixel, and what comes after
// either is drawn over it.
#pragma once

#include <imgui.h>

class pictureTexture {
public:
    // Takes the rectangle from lo to hi (ImGui pixels, widened to whole
    // pixels and cut to the display and to the largest texture the driver
    // makes) and forgets what the texture held.
    void place(ImVec2 lo, ImVec2 hi);
    // True once copyIn has run since place.
    bool filled() const { return valid; }
    void forget() { valid = false; }
    // The rectangle taken, in ImGui pixels: left, top, right, bottom.
    ImVec4 area() const { return ImVec4(left, top, left + float(width), top + float(height)); }

    // Copies the rectangle from the frame buffer into the texture.
    static void copyIn(const ImDrawList* list, const ImDrawCmd* command);
    // Draws the texture over the rectangle, unblended, nearest texel,
    // clipped to the command's clip rectangle as ImGui's renderer clips.
    static void putBack(const ImDrawList* list, const ImDrawCmd* command);

private:
    unsigned int texture = 0;
    bool valid = false;
    // The rectangle in GL window pixels, from the bottom left.
    int x = 0, y = 0, width = 0, height = 0;
    // The size of the texture's storage, made by the first copy of that size.
    int storedWidth = 0, storedHeight = 0;
    // The rectangle in the strip's own pixels, as the strip's projection takes them.
    float left = 0, top = 0;
};
