// The shader sources as an independent compiler sees them: after frames that
// have built every GLSL program (every technique and debug view), the GL's
// own shader objects are enumerated, their sources read back, and each
// program's vertex and fragment source handed to glslangValidator (Debian's
// glslang-tools) as GLSL 1.10, compiled and linked together (a program whose
// fragment source names a later version, the moment blur's first pass that
// gathers four depths a read, as that version). Eight programs,
// sixteen shaders: the shared lighting program, the projected shadows' black,
// the shadow-map coordinate view, the shadow map's depth and lit passes, and
// the shadow lab's lit passes (PCF 3 x 3 and 5 x 5, the depth comparison).
#include "robust_support.h"

#include "shadows/lab.h"

#include <GL/glew.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using robust::setting;

// The techniques' own with the lab's PCF and depth-view passes (8), the
// single comparison with a normal offset and the disc PCF at two tap counts
// (3), the lab's four soft lit passes, and the three moment maps' two blur
// passes.
const int kPrograms = 8 + 3 + 4 + 2 * 3;
// Names searched for shader and program objects: the GL hands out the
// lowest free names, and the program makes a few dozen objects at most.
const GLuint kNamesSearched = 4096;
const int kCoordinates = 4; // detail 3 alone: "Show shadow-map coordinates"

struct shader {
    GLenum type;
    std::string source;
};

// glslangValidator on the PATH, or empty.
std::string findValidator() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / "glslangValidator";
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return candidate.string();
        start = end + 1;
    }
    return "";
}

// Runs the command; returns its exit status and puts what it printed in output.
int run(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), int(buffer.size()), pipe))
        output += buffer.data();
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh directory of its own for the source files, removed afterwards.
class scratchDirectory {
public:
    fs::path path;
    scratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "umbrarium-glsl-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~scratchDirectory() {
        std::error_code error;
        if (!path.empty())
            fs::remove_all(path, error);
    }
};

// Compiles and links the two sources as GLSL 1.10 with glslangValidator.
::testing::AssertionResult acceptedAsGLSL110(const std::string& validator, const fs::path& dir,
                                             const std::string& name, const std::string& vertex,
                                             const std::string& fragment) {
    const fs::path vert = dir / (name + ".vert"), frag = dir / (name + ".frag");
    std::ofstream(vert) << vertex;
    std::ofstream(frag) << fragment;
    std::string output;
    // "#version N" opening the fragment source: N, else 110.
    const std::string versionLine = "#version ";
    const std::string version = fragment.rfind(versionLine, 0) == 0
                                    ? fragment.substr(versionLine.size(), 3)
                                    : std::string("110");
    const int status = run("'" + validator + "' --glsl-version " + version + " -l '" +
                               vert.string() + "' '" + frag.string() + "'",
                           output);
    if (status == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "glslangValidator exits with " << status << " on " << name << ":\n"
           << output << "vertex source:\n"
           << vertex << "fragment source:\n"
           << fragment;
}

class ShaderSources : public robust::RobustTest {
protected:
    std::string validator;
    scratchDirectory scratch;

    void SetUp() override {
        robust::RobustTest::SetUp();
        validator = findValidator();
        ASSERT_FALSE(validator.empty())
            << "glslangValidator is not on the PATH: install glslang-tools (scripts/deps "
               "lists it, scripts/install-deps installs it)";
        ASSERT_FALSE(scratch.path.empty()) << "no scratch directory for the shader sources";
    }
};

TEST_F(ShaderSources, EveryProgramOfTheRunningProgramIsValidGLSL110) {
    // One frame of every technique builds its programs; the coordinate view
    // of the shadow maps builds the last one.
    for (int technique = 0; technique < robust::kTechniqueCount; technique++)
        ASSERT_TRUE(
            drawChecked(setting{technique, 0, kResolutionHigh, kModelSphere, kAnimationOff}, 1));
    ASSERT_TRUE(drawChecked(
        setting{kTechniqueMaps, kCoordinates, kResolutionHigh, kModelSphere, kAnimationOff}, 1));
    // The shadow lab's lit passes, one program each, and the moment maps' blurs.
    const setting maps{kTechniqueMaps, 0, kResolutionHigh, kModelSphere, kAnimationOff};
    for (int filter : {kFilterPcf3, kFilterPcf5, kFilterPcss, kFilterVsm, kFilterEsm, kFilterMsm}) {
        map_lab.filter = filter;
        // PCSS at light size 0 draws with PCF 3 x 3's program.
        map_lab.lightSize = filter == kFilterPcss ? kMaxLightSize : 0;
        ASSERT_TRUE(drawChecked(maps, 1));
    }
    map_lab = shadowMapLab();
    map_lab.normalOffset = kAdvisedNormalOffset;
    ASSERT_TRUE(drawChecked(maps, 1));
    map_lab.filter = kFilterPcfDisc;
    for (int taps : {kMinDiscTaps, kMaxDiscTaps}) {
        map_lab.discTaps = taps;
        ASSERT_TRUE(drawChecked(maps, 1));
    }
    map_lab = shadowMapLab();
    map_lab.showDepth = true;
    ASSERT_TRUE(drawChecked(maps, 1));
    map_lab = shadowMapLab();

    std::map<GLuint, shader> shaders;
    std::vector<GLuint> programs;
    for (GLuint name = 1; name <= kNamesSearched; name++) {
        if (glIsProgram(name))
            programs.push_back(name);
        if (!glIsShader(name))
            continue;
        GLint type = 0, length = 0;
        glGetShaderiv(name, GL_SHADER_TYPE, &type);
        glGetShaderiv(name, GL_SHADER_SOURCE_LENGTH, &length);
        std::string source(size_t(length > 0 ? length : 1), '\0');
        GLsizei written = 0;
        glGetShaderSource(name, GLsizei(source.size()), &written, source.data());
        source.resize(size_t(written));
        shaders[name] = shader{GLenum(type), source};
    }
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ASSERT_EQ(programs.size(), size_t(kPrograms));
    ASSERT_EQ(shaders.size(), size_t(2 * kPrograms));

    for (GLuint program : programs) {
        GLuint attached[4] = {0, 0, 0, 0};
        GLsizei count = 0;
        glGetAttachedShaders(program, 4, &count, attached);
        ASSERT_EQ(count, 2) << "program " << program;
        const shader* vertex = nullptr;
        const shader* fragment = nullptr;
        for (int i = 0; i < count; i++) {
            ASSERT_EQ(shaders.count(attached[i]), 1u) << "program " << program;
            const shader& s = shaders[attached[i]];
            (s.type == GL_VERTEX_SHADER ? vertex : fragment) = &s;
        }
        ASSERT_TRUE(vertex && fragment) << "program " << program << " lacks a stage";
        ASSERT_EQ(fragment->type, GLenum(GL_FRAGMENT_SHADER)) << "program " << program;
        EXPECT_TRUE(acceptedAsGLSL110(validator, scratch.path, "program" + std::to_string(program),
                                      vertex->source, fragment->source));
    }
}

// The validator as invoked above does reject what a GLSL 1.10 compiler must:
// a later version's call and stages that disagree on a varying.
TEST_F(ShaderSources, TheValidatorRejectsWhatGLSL110Lacks) {
    const std::string vertex = "varying vec4 colour;\nvoid main(void) { colour = gl_Color; "
                               "gl_Position = ftransform(); }\n";
    EXPECT_TRUE(
        acceptedAsGLSL110(validator, scratch.path, "valid", vertex,
                          "varying vec4 colour;\nvoid main(void) { gl_FragColor = colour; }\n"));
    EXPECT_FALSE(acceptedAsGLSL110(
        validator, scratch.path, "newer", vertex,
        "varying vec4 colour;\nuniform sampler2D t;\nvoid main(void) { gl_FragColor = "
        "texture(t, colour.xy); }\n"));
    EXPECT_FALSE(acceptedAsGLSL110(validator, scratch.path, "mismatched", vertex,
                                   "varying vec3 colour;\nvoid main(void) { gl_FragColor = "
                                   "vec4(colour, 1.0); }\n"));
}

} // namespace
