// "None": the scene lit by the shared program, without shadows.
#include "shadows/method.h"

#include "scene/world.h"

void noShadows::draw(const drawWorld& world) {
    world.drawScene();
}
