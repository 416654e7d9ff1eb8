// TEMPORARY link placeholder: replaced wholesale by the technique's own implementation.
#include "shadows/maps.h"

#include "scene/world.h"

void shadowMaps::draw(const drawWorld& world) { world.drawScene(); }
void shadowMaps::makeShadowMap(const drawWorld&, const shadowMapParameters&, oglTexture*&) {}
void shadowMaps::drawWithShadows(const drawWorld&, const shadowMapParameters&) {}
