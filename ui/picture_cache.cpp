// The strip's cached control pictures (picture_cache.h).
#include "ui/picture_cache.h"

void stripPictureCache::capture(ImDrawList* list, ImVec2 lo, ImVec2 hi,
                                const std::vector<float>& key) {
    // Leaves the picture unfilled until copyIn has run.
    picture.place(lo, hi);
    held = key;
    // The copy runs only when the list is rendered, so picture must stay at this address until
    // then.
    list->AddCallback(pictureTexture::copyIn, &picture);
}

void stripPictureCache::show(ImDrawList* list) {
    list->AddCallback(pictureTexture::putBack, &picture);
}
