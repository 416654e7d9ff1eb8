// The one home of stb_image_write's implementation (png.h). Its functions
// are made static here: the system's libstb exports the same names.
#include "tools/png.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstddef>

namespace {

const int kChannels = 3;

// stb hands the encoded bytes over through this callback, in one piece or several, with context
// being the vector given to stbi_write_png_to_func. Each piece goes on the end, so the pieces must
// arrive in file order.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool encodePng(const std::vector<unsigned char>& rgbBottomFirst, int width, int height,
               std::vector<unsigned char>* png) {
    const std::size_t rowBytes = std::size_t(width) * kChannels;
    // A 2 x 2 picture must bring exactly 12 bytes. The copies below rely on this and do no bounds
    // check of their own.
    if (width <= 0 || height <= 0 || rgbBottomFirst.size() != rowBytes * std::size_t(height))
        return false;
    std::vector<unsigned char> topFirst(rgbBottomFirst.size());
    // With height 3, output rows 0, 1, 2 come from input rows 2, 1, 0.
    for (int row = 0; row < height; row++)
        std::copy_n(&rgbBottomFirst[rowBytes * std::size_t(height - 1 - row)], rowBytes,
                    &topFirst[rowBytes * std::size_t(row)]);
    // append only adds, so old contents would stay in front of the PNG's signature.
    png->clear();
    return stbi_write_png_to_func(append, png, width, height, kChannels, topFirst.data(),
                                  int(rowBytes)) != 0;
}
