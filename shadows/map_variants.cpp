// The shadow lab's variants of the shadow map's passes (map_variants.h). The
// variant programs are separate from the plain ones of maps.cpp, so the
// technique draws with those whenever the lab is at its start values.
#include "shadows/map_variants.h"

#include "ogl/framebuffer.h"
#include "ogl/program.h"
#include "ogl/texture.h"
#include "shadows/disc_filters.h"
#include "shadows/lab.h"
#include "shadows/lit_sources.h"
#include "shadows/map_params.h"
#include "shadows/soft_filters.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstdio>

namespace {

// The PCF program for radius 0 (one comparison: the plain lit pass with
// the normal offset), 1 or 2, made on first use and kept.
oglProgramObject* pcfProgram(int radius) {
    static oglProgramObject* programs[3] = {nullptr, nullptr, nullptr};
    if (!programs[radius])
        programs[radius] =
            oglProgramFromStrings(kOffsetLitVertex, pcfFragmentSource(radius).c_str());
    return programs[radius];
}

// The filter whose program and sampling draw lab's: PCSS at light size 0 is
// PCF 3 x 3 in picture and in cost (its own program would carry the blocker
// search along unused).
int filterRun(const shadowMapLab& lab) {
    return lab.filter == kFilterPcss && lab.lightSize == 0 ? kFilterPcf3 : lab.filter;
}

// The program the filter itself asks for; null where the plain one serves.
oglProgramObject* filterProgram(const shadowMapLab& lab) {
    switch (filterRun(lab)) {
    case kFilterPcf3:
        return pcfProgram(1);
    case kFilterPcf5:
        return pcfProgram(2);
    case kFilterPcfDisc: {
        // One program per tap count the lab has asked for.
        static oglProgramObject* discs[kMaxDiscTaps + 1] = {};
        oglProgramObject*& disc = discs[lab.discTaps];
        if (!disc)
            disc = oglProgramFromStrings(kOffsetLitVertex,
                                         pcfDiscFragmentSource(lab.discTaps).c_str());
        return disc;
    }
    default:
        return softLitProgram(lab, kOffsetLitVertex);
    }
}

} // namespace

std::string pcfFragmentSource(int radius) {
    const std::string r = std::to_string(radius), n = std::to_string(2 * radius + 1);
    std::string s = "/* Fragment program-- percentage-closer filtering: the mean of " + n + " x " +
                    n + " shadow-map comparisons one texel apart */\n";
    s += kLitDeclarations;
    s += "uniform sampler2DShadow shadowMap;\nuniform float texel;\n";
    s += "void main(void) { \n\tfloat shadow=0.0;\n";
    s += "\tfor (int i=-" + r + ";i<=" + r + ";i++)\n";
    s += "\t\tfor (int j=-" + r + ";j<=" + r + ";j++)\n";
    s += "\t\t\tshadow+=shadow2D(shadowMap,vec3(shadowCoords)+vec3(float(i),float(j),0.0)*texel).x;"
         "\n";
    s += "\tshadow/=" + n + ".0*" + n + ".0;\n";
    return s + kLitLighting;
}

// A colour as a GLSL vec3 constructor.
static std::string glslColour(const qel::Vector4dT<float>& c) {
    char text[64];
    std::snprintf(text, sizeof text, "vec3(%.3f,%.3f,%.3f)", c.x, c.y, c.z);
    return text;
}

std::string depthViewFragmentSource() {
    return std::string(
               "/* Fragment program-- false colour of the shadow-map depth comparison */\n") +
           kLitDeclarations +
           "uniform sampler2D shadowMap;\n"
           "uniform float bias;\n"
           "uniform float selfBand;\n"
           "void main(void) { \n"
           "\t// the map's depth minus the surface's (the matrix subtracted the bias)\n"
           "\tfloat d=texture2D(shadowMap,shadowCoords.xy).x-(shadowCoords.z+bias);\n"
           "\tfloat lit=d>=-bias ? 1.0 : 0.0;\n"
           "\tvec3 N=normalize(normal);\n"
           "\tfloat dotNL=clamp(dot(N,lightDir),0.0,1.0);\n"
           "\tvec3 grey=vec3(0.1+0.8*lit*dotNL);\n"
           "\tif (lit<0.5 && d>=-selfBand && dotNL>0.0) grey=" +
           glslColour(kSelfShadowHue) +
           "; /* shadows itself */\n"
           "\telse if (lit>0.5 && d<-selfBand && dotNL>0.0) grey=" +
           glslColour(kBiasLitHue) +
           "; /* lit by the bias alone */\n"
           "\tgl_FragColor=vec4(grey,1.0);\n"
           "}\n";
}

oglProgramObject* labLitProgram(const shadowMapLab& lab) {
    if (lab.showDepth) {
        static oglProgramObject* const depthView =
            oglProgramFromStrings(kOffsetLitVertex, depthViewFragmentSource().c_str());
        return depthView;
    }
    oglProgramObject* const program = filterProgram(lab);
    // The plain program has no normal offset: one comparison with it does.
    if (!program && lab.normalOffset != kStartNormalOffset)
        return pcfProgram(0);
    return program;
}

void labLitUniforms(const shadowMapLab& lab, const oglProgramObject& program,
                    const shadowMapParameters& view) {
    glUniform1fARB(glGetUniformLocationARB(program.handle, "texel"), 1.0f / view.xres);
    glUniform1fARB(glGetUniformLocationARB(program.handle, "bias"), lab.bias);
    glUniform1fARB(glGetUniformLocationARB(program.handle, "selfBand"), kSelfDepthBand);
    glUniform1fARB(glGetUniformLocationARB(program.handle, "normalShift"), normalShift(lab, view));
    if (lab.filter == kFilterPcfDisc)
        discUniforms(program, lab.discTaps, view);
    softLitUniforms(lab, program, view);
}

float filterNormalOffset(int filter) {
    switch (filter) {
    case kFilterPcfDisc:
        return kPcfDiscOwnOffset;
    case kFilterPcss:
        return kPcssOwnOffset;
    case kFilterMsm:
        return kMomentOwnOffset;
    default:
        return 0;
    }
}

float normalShift(const shadowMapLab& lab, const shadowMapParameters& view) {
    // A texel's width across the map's square, and across the middle's
    // square at the same map size.
    const float texel = 2 * view.extent.x / float(view.xres),
                middleTexel = 2 * kShadowMapBox.x / float(view.xres);
    // The depth view shows the comparison as the lab's settings make it.
    const float own = lab.showDepth ? 0 : filterNormalOffset(filterDrawn(filterRun(lab)));
    const float ownShift = std::min(own * texel, std::max(own * middleTexel, kOwnOffsetLimit));
    return lab.normalOffset * texel + ownShift;
}

void labMapSampling(const shadowMapLab& lab) {
    if (momentMapInUse(lab)) {
        momentMapSampling(lab);
        return;
    }
    // PCF averages exact comparisons; the depth view and the disc filters read exact depths.
    const bool linear = filterDrawn(lab.filter) == kFilterLinear && !lab.showDepth;
    oglTextureType(linear ? oglTexture_linear : oglTexture_nearest, GL_TEXTURE_2D);
    // A border of depth 1, the ground's: nothing outside the map shadows anything.
    static const float kLitBorder[4] = {1, 1, 1, 1};
    const GLint wrap = lab.outside == kOutsideLit ? GL_CLAMP_TO_BORDER : GL_CLAMP_TO_EDGE;
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, kLitBorder);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const int run = filterRun(lab);
    const bool compared = !lab.showDepth && run != kFilterPcss && run != kFilterPcfDisc;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE,
                    compared ? GL_COMPARE_R_TO_TEXTURE : GL_NONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

void labSlopeBias(const shadowMapLab& lab) {
    if (lab.slopeBias == 0)
        return;
    // Each facet's depth pushed away from the light by its slope: steep
    // facets, whose depth changes most across a texel, get the most.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(lab.slopeBias, 0);
}

void lightBoxCorners(const shadowMapParameters& view, qel::Vector3dT<float> corners[8]) {
    const qel::Vector3dT<float>& E = view.extent;
    for (int k = 0; k < 8; k++) {
        // The ground square's corner, slid up along the light to the top for r = 0.
        qel::Vector3dT<float> p(view.centre.x + (k & 1 ? E.x : -E.x),
                                view.centre.y + (k & 2 ? E.y : -E.y), view.groundCorner.z);
        if (!(k & 4))
            p = p + view.lightOffset;
        corners[k] = p;
    }
}

void drawLightBox(const shadowMapParameters& view) {
    qel::Vector3dT<float> c[8];
    lightBoxCorners(view, c);
    glUseProgramObjectARB(0);
    glColor4fv(&kLightBoxColour.x);
    glBegin(GL_LINES);
    // Corners that differ in one coordinate share an edge.
    for (int k = 0; k < 8; k++)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(k & bit)) {
                glVertex3fv(&c[k].x);
                glVertex3fv(&c[k | bit].x);
            }
    glEnd();
}

std::string mapSizeRefusal(int size) {
    if (!oglFramebuffer::available())
        return "needs frame-buffer objects"; // the window's top-left square would have to hold it
    GLint texture = 0, renderbuffer = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    const GLint largest = std::min({texture, renderbuffer, viewport[0], viewport[1]});
    if (size > largest)
        return "this driver's largest is " + std::to_string(largest);
    return "";
}
