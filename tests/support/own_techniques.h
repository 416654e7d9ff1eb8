// Technique objects of a test's own. The program's six live until the process
// ends and never give back the textures they make; a test that makes its own
// and drops them uses these instead, which delete their textures with them,
// so a whole test process leaves nothing behind for the leak checker.
// ("Shadow Maps" gives its maps back itself.)
#pragma once

#include "ogl/texture.h"
#include "shadows/decal.h"

#include <GL/glew.h>

// Deletes a texture made by a technique, if any, GL name and all.
inline void deleteTechniqueTexture(oglTexture*& texture) {
    if (texture) {
        glDeleteTextures(1, &texture->handle);
        delete texture;
        texture = nullptr;
    }
}

// "Decal" with its blob texture made as the display makes it.
class testDecalShadows : public decalShadows {
public:
    testDecalShadows() { blobTex = makeBlobTexture(); }
    ~testDecalShadows() override { deleteTechniqueTexture(blobTex); }
};
