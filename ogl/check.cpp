// Checkpoints of check.h: one glGetError per call, fatal on any error but the
// window buffers' at CheckWindowBuffers.
#include "ogl/check.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <cstdio>
#include <cstdlib>

// A checkpoint reads one pending GL error, has GLU put it into words and passes both label and
// text to a function that prints them and aborts.
static const char* errorText(GLenum error) {
    return reinterpret_cast<const char*>(gluErrorString(error));
}

void oglExit(const char* label, const char* description) {
    fprintf(stderr, "FATAL OpenGL Error in %s: %s\n", label, description);
    abort();
}

void oglRequirementMissing(const char* label, const char* description) {
    fprintf(stderr, "FATAL OpenGL Error in %s: %s\n", label, description);
    // Unlike abort, exit runs the atexit handlers and static destructors and raises no SIGABRT.
    exit(1);
}

void oglCheck(const char* label) {
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        oglExit(label, errorText(error));
}

void Exit(const char* label, const char* description) {
    fprintf(stderr, "FATALITY: OpenGL Error in %s: %s\n", label, description);
    abort();
}

void Check(const char* label) {
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        Exit(label, errorText(error));
}

bool CheckWindowBuffers(const char* label) {
    GLenum error = glGetError();
    // glGetError has already cleared the flag it returned, so a caller that carries on after false
    // does not meet this same error at its next checkpoint.
    if (error == GL_OUT_OF_MEMORY)
        return false;
    if (error != GL_NO_ERROR)
        Exit(label, errorText(error));
    return true;
}
