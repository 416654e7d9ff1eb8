// The strip's cached pictures (picture_cache.h).
#include "ui/picture_cache.h"

#include <GL/glew.h>

#include <cmath>

void stripPictureCache::capture(ImDrawList* list, ImVec2 lo, ImVec2 hi,
                                const std::vector<float>& key) {
    left = std::floor(lo.x);
    top = std::floor(lo.y);
    width = int(std::ceil(hi.x) - left);
    height = int(std::ceil(hi.y) - top);
    // ImGui's display is the whole window, its y axis downward.
    const float displayHeight = ImGui::GetIO().DisplaySize.y;
    x = int(left);
    y = int(displayHeight - top) - height;
    held = key;
    valid = false; // until the copy has run
    list->AddCallback(copyIn, this);
}

void stripPictureCache::show(ImDrawList* list) {
    list->AddCallback(putBack, this);
}

void stripPictureCache::copyIn(const ImDrawList*, const ImDrawCmd* command) {
    stripPictureCache& c = *static_cast<stripPictureCache*>(command->UserCallbackData);
    if (c.width <= 0 || c.height <= 0)
        return;
    // Backup: the strip's renderer binds its own texture for every command
    // it draws, so only the binding needs to come back.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (!c.texture)
        glGenTextures(1, &c.texture);
    glBindTexture(GL_TEXTURE_2D, c.texture);
    // Nearest texels, so that a pixel-aligned quad gives back each pixel as it was.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, c.x, c.y, c.width, c.height, 0);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    c.valid = true;
}

void stripPictureCache::putBack(const ImDrawList*, const ImDrawCmd* command) {
    const stripPictureCache& c = *static_cast<stripPictureCache*>(command->UserCallbackData);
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
    glBindTexture(GL_TEXTURE_2D, c.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The texture's rows run bottom first, the strip's y axis downward.
    const float right = c.left + float(c.width), bottom = c.top + float(c.height);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(c.left, c.top);
    glTexCoord2f(0, 0);
    glVertex2f(c.left, bottom);
    glTexCoord2f(1, 0);
    glVertex2f(right, bottom);
    glTexCoord2f(1, 1);
    glVertex2f(right, c.top);
    glEnd();

    // Restore.
    glPopAttrib();
}
