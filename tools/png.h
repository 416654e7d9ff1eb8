// PNG encoding of a captured window, through stb_image_write.
#pragma once

#include <vector>

// Encodes width x height RGB pixels whose rows run bottom first, as the GL
// reads them, into a PNG whose rows run top first, as image files do.
// Returns false if the encoder fails.
bool encodePng(const std::vector<unsigned char>& rgbBottomFirst, int width, int height,
               std::vector<unsigned char>* png);
