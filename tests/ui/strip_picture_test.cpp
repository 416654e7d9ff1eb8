// The strip's cached part on its own: an ImGui window of the test's own,
// drawn with the OpenGL2 renderer into the bare GL window, whose part before
// the mark reaches outside its rectangle, over a background above the
// rectangle that changes every frame. Put back, each frame must equal the
// same frame painted without the cache; a part with a callback clipped
// outside the rectangle is never put back.
#include "ui/strip_picture.h"

#include "support/gl_window.h"

#include <GL/glew.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl2.h>

#include <vector>

namespace {

const int kWidth = 900, kHeight = 750;
// The window's rectangle, ImGui pixels from the top left.
const ImVec2 kWindowAt(0, 600), kWindowSize(900, 150);
// A translucent band across the window's top edge, half above it.
const ImVec2 kBandLo(100, 580), kBandHi(300, 620);

void noCallback(const ImDrawList*, const ImDrawCmd*) {}

struct frameInput {
    float aboveGrey;      // the background above the window, different each frame
    bool cacheOn;         // the part is cached
    bool outsideCallback; // the part holds a callback clipped beyond the window
};

class StripCache : public GLTest {
protected:
    ImGuiContext* context = nullptr;
    stripPicture cache;

    void SetUp() override {
        GLTest::SetUp();
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(kWidth, kHeight);
        io.Fonts->AddFontDefault();
        io.Fonts->Build();
        ImGui::StyleColorsLight();
        ASSERT_TRUE(ImGui_ImplOpenGL2_Init());
    }
    void TearDown() override {
        ImGui_ImplOpenGL2_Shutdown();
        ImGui::DestroyContext(context);
    }

    // Draws one frame and returns the whole window's pixels.
    std::vector<unsigned char> frame(const frameInput& in, int number) {
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // What lies above the window changes; under it, the clear stays.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, kHeight - int(kWindowAt.y), kWidth, int(kWindowAt.y));
        glClearColor(in.aboveGrey, in.aboveGrey, in.aboveGrey, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);

        ImGui_ImplOpenGL2_NewFrame();
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(kWindowAt);
        ImGui::SetNextWindowSize(kWindowSize);
        ImGui::Begin("##part", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        ImGui::TextUnformatted("The same every frame");
        ImDrawList* list = ImGui::GetWindowDrawList();
        list->PushClipRect(ImVec2(0, 0), ImVec2(kWidth, kHeight));
        list->AddRectFilled(kBandLo, kBandHi, IM_COL32(200, 30, 30, 128));
        if (in.outsideCallback)
            list->AddCallback(noCallback, nullptr);
        list->PopClipRect();
        cache.enabled = in.cacheOn;
        cache.mark(list, kWindowAt,
                   ImVec2(kWindowAt.x + kWindowSize.x, kWindowAt.y + kWindowSize.y));
        ImGui::Text("Frame %d", number);
        ImGui::End();
        ImGui::Render();
        cache.substitute(*ImGui::GetDrawData());
        ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return readArea(0, 0, kWidth, kHeight);
    }
};

} // namespace

TEST_F(StripCache, PutBackFramesEqualPaintedOnesWhereThePartReachesOutside) {
    const float greys[] = {0.1f, 0.9f, 0.5f, 0.7f};
    int number = 0;
    for (float grey : greys) {
        SCOPED_TRACE(::testing::Message() << "frame " << number + 1);
        const std::vector<unsigned char> cached = frame({grey, true, false}, number);
        const bool putBack = cache.putBackLast;
        EXPECT_EQ(putBack, number > 0) << "painted first, then put back";
        // The same frame painted: the next cached one paints anew.
        EXPECT_TRUE(cached == frame({grey, false, false}, number));
        // Painted again with the cache, so that the next frame can put back.
        frame({grey, true, false}, number);
        number++;
    }
    // The band above the window was blended over each frame's background.
    const RGBA above = readPixel(int(kBandLo.x) + 5, kHeight - int(kBandLo.y) - 5);
    EXPECT_GT(above.r, above.g + 40);
}

TEST_F(StripCache, ACallbackClippedOutsideTheRectangleStopsTheCache) {
    std::vector<unsigned char> cached;
    for (int number = 0; number < 3; number++) {
        SCOPED_TRACE(::testing::Message() << "frame " << number + 1);
        cached = frame({0.5f, true, true}, number);
        EXPECT_FALSE(cache.putBackLast);
    }
    EXPECT_TRUE(cached == frame({0.5f, false, true}, 2));
}
