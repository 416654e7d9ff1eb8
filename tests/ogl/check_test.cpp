// Checkpoints and GLSL programs against the real driver, including the fatal
// paths: each death test runs in a fresh process with its own window.
#include "ogl/check.h"
#include "ogl/program.h"

#include "support/gl_window.h"

#include <GL/glew.h>
#include <csignal>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

const char* kGoodVertex = "void main(void) { gl_Position=ftransform(); }\n";
const char* kGoodFragment = "void main(void) { gl_FragColor=vec4(1.0,0.5,0.25,1.0); }\n";
// The fragment stage reads a varying the vertex stage never writes: compiles, will not link.
const char* kUnlinkedFragment =
    "varying vec4 neverWritten;\nvoid main(void) { gl_FragColor=neverWritten; }\n";
const char* kBrokenVertex = "void main(void) {\n  gl_Position = ftransform() +;\n}\n";

// Compiles source as a vertex shader on its own (fatal on failure).
void compileVertex(const std::string& source) {
    oglShaderObject s{GL_VERTEX_SHADER_ARB, glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB)};
    s.set(source.c_str());
}

class Checkpoints : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(Checkpoints, NoPendingErrorPrintsNothingAndChangesNothing) {
    glEnable(GL_BLEND);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    oglCheck("quiet");
    Check("quiet too");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glDisable(GL_BLEND);
}

TEST_F(Checkpoints, PendingErrorAbortsWithTheLabelOfTheNextCheckpoint) {
    EXPECT_DEATH(
        {
            glEnable(GL_TEXTURE_2D + 12345); // an invalid enumerant, several stages back
            glClear(GL_COLOR_BUFFER_BIT);
            oglCheck("my stage");
        },
        "^FATAL OpenGL Error in my stage: invalid enumerant\n$");
    EXPECT_EXIT(
        {
            glMatrixMode(GL_MODELVIEW + 99);
            Check("Entering display routine");
        },
        ::testing::KilledBySignal(SIGABRT),
        "^FATALITY: OpenGL Error in Entering display routine: invalid enumerant\n$");
}

TEST_F(Checkpoints, ExitFunctionsPrintTheirLineAndAbort) {
    EXPECT_EXIT(oglExit("a", "b"), ::testing::KilledBySignal(SIGABRT),
                "^FATAL OpenGL Error in a: b\n$");
    EXPECT_EXIT(Exit("c", "d"), ::testing::KilledBySignal(SIGABRT),
                "^FATALITY: OpenGL Error in c: d\n$");
}

using Programs = Checkpoints;

TEST_F(Programs, BuildsALinkedProgramThatDraws) {
    oglProgramObject* p = oglProgramFromStrings(kGoodVertex, kGoodFragment);
    ASSERT_NE(p, nullptr);
    GLint linked = 0;
    glGetObjectParameterivARB(p->handle, GL_OBJECT_LINK_STATUS_ARB, &linked);
    EXPECT_EQ(linked, 1);
    EXPECT_EQ(p->vertex->type, unsigned(GL_VERTEX_SHADER_ARB));
    EXPECT_EQ(p->fragment->type, unsigned(GL_FRAGMENT_SHADER_ARB));
    // Building does not make the program current.
    EXPECT_EQ(glGetHandleARB(GL_PROGRAM_OBJECT_ARB), 0u);

    glUseProgramObjectARB(p->handle);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glUseProgramObjectARB(0);
    EXPECT_TRUE(colorNear(readPixel(450, 375), RGBA{255, 128, 64, 255}, 1));
    delete p;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Programs, CompileWithWarningsPrintsNothing) {
    // An unused variable draws a warning from some compilers but never an error.
    const char* warned = "void main(void) { float unused; gl_Position=ftransform(); }\n";
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    delete oglProgramFromStrings(warned, kGoodFragment);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(Programs, VertexSyntaxErrorIsFatalBeforeTheFragmentCompiles) {
    // Standard output: the compile-error line with the whole vertex source.
    // Standard error: the fatal line with the driver's log. The fragment
    // source is invalid too; its error would show if it were ever compiled.
    EXPECT_EXIT({ oglProgramFromStrings(kBrokenVertex, "this is not GLSL at all"); },
                ::testing::KilledBySignal(SIGABRT),
                "^FATAL OpenGL Error in compilation of GLSL code:: .*error");
    std::string out;
    EXPECT_EXIT(
        {
            setvbuf(stdout, nullptr, _IONBF, 0);
            dup2(2, 1); // show standard output where the death test can read it
            oglProgramFromStrings(kBrokenVertex, "this is not GLSL at all");
        },
        ::testing::KilledBySignal(SIGABRT),
        "^Compile error on program: void main\\(void\\) \\{\n  gl_Position = ftransform\\(\\) "
        "\\+;\n\\}\n\nFATAL OpenGL Error in compilation of GLSL code:: ");
}

TEST_F(Programs, ADriverWithoutPartOfTheShaderExtensionsStopsAtTheFirstProgram) {
    // What GLEW leaves on a driver that lacks a piece: the entry point
    // unloaded, or an extension's flag clear (not listed, or one of its entry
    // points missing, e.g. glUniformMatrix4fvARB).
    const std::pair<const char*, void (*)()> lacks[] = {
        {"glCreateShaderObjectARB", [] { __glewCreateShaderObjectARB = nullptr; }},
        {"ARB_shader_objects", [] { __GLEW_ARB_shader_objects = GL_FALSE; }},
        {"ARB_vertex_shader", [] { __GLEW_ARB_vertex_shader = GL_FALSE; }},
        {"ARB_fragment_shader", [] { __GLEW_ARB_fragment_shader = GL_FALSE; }},
    };
    for (const auto& lack : lacks) {
        SCOPED_TRACE(lack.first);
        EXPECT_EXIT(
            {
                lack.second();
                oglProgramFromStrings(kGoodVertex, kGoodFragment);
            },
            // A requirement the driver does not meet: status 1, no abort.
            ::testing::ExitedWithCode(1),
            "^FATAL OpenGL Error in oglProgramObject: Sorry--your OpenGL driver does not support "
            "GLSL\\.  This could be because of either hardware \\(graphics card too old\\) or "
            "software \\(old or incomplete drivers\\)\\.\n$");
    }
}

TEST_F(Programs, LinkFailureIsFatalUnderTheLinkName) {
    EXPECT_EXIT(
        {
            fflush(stdout);
            dup2(2, 1);
            oglProgramFromStrings(kGoodVertex, kUnlinkedFragment);
        },
        ::testing::KilledBySignal(SIGABRT),
        "^Compile error on program: link\nFATAL OpenGL Error in compilation of GLSL code:: ");
}

TEST_F(Programs, LongDriverLogsAreCutTo999Characters) {
    // Hundreds of errors make a log far longer than the buffer.
    std::string source = "void main(void) {\n";
    for (int i = 0; i < 300; i++)
        source += "  undeclared" + std::to_string(i) + " = 1.0;\n";
    source += "}\n";
    EXPECT_EXIT(
        {
            fclose(stdout); // only standard error is of interest here
            compileVertex(source);
        },
        ::testing::KilledBySignal(SIGABRT),
        "^FATAL OpenGL Error in compilation of GLSL code:: [^\n]*(\n[^\n]*)*$");
    // The exact cut: capture the message in the child and exit with its length.
    EXPECT_EXIT(
        {
            int pipeFds[2];
            if (pipe(pipeFds) != 0)
                _exit(1);
            pid_t child = fork();
            if (child == 0) {
                dup2(pipeFds[1], 2);
                fclose(stdout);
                compileVertex(source);
                _exit(0);
            }
            close(pipeFds[1]);
            std::string err;
            char buf[4096];
            ssize_t n;
            while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0)
                err.append(buf, size_t(n));
            const std::string prefix = "FATAL OpenGL Error in compilation of GLSL code:: ";
            size_t logLength = err.size() - prefix.size() - 1; // minus the final newline
            _exit(err.compare(0, prefix.size(), prefix) == 0 && logLength == 999 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
