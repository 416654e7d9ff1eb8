// The shared lit-pass sources of lit_sources.h.
#include "shadows/lit_sources.h"

// These strings are pieces of GLSL joined by name: the varyings declared here must match, in name
// and type, those the vertex sources below write.
const char* const kLitDeclarations = "varying vec4 shadowCoords, color;\n"
                                     "varying vec3 normal;\n"
                                     "uniform vec3 lightDir;\n";
// Shadowed or averted surfaces keep 0.1 of their colour, and a fully lit one facing the light gets
// 0.9. Alpha is set last because the product scales it too.
const char* const kLitLighting = "\tvec3 N=normalize(normal);\n"
                                 "\tfloat dotNL=clamp(dot(N,lightDir),0.0,1.0);\n"
                                 "\tgl_FragColor=color*(0.1+0.8*shadow*dotNL);\n"
                                 "\tgl_FragColor.a=1.0;\n"
                                 "}\n";
const char* const kLitVertexUnshadowed =
    "/* Vertex program */\nvarying vec4 shadowCoords, color;\nvarying vec3 normal;\n"
    "void main(void) {\n\tvec4 world=gl_ModelViewMatrix*gl_Vertex;\n"
    "\tgl_Position=gl_ProjectionMatrix*world;\n\tshadowCoords=vec4(0.0);\n"
    "\tcolor=gl_Color;\n\tnormal=normalize(gl_NormalMatrix*gl_Normal);\n}\n";
// Only the lookup moves; gl_Position uses the unshifted point. With c = 0.6 the shift is 0.8 of
// normalShift, and the clamp gives surfaces facing away the full shift.
const char* const kOffsetLitVertex =
    "/* Vertex program-- the shadow-map lookup moved along the normal */\n"
    "uniform mat4 texFmWorld;\n"
    "uniform vec3 lightDir;\n"
    "uniform float normalShift;\n"
    "varying vec4 shadowCoords, color;\n"
    "varying vec3 normal;\n"
    "void main(void) {\n"
    "\tvec4 world=gl_ModelViewMatrix*gl_Vertex; /* world coords */\n"
    "\tgl_Position=gl_ProjectionMatrix*world;\n"
    "\tcolor=gl_Color;\n"
    "\tnormal=normalize(gl_NormalMatrix*gl_Normal);\n"
    "\tfloat c=clamp(dot(normal,lightDir),0.0,1.0);\n"
    "\tshadowCoords=texFmWorld*(world+vec4(normal*(normalShift*sqrt(1.0-c*c)),0.0));\n"
    "}\n";
