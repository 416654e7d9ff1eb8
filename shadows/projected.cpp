// TEMPORARY link placeholder: replaced wholesale by the technique's own implementation.
#include "shadows/projected.h"

#include "scene/world.h"

void projectedShadows::draw(const drawWorld& world) { world.drawScene(); }
void projectedShadows::squishAndDraw(const drawWorld&, const qel::mat4&) {}
void projectedStencilShadows::draw(const drawWorld& world) { world.drawScene(); }
void projectedStencilShadows::stencilSquish(const drawWorld&, const qel::mat4&) {}
