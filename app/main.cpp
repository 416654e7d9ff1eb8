// Umbrarium's entry point: start up, pace to the display, then GLUT's main loop for good.
#include "app/display.h"
#include "app/pacing.h"

#include <GL/freeglut.h>

int main(int argc, char** argv) {
    umbrarium_start(&argc, argv);
    // The program's own window keeps the display's pace; the tools do not.
    pace_to_display();
    glutMainLoop();
    return 0;
}
