// Building GLSL programs (program.h). The vertex source is compiled before the
// fragment source, so a vertex error stops the program before the fragment
// shader is ever compiled.
#include "ogl/program.h"

#include "ogl/check.h"

#include <GL/glew.h>
#include <cstdio>
#include <initializer_list>

// Info logs longer than this are cut; room for the terminator included.
static const int kLogCapacity = 1000;

void checkGLSL() {
    // GLEW sets each flag only when the driver lists the extension and gave
    // every one of its entry points; a driver may have some and not others.
    if (!glCreateShaderObjectARB || !GLEW_ARB_shader_objects || !GLEW_ARB_vertex_shader ||
        !GLEW_ARB_fragment_shader)
        oglRequirementMissing(
            "oglProgramObject",
            "Sorry--your OpenGL driver does not support GLSL.  This could be because of either "
            "hardware (graphics card too old) or software (old or incomplete drivers).");
}

void checkOp(unsigned int object, unsigned int status, const char* name) {
    GLint value = 0;
    glGetObjectParameterivARB(object, status, &value);
    if (value != 0)
        return;
    printf("Compile error on program: %s\n", name);
    fflush(stdout);
    GLcharARB log[kLogCapacity] = {0};
    GLsizei length = 0;
    glGetInfoLogARB(object, kLogCapacity, &length, log);
    oglExit("compilation of GLSL code:", log);
}

void oglShaderObject::set(const char* source) {
    glShaderSourceARB(handle, 1, &source, NULL);
    glCompileShaderARB(handle);
    checkOp(handle, GL_OBJECT_COMPILE_STATUS_ARB, source);
    oglCheck(source);
}

oglProgramObject::oglProgramObject(oglShaderObject* v, oglShaderObject* f)
    : vertex(v), fragment(f), handle(glCreateProgramObjectARB()) {
    oglCheck("before attach");
    glAttachObjectARB(handle, vertex->handle);
    glAttachObjectARB(handle, fragment->handle);
    glLinkProgramARB(handle);
    checkOp(handle, GL_OBJECT_LINK_STATUS_ARB, "link");
    oglCheck("link");
}

oglProgramObject::~oglProgramObject() {
    glDeleteObjectARB(handle);
    for (oglShaderObject* s : {vertex, fragment}) {
        if (s) {
            glDeleteObjectARB(s->handle);
            delete s;
        }
    }
}

static oglShaderObject* newShader(GLenum type) {
    return new oglShaderObject{type, glCreateShaderObjectARB(type)};
}

oglProgramObject* oglProgramFromStrings(const char* vertexSource, const char* fragmentSource) {
    checkGLSL();
    oglShaderObject* vertex = newShader(GL_VERTEX_SHADER_ARB);
    oglShaderObject* fragment = newShader(GL_FRAGMENT_SHADER_ARB);
    vertex->set(vertexSource);
    fragment->set(fragmentSource);
    return new oglProgramObject(vertex, fragment);
}
