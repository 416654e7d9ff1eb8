// TEMPORARY link placeholder: replaced wholesale by the technique's own implementation.
#include "shadows/decal.h"

#include "scene/world.h"

void decalShadows::draw(const drawWorld& world) { world.drawScene(); }
void decalShadows::shadowObjects(const drawWorld&, const qel::mat4&) {}
void decalShadows::shadowObject(const drawWorld&, const drawObject&, const qel::mat4&) {}
oglTexture* makeBlobTexture() { return nullptr; }
