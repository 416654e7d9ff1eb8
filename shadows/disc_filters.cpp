// The disc filters (disc_filters.h): their shared GLSL, "PCF disc"'s program
// source and the disc's uniforms.
#include "shadows/disc_filters.h"

#include "live/lab_settings.h"
#include "ogl/program.h"
#include "shadows/disc_taps.h"
#include "shadows/lit_sources.h"
#include "shadows/map_params.h"

#include <GL/glew.h>

namespace {

std::string glslFloat(float value) {
    // std::to_string writes fixed notation with six decimals, so 3 becomes 3.000000, which GLSL
    // reads as a float; a value under half a millionth would come out as zero.
    std::string s = std::to_string(value);
    return s.find('.') == std::string::npos ? s + ".0" : s;
}

} // namespace

// The count is baked in as array size and loop bound, so a program serves one count only.
// receiverSlope solves the screen derivatives for depth change per unit of map x and y; a slope
// over the limit is shortened to it and the excess goes in z: length 5 against a limit of 3 gives
// 3 and 2. planeAt subtracts that excess times the distance, so the compared depth never lies
// above the true plane. litAt takes the plane at the texel's centre, where the stored depth is
// read.
std::string discSamplingSource(int count) {
    const std::string n = std::to_string(count);
    return "uniform sampler2D shadowMap;\n"
           "uniform vec2 disc[" +
           n +
           "];\n"
           "const int taps=" +
           n +
           ";\n"
           "uniform float mapSize;\n"
           "vec2 discTurn() {\n"
           "\tfloat a=6.2831853*fract(52.9829189*fract(dot(gl_FragCoord.xy,"
           "vec2(0.06711056,0.00583715))));\n"
           "\treturn vec2(cos(a),sin(a));\n"
           "}\n"
           "vec2 turned(vec2 t, vec2 r) { return vec2(t.x*r.x-t.y*r.y,t.x*r.y+t.y*r.x); }\n"
           "vec3 receiverSlope() {\n"
           "\tvec3 dx=dFdx(shadowCoords.xyz), dy=dFdy(shadowCoords.xyz);\n"
           "\tfloat det=dx.x*dy.y-dx.y*dy.x;\n"
           "\tif (abs(det)<1e-14) return vec3(0.0);\n"
           "\tvec2 g=vec2(dy.y*dx.z-dx.y*dy.z,dx.x*dy.z-dy.x*dx.z)/det;\n"
           "\tfloat len=length(g);\n"
           "\treturn len>" +
           glslFloat(kMaxReceiverSlope) + " ? vec3(g*(" + glslFloat(kMaxReceiverSlope) +
           "/len),len-" + glslFloat(kMaxReceiverSlope) +
           ") : vec3(g,0.0);\n"
           "}\n"
           "vec2 texelCentre(vec2 q) { return (floor(q*mapSize)+0.5)/mapSize; }\n"
           "float planeAt(vec2 p, vec2 c, float z, vec3 g) {\n"
           "\treturn z+dot(g.xy,c-p)-g.z*length(c-p);\n"
           "}\n"
           "float litAt(vec2 p, vec2 o, float z, vec3 g) {\n"
           "\tvec2 c=texelCentre(p+o);\n"
           "\treturn planeAt(p,c,z,g)<=texture2D(shadowMap,c).x ? 1.0 : 0.0;\n"
           "}\n";
}

std::string pcfDiscFragmentSource(int count) {
    std::string s = "/* Fragment program-- percentage-closer filtering over a turned disc of "
                    "taps */\n";
    s += kLitDeclarations;
    // Must follow the declarations, as its functions read shadowCoords.
    s += discSamplingSource(count);
    s += "uniform float discRadius;\n"
         "void main(void) {\n"
         "\tvec2 p=shadowCoords.xy;\n"
         "\tfloat z=clamp(shadowCoords.z,0.0,1.0);\n"
         "\tvec3 g=receiverSlope();\n"
         "\tvec2 turn=discTurn();\n"
         "\tfloat lit=0.0;\n"
         "\tfor (int i=0;i<taps;i++)\n"
         "\t\tlit+=litAt(p,turned(disc[i],turn)*discRadius,z,g);\n"
         "\tfloat shadow=lit/float(taps);\n";
    // main is still open here: the lighting text has to close it. shadow holds the lit share, 12
    // of 16 taps giving 0.75.
    return s + kLitLighting;
}

// The program must be in use, and count the one its source was made with.
void discUniforms(const oglProgramObject& program, int count, const shadowMapParameters& view) {
    const std::vector<discTap> taps = discTaps(count);
    const GLhandleARB h = program.handle;
    // Reads count pairs of floats from the first tap on, so discTap must stay two packed floats.
    glUniform2fvARB(glGetUniformLocationARB(h, "disc"), count, &taps[0].x);
    glUniform1fARB(glGetUniformLocationARB(h, "mapSize"), float(view.xres));
    // From texels to texture units; xres serves both axes, which takes a square map.
    glUniform1fARB(glGetUniformLocationARB(h, "discRadius"), kPcfDiscRadius / view.xres);
}
