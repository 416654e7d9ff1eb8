// The strip's cached part (strip_picture.h): the mark, the comparison with
// the held part, and the list's commands swapped for the put-back picture.
#include "ui/strip_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Whole pixels of the frame buffer, from the top left: columns left to
// right - 1, rows top to bottom - 1.
struct pixelBox {
    int left, top, right, bottom;

    bool empty() const { return left >= right || top >= bottom; }
    bool inside(const pixelBox& b) const {
        return left >= b.left && top >= b.top && right <= b.right && bottom <= b.bottom;
    }
    pixelBox meet(const pixelBox& b) const {
        return pixelBox{std::max(left, b.left), std::max(top, b.top), std::min(right, b.right),
                        std::min(bottom, b.bottom)};
    }
};

// The pixels ImGui's OpenGL2 renderer lets a command touch: its scissor
// box, made from the clip rectangle as the renderer makes it (each value
// cut toward zero on its own), on a display at (0, 0) of one pixel per
// ImGui pixel. Empty where the renderer skips the command.
pixelBox scissorOf(const ImVec4& clip, int displayHeight) {
    if (clip.z <= clip.x || clip.w <= clip.y)
        return pixelBox{0, 0, 0, 0};
    const int x = int(clip.x), width = int(clip.z - clip.x), height = int(clip.w - clip.y);
    const int bottomUp = int(float(displayHeight) - clip.w);
    return pixelBox{x, displayHeight - bottomUp - height, x + width, displayHeight - bottomUp};
}

// The pixels whose centres the command's triangles may cover: those inside
// the box around its vertices, edges included.
pixelBox coverOf(const ImDrawList& list, const ImDrawCmd& c) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (unsigned i = 0; i < c.ElemCount; i++) {
        // The OpenGL2 renderer indexes from the start of the list's
        // vertices (it does not take vertex offsets).
        const ImVec2 p = list.VtxBuffer[list.IdxBuffer[int(c.IdxOffset + i)]].pos;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    if (c.ElemCount == 0)
        return pixelBox{0, 0, 0, 0};
    return pixelBox{int(std::ceil(x0 - 0.5f)), int(std::ceil(y0 - 0.5f)),
                    int(std::floor(x1 - 0.5f)) + 1, int(std::floor(y1 - 0.5f)) + 1};
}

bool sameCommand(const ImDrawCmd& a, const ImDrawCmd& b) {
    return a.ClipRect.x == b.ClipRect.x && a.ClipRect.y == b.ClipRect.y &&
           a.ClipRect.z == b.ClipRect.z && a.ClipRect.w == b.ClipRect.w &&
           a.TextureId == b.TextureId && a.VtxOffset == b.VtxOffset && a.IdxOffset == b.IdxOffset &&
           a.ElemCount == b.ElemCount && a.UserCallback == b.UserCallback &&
           a.UserCallbackData == b.UserCallbackData;
}

// memcmp, but also for no bytes, where either buffer may be null.
bool sameBytes(const void* a, const void* b, size_t bytes) {
    return bytes == 0 || std::memcmp(a, b, bytes) == 0;
}

bool samePoint(ImVec2 a, ImVec2 b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

void stripPicture::mark(ImDrawList* list_, ImVec2 lo_, ImVec2 hi_) {
    list_->AddCallback(partEnds, this);
    // AddCallback leaves a fresh command after the callback's own.
    list = list_;
    markCommand = list->CmdBuffer.Size - 2;
    vertices = list->VtxBuffer.Size;
    indices = list->IdxBuffer.Size;
    lo = lo_;
    hi = hi_;
}

bool stripPicture::markIntact() const {
    if (markCommand < 0 || markCommand >= list->CmdBuffer.Size)
        return false;
    const ImDrawCmd& m = list->CmdBuffer[markCommand];
    return m.UserCallback == partEnds && m.UserCallbackData == this &&
           int(m.IdxOffset) == indices && vertices <= list->VtxBuffer.Size;
}

bool stripPicture::matchesHeld(const ImDrawData& data) const {
    if (!samePoint(data.DisplayPos, held.displayPos) ||
        !samePoint(data.DisplaySize, held.displaySize) ||
        !samePoint(data.FramebufferScale, held.scale) || !samePoint(lo, held.lo) ||
        !samePoint(hi, held.hi) || size_t(vertices) != held.vertices.size() ||
        size_t(indices) != held.indices.size() || size_t(markCommand) != held.commands.size())
        return false;
    // ImDrawVert is two float pairs and a colour, without padding.
    if (!sameBytes(list->VtxBuffer.Data, held.vertices.data(),
                   held.vertices.size() * sizeof(ImDrawVert)) ||
        !sameBytes(list->IdxBuffer.Data, held.indices.data(),
                   held.indices.size() * sizeof(ImDrawIdx)))
        return false;
    for (int i = 0; i < markCommand; i++)
        if (!sameCommand(list->CmdBuffer[i], held.commands[size_t(i)]))
            return false;
    return true;
}

bool stripPicture::findOutside(const ImDrawData& data) {
    outside.clear();
    if (!samePoint(data.DisplayPos, ImVec2(0, 0)) ||
        !samePoint(data.FramebufferScale, ImVec2(1, 1)))
        return false;
    const int displayWidth = int(data.DisplaySize.x), displayHeight = int(data.DisplaySize.y);
    const pixelBox display{0, 0, displayWidth, displayHeight};
    const ImVec4 a = picture.area();
    const pixelBox area{int(a.x), int(a.y), int(a.z), int(a.w)};
    for (int i = 0; i < markCommand; i++) {
        const ImDrawCmd& c = list->CmdBuffer[i];
        pixelBox painted = scissorOf(c.ClipRect, displayHeight).meet(display);
        if (c.UserCallback) {
            // What a callback paints is its own; it must keep to the rectangle.
            if (!painted.empty() && !painted.inside(area))
                return false;
            continue;
        }
        painted = painted.meet(coverOf(*list, c));
        if (painted.empty() || painted.inside(area))
            continue;
        // The painted box less the rectangle: the rows above and below it,
        // and left and right of it in between.
        const int midTop = std::max(painted.top, area.top);
        const int midBottom = std::min(painted.bottom, area.bottom);
        const pixelBox bands[] = {
            {painted.left, painted.top, painted.right, std::min(painted.bottom, area.top)},
            {painted.left, std::max(painted.top, area.bottom), painted.right, painted.bottom},
            {painted.left, midTop, std::min(painted.right, area.left), midBottom},
            {std::max(painted.left, area.right), midTop, painted.right, midBottom},
        };
        for (const pixelBox& b : bands) {
            if (b.empty())
                continue;
            ImDrawCmd band = c;
            band.ClipRect = ImVec4(float(b.left), float(b.top), float(b.right), float(b.bottom));
            outside.push_back(band);
        }
    }
    return true;
}

void stripPicture::hold(const ImDrawData& data) {
    held.displayPos = data.DisplayPos;
    held.displaySize = data.DisplaySize;
    held.scale = data.FramebufferScale;
    held.lo = lo;
    held.hi = hi;
    held.vertices.assign(list->VtxBuffer.Data, list->VtxBuffer.Data + vertices);
    held.indices.assign(list->IdxBuffer.Data, list->IdxBuffer.Data + indices);
    held.commands.assign(list->CmdBuffer.Data, list->CmdBuffer.Data + markCommand);
}

void stripPicture::putBackInstead() {
    ImVector<ImDrawCmd>& commands = list->CmdBuffer;
    std::vector<ImDrawCmd> after(commands.Data + markCommand + 1, commands.Data + commands.Size);
    ImDrawCmd back = commands[markCommand];
    const ImVec4 a = picture.area();
    back.ClipRect = a;
    back.UserCallback = pictureTexture::putBack;
    back.UserCallbackData = &picture;
    commands.resize(0);
    for (const ImDrawCmd& c : outside)
        commands.push_back(c);
    commands.push_back(back);
    for (const ImDrawCmd& c : after)
        commands.push_back(c);
}

void stripPicture::substitute(const ImDrawData& data) {
    putBackLast = false;
    if (!list) {
        picture.forget();
        return;
    }
    bool intact = markIntact();
    if (enabled && intact && picture.filled() && matchesHeld(data)) {
        putBackInstead();
        putBackLast = true;
    } else if (enabled && intact) {
        // Painted this frame: what it paints becomes the held picture, or
        // nothing is held (a ball's picture may change as it is painted).
        picture.place(lo, hi);
        if (findOutside(data)) {
            hold(data);
            ImDrawCmd& m = list->CmdBuffer[markCommand];
            m.UserCallback = pictureTexture::copyIn;
            m.UserCallbackData = &picture;
        }
    } else {
        picture.forget();
    }
    list = nullptr;
}
