/*
 * Writes and reads whole pictures as tightly packed RGBA bytes through stb, reporting failure by a
 * false return and a text in error.
 */
#include "platform/PngFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace orvo {

bool PngFile::Write(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height, std::string& error) {
    // Four bytes per pixel: 2 by 3 needs 24. Widening to size_t first keeps the product from
    // overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "no picture to write";
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

bool PngFile::Read(const std::string& file, std::vector<uint8_t>& rgba, int& width, int& height, std::string& error) {
    int n = 0;
    // The final 4 forces RGBA, whatever channel count the file reports in n.
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &n, 4);
    if (!pixels) {
        error = "cannot read " + file + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason");
        return false;
    }
    rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace orvo
