// GLSL programs through the ARB shader-object interface. oglProgramFromStrings
// compiles a vertex and a fragment source and links them; a driver without
// GLSL ends the process with status 1, a compile failure or a link failure
// is fatal, with the driver's log.
// Every user keeps its program in a function-local static made on first use.
#pragma once

// One shader object.
struct oglShaderObject {
    unsigned int type;   // GL_VERTEX_SHADER_ARB or GL_FRAGMENT_SHADER_ARB
    unsigned int handle; // from glCreateShaderObjectARB

    // Compiles source into this shader; fatal on failure.
    void set(const char* source);
};

// One linked program; owns both shaders.
class oglProgramObject {
public:
    oglShaderObject* vertex;
    oglShaderObject* fragment;
    unsigned int handle; // from glCreateProgramObjectARB

    // Attaches both compiled shaders and links; fatal on failure.
    oglProgramObject(oglShaderObject* vertex, oglShaderObject* fragment);
    ~oglProgramObject();
    oglProgramObject(const oglProgramObject&) = delete;
    oglProgramObject& operator=(const oglProgramObject&) = delete;
};

// Ends the process with a message and status 1 unless the shader-object
// entry points were loaded.
void checkGLSL();
// Aborts with the object's info log unless its status parameter is non-zero.
void checkOp(unsigned int object, unsigned int status, const char* name);

// A new linked program, owned by the caller.
oglProgramObject* oglProgramFromStrings(const char* vertexSource, const char* fragmentSource);
