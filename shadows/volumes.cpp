// TEMPORARY link placeholder: replaced wholesale by the technique's own implementation.
#include "shadows/volumes.h"

#include "scene/world.h"

void shadowVolumes::draw(const drawWorld& world) { world.drawScene(); }
void shadowVolumes::drawShadows(const drawWorld&, const qel::Vector3dT<float>&) {}
void shadowVolumes::drawSilhouettes(const drawWorld&, const qel::Vector3dT<float>&, unsigned int, bool) {}
