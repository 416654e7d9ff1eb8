// The quad over the viewport of screen_quad.h.
#include "shadows/screen_quad.h"

#include "shadows/method.h"

#include <GL/glew.h>

void screenQuad(double alpha) {
    beginTechniquePass(techniquePass::darkening);
    screenQuad(qel::Vector4dT<float>(0, 0, 0, float(alpha)));
}

void screenQuad(const qel::Vector4dT<float>& colour) {
    glColor4fv(&colour.x);
    glDisable(GL_DEPTH_TEST);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);

    // Clip coordinates straight through: the whole viewport, on the near plane.
    glBegin(GL_QUAD_STRIP);
    glVertex3i(1, -1, -1);
    glVertex3i(1, 1, -1);
    glVertex3i(-1, -1, -1);
    glVertex3i(-1, 1, -1);
    glEnd();

    // Popping the attributes brings lighting and the matrix mode back.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glEnable(GL_DEPTH_TEST);
}
