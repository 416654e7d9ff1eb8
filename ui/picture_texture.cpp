// Copying a rectangle of the window into a texture and back (picture_texture.h).
#include "ui/picture_texture.h"

#include "ogl/limits.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

void pictureTexture::place(ImVec2 lo, ImVec2 hi) {
    // ImGui's display is the whole window, its y axis downward; reading
    // outside the window would give undefined texels.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    left = std::max(0.0f, std::floor(lo.x));
    top = std::max(0.0f, std::floor(lo.y));
    // A window larger than the largest texture keeps only what fits.
    const int largest = oglDriverLimits().textureSize;
    width = std::min(largest, int(std::min(display.x, std::ceil(hi.x)) - left));
    height = std::min(largest, int(std::min(display.y, std::ceil(hi.y)) - top));
    x = int(left);
    y = int(display.y - top) - height;
    valid = false; // until the copy has run
}

void pictureTexture::copyIn(const ImDrawList*, const ImDrawCmd* command) {
    pictureTexture& p = *static_cast<pictureTexture*>(command->UserCallbackData);
    if (p.width <= 0 || p.height <= 0)
        return;
    // Backup: the strip's renderer binds its own texture for every command
    // it draws, so only the binding needs to come back.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (!p.texture)
        glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    // Nearest texels, so that a pixel-aligned quad gives back each pixel as it was.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The storage is made once per size and the pixels copied into it, as
    // making it anew for every copy would cost an allocation each time.
    if (p.storedWidth != p.width || p.storedHeight != p.height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, p.width, p.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     nullptr);
        p.storedWidth = p.width;
        p.storedHeight = p.height;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p.x, p.y, p.width, p.height);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    p.valid = true;
}

void pictureTexture::putBack(const ImDrawList*, const ImDrawCmd* command) {
    const pictureTexture& p = *static_cast<pictureTexture*>(command->UserCallbackData);
    // Backup: texturing, blending, scissor and the texture environment are
    // the strip renderer's; its matrices (the strip's pixels) stay in use.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT |
                 GL_SCISSOR_BIT);

    // Set up: clipped as the painting was, the texels replace the pixels,
    // nothing blended.
    const ImVec4& clip = command->ClipRect;
    const float displayHeight = ImGui::GetIO().DisplaySize.y;
    glScissor(int(clip.x), int(displayHeight - clip.w), int(clip.z - clip.x), int(clip.w - clip.y));
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The texture's rows run bottom first, the strip's y axis downward.
    const float right = p.left + float(p.width), bottom = p.top + float(p.height);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(p.left, p.top);
    glTexCoord2f(0, 0);
    glVertex2f(p.left, bottom);
    glTexCoord2f(1, 0);
    glVertex2f(right, bottom);
    glTexCoord2f(1, 1);
    glVertex2f(right, p.top);
    glEnd();

    // Restore.
    glPopAttrib();
}
