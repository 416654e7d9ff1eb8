// The shadow map's soft filters (soft_filters.h): the PCSS and moment-map
// programs, the moment map's two float textures and their off-screen blur
// passes, and the driver checks behind the greyed entries.
#include "shadows/soft_filters.h"

#include "ogl/framebuffer.h"
#include "ogl/program.h"
#include "shadows/disc_filters.h"
#include "shadows/lab.h"
#include "shadows/lit_sources.h"
#include "shadows/map_params.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

constexpr double kPi = 3.14159265358979323846;

// One moment map: a float colour texture and the frame buffer that draws it.
struct momentTarget {
    int size = 0;
    GLint format = 0; // the texture's internal format
    GLuint texture = 0;
    GLuint frame = 0;
};
// The moment maps of one map size: the blur across writes the first, the
// blur up the second, which the lit pass reads. One pair is kept for each
// shadow map the technique keeps (map_params.h), so that two panes with maps of two
// sizes remake nothing from frame to frame; the pair used longest ago gives
// way to a new size.
struct momentPair {
    momentTarget across, up;
    long lastUse = 0;
};
momentPair pairs[kKeptShadowMaps];
long pairUses = 0;
// The texture of the last moment map drawn, for the lit pass after it; 0 before the first.
GLuint lastMoments = 0;

// The mean moments four depths d (0..1) give each moment filter, as GLSL,
// all four worked at once: VSM's (d, d^2), ESM's exp(c (d - 1)), which
// stays within 0..1, and the four powers of Moment (4).
std::string momentsFunction(int filter) {
    std::string s = "vec4 moments(vec4 d) {\n"
                    "\tconst vec4 mean=vec4(0.25);\n";
    if (filter == kFilterVsm)
        s += "\treturn vec4(dot(d,mean), dot(d*d,mean), 0.0, 1.0);\n";
    else if (filter == kFilterEsm)
        s += "\treturn vec4(dot(exp(" + std::to_string(kEsmExponent) +
             "*(d-1.0)),mean), 0.0, 0.0, 1.0);\n";
    else
        s += "\tvec4 d2=d*d;\n"
             "\treturn vec4(dot(d,mean), dot(d2,mean), dot(d2*d,mean), dot(d2*d2,mean));\n";
    return s + "}\n";
}

// Whether the blur's first pass reads each 2 x 2 block of depths in one
// read (GL_ARB_texture_gather) rather than four.
bool gathers() {
    static const bool gather = GLEW_ARB_texture_gather || GLEW_VERSION_4_0;
    return gather;
}

// The GLSL of tap(p), the mean moments of the block x block depth texels
// under the moment texel whose centre is p, a depth texel depthTexel wide:
// quad(p) reads the 2 x 2 whose shared corner is p, gathered or one by one.
std::string depthTapSource(int block, bool gathered) {
    if (block == 1)
        return "vec4 tap(vec2 p) { return moments(vec4(texture2D(source,p).x)); }\n";
    std::string s = gathered ? "vec4 quad(vec2 p) { return moments(textureGather(source,p)); }\n"
                             : "vec4 quad(vec2 p) {\n"
                               "\tvec2 h=0.5*depthTexel;\n"
                               "\treturn moments(vec4(texture2D(source,p-h).x,"
                               "texture2D(source,p+h).x,"
                               "texture2D(source,p+vec2(h.x,-h.y)).x,"
                               "texture2D(source,p+vec2(-h.x,h.y)).x));\n"
                               "}\n";
    if (block == 2)
        return s + "vec4 tap(vec2 p) { return quad(p); }\n";
    return s +
           "vec4 tap(vec2 p) {\n"
           "\tvec2 t=depthTexel;\n"
           "\treturn 0.25*(quad(p-t)+quad(p+t)+quad(p+vec2(t.x,-t.y))+quad(p+vec2(-t.x,t.y)));\n"
           "}\n";
}

// The moments of depth 1 (the ground's, nothing above it): the border of
// "Lit" outside the map.
void litBorderMoments(int filter, float out[4]) {
    const float vsm[4] = {1, 1, 0, 1}, esm[4] = {1, 0, 0, 1}, msm[4] = {1, 1, 1, 1};
    const float* m = filter == kFilterVsm ? vsm : filter == kFilterEsm ? esm : msm;
    std::copy(m, m + 4, out);
}

const char* const kBlurVertex = "varying vec2 uv;\n"
                                "void main(void) {\n"
                                "\tgl_Position=gl_Vertex;\n"
                                "\tuv=gl_MultiTexCoord0.xy;\n"
                                "}\n";

// The blur's fragment source: the mean of 2 radius + 1 taps a step apart,
// each the mean moments of the block x block depth texels under a moment
// texel (fromDepth: depthTapSource) or moments already. The radius is the
// program's own constant, so that the compiler lays the taps out without a
// loop. Moments already made are linear in the texels, so two neighbouring
// taps of the box are one linear read halfway between their centres,
// weighed twice: radius + 1 reads instead of 2 radius + 1.
std::string blurSource(int filter, bool fromDepth, int block, bool gathered, int radius) {
    gathered = gathered && fromDepth && block > 1;
    std::string s = gathered ? "#version 130\n#extension GL_ARB_texture_gather : require\n" : "";
    s += "/* Fragment program-- a box blur of the moment map along one axis */\n"
         "varying vec2 uv;\n"
         "uniform sampler2D source;\n"
         "uniform vec2 stepUV;\n"
         "uniform vec2 depthTexel;\n";
    s += momentsFunction(filter);
    s += fromDepth ? depthTapSource(block, gathered)
                   : "vec4 tap(vec2 p) { return texture2D(source,p); }\n";
    s += "void main(void) {\n"
         "\tvec4 sum=tap(uv);\n";
    // Each side's taps at 1 .. radius steps from the centre: one by one
    // from depth; in pairs (i, i + 1) read at i + 0.5 from moments, an odd
    // last one alone.
    for (int i = 1; i <= radius; i += fromDepth ? 1 : 2) {
        const bool pair = !fromDepth && i + 1 <= radius;
        const std::string at = pair ? std::to_string(i) + ".5" : std::to_string(i) + ".0";
        s += std::string("\tsum+=") + (pair ? "2.0*" : "") + "(tap(uv+" + at + "*stepUV)+tap(uv-" +
             at + "*stepUV));\n";
    }
    s += "\tgl_FragColor=sum/" + std::to_string(2 * radius + 1) +
         ".0;\n"
         "}\n";
    return s;
}

std::string pcssSource() {
    std::string s = "/* Fragment program-- PCSS: a blocker search, then a PCF as wide as the "
                    "penumbra the blockers' mean depth makes, both over a turned disc */\n";
    s += kLitDeclarations;
    s += discSamplingSource(kPcssTaps);
    s += "uniform float penumbraScale;\n"
         "uniform float minRadius;\n"
         "float pcss(vec2 p, float z) {\n"
         "\tvec3 g=receiverSlope();\n"
         "\tvec2 turn=discTurn();\n"
         "\t// blockers anywhere from the box's top to the point\n"
         "\tfloat search=max(0.5*penumbraScale*z,minRadius);\n"
         "\tfloat sum=0.0, n=0.0;\n"
         "\tfor (int i=0;i<taps;i++) {\n"
         "\t\tvec2 o=turned(disc[i],turn)*search;\n"
         "\t\tvec2 c=texelCentre(p+o);\n"
         "\t\tfloat d=texture2D(shadowMap,c).x;\n"
         "\t\tif (d<planeAt(p,c,z,g)) { sum+=d; n+=1.0; }\n"
         "\t}\n"
         "\t// no blocker anywhere the penumbra could reach: lit; blockers at\n"
         "\t// every tap of the search, wider than the filter: shadowed\n"
         "\tif (n==0.0) return 1.0;\n"
         "\tif (n==float(taps)) return 0.0;\n"
         "\tfloat width=max(0.5*penumbraScale*(z-sum/n),minRadius);\n"
         "\tfloat lit=0.0;\n"
         "\tfor (int i=0;i<taps;i++)\n"
         "\t\tlit+=litAt(p,turned(disc[i],turn)*width,z,g);\n"
         "\treturn lit/float(taps);\n"
         "}\n"
         "void main(void) {\n"
         "\tvec2 p=shadowCoords.xy;\n"
         "\tfloat z=clamp(shadowCoords.z,0.0,1.0);\n"
         "\tfloat shadow=pcss(p,z);\n";
    return s + kLitLighting;
}

// The moment filters' visibility from the blurred moments m at depth z.
std::string momentBoundFunction(int filter) {
    if (filter == kFilterVsm)
        return "uniform float bleedingReduction;\n"
               "uniform float minVariance;\n"
               "float visibility(vec4 m, float z) {\n"
               "\tif (z<=m.x) return 1.0;\n"
               "\tfloat variance=max(m.y-m.x*m.x,minVariance);\n"
               "\tfloat d=z-m.x;\n"
               "\tfloat p=variance/(variance+d*d);\n"
               "\treturn clamp((p-bleedingReduction)/(1.0-bleedingReduction),0.0,1.0);\n"
               "}\n";
    if (filter == kFilterEsm)
        return "uniform float exponent;\n"
               "float visibility(vec4 m, float z) {\n"
               "\treturn clamp(m.x*exp(exponent*(1.0-z)),0.0,1.0);\n"
               "}\n";
    // Hamburger's four-moment bound (Peters and Klein, "Moment Shadow
    // Mapping", 2015): the smallest shadow any depth distribution with these
    // moments can cast, from the Cholesky factors of the moments' Hankel matrix.
    return "uniform float momentBias;\n"
           "float visibility(vec4 m, float z) {\n"
           "\tvec4 b=mix(m,vec4(0.5),momentBias);\n"
           "\tfloat L32D22=-b.x*b.y+b.z;\n"
           "\tfloat D22=-b.x*b.x+b.y;\n"
           "\tfloat squaredVariance=-b.y*b.y+b.w;\n"
           "\tfloat D33D22=dot(vec2(squaredVariance,-L32D22),vec2(D22,L32D22));\n"
           "\tfloat invD22=1.0/D22;\n"
           "\tfloat L32=L32D22*invD22;\n"
           "\tvec3 c=vec3(1.0,z,z*z);\n"
           "\tc.y-=b.x;\n"
           "\tc.z-=b.y+L32*c.y;\n"
           "\tc.y*=invD22;\n"
           "\tc.z*=D22/D33D22;\n"
           "\tc.y-=L32*c.z;\n"
           "\tc.x-=dot(c.yz,b.xy);\n"
           "\tfloat p=c.y/c.z;\n"
           "\tfloat q=c.x/c.z;\n"
           "\tfloat r=sqrt(max(p*p*0.25-q,0.0));\n"
           "\tfloat z1=-p*0.5-r;\n"
           "\tfloat z2=-p*0.5+r;\n"
           "\tvec4 s=z2<z ? vec4(z1,z,1.0,1.0) : (z1<z ? vec4(z,z1,0.0,1.0) : vec4(0.0));\n"
           "\tfloat quotient=(s.x*z2-b.x*(s.x+z2)+b.y)/((z2-s.y)*(z-z1));\n"
           "\treturn 1.0-clamp(s.z+s.w*quotient,0.0,1.0);\n"
           "}\n";
}

std::string momentLitSource(int filter) {
    std::string s = "/* Fragment program-- the visibility bound from a blurred moment map */\n";
    s += kLitDeclarations;
    s += "uniform sampler2D shadowMap;\n";
    s += momentBoundFunction(filter);
    s += "void main(void) {\n"
         "\tfloat shadow=visibility(texture2D(shadowMap,shadowCoords.xy),"
         "clamp(shadowCoords.z,0.0,1.0));\n";
    return s + kLitLighting;
}

// The narrowest float format that holds filter's moments: the blur's
// passes and the lit pass move a half (VSM) or a quarter (ESM) of the bytes
// of four channels, and the moments are the same floats.
GLint momentFormat(int filter) {
    return filter == kFilterVsm ? GL_RG32F : filter == kFilterEsm ? GL_R32F : GL_RGBA32F;
}

// Makes t a float target of size texels square in format, read linearly:
// the blur up reads the blur across halfway between texel centres, and the
// lit pass reads the blur up anywhere.
void remake(momentTarget& t, int size, GLint format) {
    if (t.texture) {
        glDeleteFramebuffers(1, &t.frame);
        glDeleteTextures(1, &t.texture);
    }
    t.size = size;
    t.format = format;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format, size, size, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    GLint frame = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);
    glGenFramebuffers(1, &t.frame);
    glBindFramebuffer(GL_FRAMEBUFFER, t.frame);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(frame));
}

// The pair of size texels square in format: the one kept so, else the one
// used longest ago, remade.
momentPair& pairOf(int size, GLint format) {
    momentPair* pair = &pairs[0];
    for (momentPair& p : pairs) {
        if (p.up.size == size && p.up.format == format) {
            pair = &p;
            break;
        }
        if (p.lastUse < pair->lastUse)
            pair = &p;
    }
    if (pair->up.size != size || pair->up.format != format) {
        remake(pair->across, size, format);
        remake(pair->up, size, format);
    }
    pair->lastUse = ++pairUses;
    return *pair;
}

// One blur pass of the source texture, sourceSize texels square, into
// target along (dx, dy) of target's texels.
void blurPass(const oglProgramObject& program, GLuint source, int sourceSize,
              const momentTarget& target, int dx, int dy) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.frame);
    glViewport(0, 0, target.size, target.size);
    glUseProgramObjectARB(program.handle);
    glUniform1iARB(glGetUniformLocationARB(program.handle, "source"), 0);
    glUniform2fARB(glGetUniformLocationARB(program.handle, "stepUV"), float(dx) / target.size,
                   float(dy) / target.size);
    const float texel = 1.0f / float(sourceSize);
    glUniform2fARB(glGetUniformLocationARB(program.handle, "depthTexel"), texel, texel);
    glBindTexture(GL_TEXTURE_2D, source);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
}

// The two blur programs of a moment filter, a shrink and a radius, made on
// first use and kept.
struct blurPrograms {
    oglProgramObject* fromDepth = nullptr;
    oglProgramObject* fromMoments = nullptr;
};
blurPrograms& blurProgramsOf(int filter, int shrink, int radius) {
    // Held for the process's life, like every other program here: a map
    // destroyed at exit would leave its programs pointed at by nothing while
    // the GL context that owns them still lives.
    static auto* const programs = new std::map<std::tuple<int, int, int>, blurPrograms>;
    blurPrograms& p = (*programs)[{filter, shrink, radius}];
    if (!p.fromDepth) {
        p.fromDepth = oglProgramFromStrings(
            kBlurVertex, blurSource(filter, true, shrink, gathers(), radius).c_str());
        p.fromMoments = oglProgramFromStrings(
            kBlurVertex, blurSource(filter, false, shrink, gathers(), radius).c_str());
    }
    return p;
}

// Whether a float colour texture renders off screen here, tried once. The
// lit pass samples the moment map with GL_LINEAR (set in remake): from GL 3.0 on,
// desktop GL requires RGBA32F, RG32F and R32F among its renderable texture
// formats and filters every float format linearly, so the version check covers the
// filtering too and only the drawing is tried. A driver below 3.0 (one
// without GL_ARB_texture_float reports 2.1) is refused before any float
// texture is made.
std::string floatTargetRefusal() {
    static const std::string refusal = [] {
        if (!oglFramebuffer::available() || !GLEW_VERSION_3_0)
            return std::string("needs float colour textures drawn off screen (GL 3.0)");
        GLint bound = 0, frame = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);
        GLuint texture = 0, fb = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 4, 4, 0, GL_RGBA, GL_FLOAT, nullptr);
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(frame));
        glDeleteFramebuffers(1, &fb);
        glBindTexture(GL_TEXTURE_2D, GLuint(bound));
        glDeleteTextures(1, &texture);
        return complete ? std::string()
                        : std::string("this driver cannot draw into float colour textures");
    }();
    return refusal;
}

} // namespace

bool isMomentFilter(int filter) {
    return filter == kFilterVsm || filter == kFilterEsm || filter == kFilterMsm;
}

std::string filterRefusal(int filter) {
    return isMomentFilter(filter) ? floatTargetRefusal() : std::string();
}

std::string filterUnavailable(int filter) {
    const std::string refusal = filterRefusal(filter);
    return refusal.empty() ? refusal
                           : std::string("the filter \"") + map_filter_names[filter] +
                                 "\" is not available here, " + refusal;
}

int filterDrawn(int filter) {
    return filterRefusal(filter).empty() ? filter : kFilterLinear;
}

bool momentMapInUse(const shadowMapLab& lab) {
    return !lab.showDepth && isMomentFilter(lab.filter) && filterRefusal(lab.filter).empty();
}

float penumbraPerDepth(float lightSizeDegrees, const shadowMapParameters& view) {
    const double alongLight = qel::length(view.lightOffset); // one unit of the map's depth
    const double spread = 2 * std::tan(lightSizeDegrees * kPi / 360);
    return float(alongLight * spread / (2 * view.extent.x));
}

int momentBlurRadius(float lightSizeDegrees, const shadowMapParameters& view) {
    const double texels =
        penumbraPerDepth(lightSizeDegrees, view) * kMomentBlurDepth * view.xres * 0.5;
    return std::min(kMaxMomentBlur, kMinMomentBlur + int(std::lround(texels)));
}

int momentShrink(float lightSizeDegrees, const shadowMapParameters& view) {
    if (view.xres < kMomentShrinkFrom)
        return 1;
    return momentBlurRadius(lightSizeDegrees, view) >= kWideMomentBlur ? 4 : 2;
}

int momentMapSize(float lightSizeDegrees, const shadowMapParameters& view) {
    return view.xres / momentShrink(lightSizeDegrees, view);
}

int shrunkBlurRadius(float lightSizeDegrees, const shadowMapParameters& view) {
    // A box of 2 r + 1 texels of the moment map covers as many of the map's
    // as the box of 2 R + 1 would, to the nearest moment texel.
    const double box =
        (2 * momentBlurRadius(lightSizeDegrees, view) + 1.0) / momentShrink(lightSizeDegrees, view);
    return int(std::lround((box - 1) / 2));
}

oglProgramObject* softLitProgram(const shadowMapLab& lab, const char* litVertex) {
    static oglProgramObject* programs[kFilterMsm + 1] = {};
    if (lab.filter != kFilterPcss && !momentMapInUse(lab))
        return nullptr;
    oglProgramObject*& p = programs[lab.filter];
    if (!p)
        p = oglProgramFromStrings(litVertex, lab.filter == kFilterPcss
                                                 ? pcssSource().c_str()
                                                 : momentLitSource(lab.filter).c_str());
    return p;
}

void softLitUniforms(const shadowMapLab& lab, const oglProgramObject& program,
                     const shadowMapParameters& view) {
    const GLhandleARB h = program.handle;
    glUniform1fARB(glGetUniformLocationARB(h, "penumbraScale"),
                   penumbraPerDepth(lab.lightSize, view));
    glUniform1fARB(glGetUniformLocationARB(h, "bleedingReduction"), lab.bleedingReduction);
    glUniform1fARB(glGetUniformLocationARB(h, "minVariance"), kVsmMinVariance);
    glUniform1fARB(glGetUniformLocationARB(h, "exponent"), kEsmExponent);
    glUniform1fARB(glGetUniformLocationARB(h, "momentBias"), kMomentBias);
    if (lab.filter == kFilterPcss) {
        discUniforms(program, kPcssTaps, view);
        glUniform1fARB(glGetUniformLocationARB(h, "minRadius"), kPcssMinRadius / view.xres);
    }
}

void makeMomentMap(const shadowMapLab& lab, unsigned int depthTexture,
                   const shadowMapParameters& view) {
    if (!momentMapInUse(lab))
        return;
    momentPair& pair = pairOf(momentMapSize(lab.lightSize, view), momentFormat(lab.filter));
    const momentTarget& across = pair.across;
    const momentTarget& up = pair.up;
    const int radius = shrunkBlurRadius(lab.lightSize, view);
    const blurPrograms& programs =
        blurProgramsOf(lab.filter, momentShrink(lab.lightSize, view), radius);
    // A box of one texel up would copy the moments across as they are: the
    // lit pass reads those instead.
    const bool blursUp = radius > 0;
    lastMoments = blursUp ? up.texture : across.texture;

    const oglFramebufferBindings saved = oglFramebuffer::current();
    GLhandleARB program = glGetHandleARB(GL_PROGRAM_OBJECT_ARB);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    // The blur's quad is in clip coordinates already (kBlurVertex): no matrices.
    // The depths read as they are, one texel at a time.
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    blurPass(*programs.fromDepth, depthTexture, view.xres, across, 1, 0);
    if (blursUp)
        blurPass(*programs.fromMoments, across.texture, across.size, up, 0, 1);
    glPopAttrib();
    glUseProgramObjectARB(program);
    oglFramebuffer::bind(saved);
}

unsigned int litMapTexture(const shadowMapLab& lab, unsigned int depthTexture) {
    if (!momentMapInUse(lab) || !lastMoments)
        return depthTexture;
    return lastMoments;
}

void momentMapSampling(const shadowMapLab& lab) {
    float border[4];
    litBorderMoments(lab.filter, border);
    const GLint wrap = lab.outside == kOutsideLit ? GL_CLAMP_TO_BORDER : GL_CLAMP_TO_EDGE;
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}
