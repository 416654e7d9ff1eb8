// The texel-to-pixel ratio (texel_ratio.h). A pass of its own draws the
// scene off screen with every slice's texel coordinates interpolated side by
// side, so that each has its own derivatives across the pixel's neighbours
// whatever slice they pick, and writes each pixel's ratio in two bytes.
#include "measures/texel_ratio.h"

#include "ogl/framebuffer.h"
#include "ogl/program.h"
#include "scene/world.h"
#include "shadows/maps.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The share of the facing pixels the percentile leaves above it.
constexpr double kPercentile = 0.95;
// "At most" leaves out this share of the pixels, the largest: a few single
// pixels on the bodies' rims whose derivatives come out degenerate (a
// handful in a view, far apart) would otherwise stand for the whole pane.
constexpr double kStrayShare = 1e-4;
// The pixels counted face the light at least this much (the cosine of the
// angle between the normal and the light): where the light grazes a surface
// its texels stretch without end along it, however fine the map, and the
// surface's own shading has dimmed it to a quarter of its light there.
constexpr float kFacingEnough = 0.25f;

std::string ratioFragmentSource() {
    const std::string n = std::to_string(kMaxCascades);
    return "/* Fragment program-- screen pixels per shadow-map texel */\n"
           "varying vec4 coords[" +
           n +
           "];\nvarying float viewDepth;\nvarying vec3 normal;\n"
           "uniform float farDepth[" +
           n +
           "];\nuniform float texels;\nuniform vec3 lightDir;\n"
           "uniform int slices;\nuniform float largest;\n"
           "void main(void) {\n"
           "\tvec2 s=vec2(0.0),t=vec2(0.0);\n"
           "\tbool found=false, inside=false;\n"
           "\tfor (int i=0;i<" +
           n +
           ";i++) {\n"
           "\t\tvec2 dx=dFdx(coords[i].xy)*texels, dy=dFdy(coords[i].xy)*texels;\n"
           "\t\tif (!found && i<slices && (viewDepth<farDepth[i] || i==slices-1)) {\n"
           "\t\t\ts=vec2(dx.x,dy.x); t=vec2(dx.y,dy.y); found=true;\n"
           "\t\t\tinside=all(greaterThanEqual(coords[i].xy,vec2(0.0))) && "
           "all(lessThanEqual(coords[i].xy,vec2(1.0)));\n"
           "\t\t}\n"
           "\t}\n"
           "\t// texels a pixel, least over the directions: the texel's longest side on the "
           "screen\n"
           "\tfloat p=dot(s,s)+dot(t,t), det=s.x*t.y-s.y*t.x;\n"
           "\tfloat least=sqrt(max(0.0,(p-sqrt(max(0.0,p*p-4.0*det*det)))*0.5));\n"
           "\t// outside the map one edge texel stretches over all the rest\n"
           "\tfloat ratio=least>0.0 && inside ? min(1.0/least,largest) : largest;\n"
           "\tfloat facing=dot(normalize(normal),lightDir)>=" +
           std::to_string(kFacingEnough) +
           " ? 1.0 : 0.0;\n"
           "\tgl_FragColor=vec4(floor(ratio)/255.0,fract(ratio),facing,1.0);\n"
           "}\n";
}

std::string ratioVertexSource() {
    const std::string n = std::to_string(kMaxCascades);
    return "/* Vertex program */\nuniform mat4 texFmWorld[" + n + "];\nvarying vec4 coords[" + n +
           "];\nvarying float viewDepth;\nvarying vec3 normal;\n"
           "void main(void) {\n\tvec4 world=gl_ModelViewMatrix*gl_Vertex;\n"
           "\tgl_Position=gl_ProjectionMatrix*world;\n\tviewDepth=gl_Position.w;\n"
           "\tfor (int i=0;i<" +
           n +
           ";i++) coords[i]=texFmWorld[i]*world;\n"
           "\tnormal=gl_NormalMatrix*gl_Normal;\n}\n";
}

} // namespace

texelRatio texelRatioOf(const std::vector<std::uint8_t>& rgb) {
    std::vector<double> ratios;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (rgb[i + 2] > 127)
            ratios.push_back(rgb[i] + rgb[i + 1] / 255.0);
    texelRatio r;
    r.pixels = long(ratios.size());
    if (ratios.empty())
        return r;
    auto rank = [&ratios](double share) {
        const size_t at = std::min(ratios.size() - 1, size_t(share * double(ratios.size())));
        std::nth_element(ratios.begin(), ratios.begin() + long(at), ratios.end());
        return ratios[at];
    };
    r.percentile = rank(kPercentile);
    r.largest = rank(1 - kStrayShare);
    return r;
}

std::string texelRatioLine(const std::string& pane, const texelRatio& ratio) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "%s: a texel spans at most %.1f pixels, %.1f at the 95th percentile",
                  pane.c_str(), ratio.largest, ratio.percentile);
    return line;
}

texelRatio measureTexelRatio(const drawWorld& world, const std::vector<drawnSlice>& slices) {
    if (slices.empty() || !oglFramebuffer::available())
        return {};
    static oglProgramObject* const program =
        oglProgramFromStrings(ratioVertexSource().c_str(), ratioFragmentSource().c_str());
    static std::unique_ptr<oglFramebuffer> buffer;
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    const int w = v[2], h = v[3];
    if (w <= 0 || h <= 0)
        return {};
    if (!buffer || buffer->width != w || buffer->height != h)
        buffer = std::make_unique<oglFramebuffer>(w, h);
    const oglFramebufferBindings bindings = oglFramebuffer::current();
    GLint used = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &used);
    buffer->bind();
    glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_ENABLE_BIT);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgramObjectARB(program->handle);
    float matrices[16 * kMaxCascades] = {}, ends[kMaxCascades] = {};
    const int count = std::min(int(slices.size()), kMaxCascades);
    for (int i = 0; i < count; i++) {
        std::copy(slices[size_t(i)].view.texFmWorld.data(),
                  slices[size_t(i)].view.texFmWorld.data() + 16, matrices + 16 * i);
        ends[i] = float(std::min(slices[size_t(i)].farDepth, 1e30));
    }
    const GLhandleARB p = program->handle;
    glUniformMatrix4fvARB(glGetUniformLocationARB(p, "texFmWorld"), kMaxCascades, GL_FALSE,
                          matrices);
    glUniform1fvARB(glGetUniformLocationARB(p, "farDepth"), kMaxCascades, ends);
    glUniform1iARB(glGetUniformLocationARB(p, "slices"), count);
    glUniform1fARB(glGetUniformLocationARB(p, "largest"), float(kLargestTexelRatio));
    glUniform1fARB(glGetUniformLocationARB(p, "texels"), float(slices.front().view.xres));
    glUniform3fvARB(glGetUniformLocationARB(p, "lightDir"), 1, &world.lightDir.x);
    world.drawScene();
    std::vector<std::uint8_t> rgb(size_t(w) * size_t(h) * 3);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPopClientAttrib();
    glPopAttrib();
    glUseProgramObjectARB(GLhandleARB(used));
    oglFramebuffer::bind(bindings);
    return texelRatioOf(rgb);
}
