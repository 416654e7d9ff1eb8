// Umbrarium's entry point: start up, then GLUT's main loop for good.
#include "app/display.h"

#include <GL/freeglut.h>

int main(int argc, char** argv) {
    umbrarium_start(&argc, argv);
    glutMainLoop();
    return 0;
}
