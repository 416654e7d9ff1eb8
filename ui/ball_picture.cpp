// A rotation ball's cached picture (ball_picture.h).
#include "ui/ball_picture.h"

// Defers both texture transfers to draw-list callbacks, which run when the list is rendered.
void ballPicture::capture(ImDrawList* list, ImVec2 lo, ImVec2 hi, const std::vector<float>& key) {
    picture.place(lo, hi);
    held = key;
    list->AddCallback(pictureTexture::copyIn, &picture);
}

void ballPicture::show(ImDrawList* list) {
    // The list keeps a pointer to picture, so this object must outlive that rendering.
    list->AddCallback(pictureTexture::putBack, &picture);
}
