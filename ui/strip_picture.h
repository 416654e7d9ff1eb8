// The strip's own cached picture (beside a ball's, ball_picture.h, which it
// may hold inside it; both keep theirs in a picture_texture.h): everything the strip window draws
// up to its frame readout, which changes every frame (its timings), is the same frame after frame
// while nobody touches the strip. At a mark placed in the strip's draw list where that part ends,
// the part is compared, after ImGui::Render, with the one held: every vertex, index and command
// (clip rectangle, texture, offsets, counts, callback and its data) and the display it is projected
// onto. While they match and the texture holds the picture, the part's commands are replaced by one
// putBack of the picture (picture_texture.h); otherwise the part is painted and, at the mark,
// copied in as the new picture. What follows the mark (the readout, the
// "Explore" button, every other ImGui window) is drawn as it comes.
//
// The put-back picture equals the painted part only because:
// - what lies under the strip's rectangle before the strip draws is the
//   same every frame: the frame's clear colour (the 3D viewport, the compare
//   panes and their labels lie above the strip), and the strip's opaque
//   background covers it first anyway;
// - the part paints nothing outside the rectangle but what its draws'
//   clip rectangles and vertices allow, and those draws are kept for the
//   put-back frames, clipped to where they reach outside the rectangle
//   (the window border's anti-aliased fringe reaches one row above); a
//   callback whose clip rectangle leaves the rectangle stops the cache;
// - a callback's effect is the same for the same command: the rotation
//   balls' pictures (ball_picture.h) are copied in only while the part is
//   painted, and every frame whose part is painted replaces or drops the
//   held picture, so a held part that puts a ball's picture back still has
//   that picture inside it;
// - the display is ImGui's GLUT one: at (0, 0), one frame-buffer pixel per
//   ImGui pixel (else the part is painted every frame).
#pragma once

#include "ui/picture_texture.h"

#include <imgui.h>

#include <vector>

class stripPicture {
public:
    bool enabled = true;      // off: the part is painted every frame
    bool putBackLast = false; // the last frame put the picture back instead of painting

    // Marks the end of the cached part in list, the strip window's draw
    // list, for a window from lo to hi (ImGui pixels): all the list holds
    // so far is the part. Once a frame, where the part ends.
    void mark(ImDrawList* list, ImVec2 lo, ImVec2 hi);
    // After ImGui::Render and before the strip is rendered: puts the picture
    // back in place of the part's commands when they match the held ones,
    // else has the part copied in at the mark (or holds nothing, where the
    // part cannot be cached).
    void substitute(const ImDrawData& data);

private:
    // The part as it was when its picture was taken.
    struct partKey {
        ImVec2 displayPos, displaySize, scale;
        ImVec2 lo, hi;
        std::vector<ImDrawVert> vertices;
        std::vector<ImDrawIdx> indices;
        std::vector<ImDrawCmd> commands;
    };

    pictureTexture picture;
    partKey held;
    // The part's draws clipped to where they paint outside the rectangle.
    std::vector<ImDrawCmd> outside;
    // This frame's mark: the list, the mark's command, and the vertices and
    // indices before it; null list until marked.
    ImDrawList* list = nullptr;
    int markCommand = 0, vertices = 0, indices = 0;
    ImVec2 lo, hi;

    // The mark's own callback, while it copies nothing.
    static void partEnds(const ImDrawList*, const ImDrawCmd*) {}
    bool markIntact() const;
    bool matchesHeld(const ImDrawData& data) const;
    // Finds the draws of the part that reach outside the rectangle; false
    // when the part cannot be cached.
    bool findOutside(const ImDrawData& data);
    void hold(const ImDrawData& data);
    void putBackInstead();
};
