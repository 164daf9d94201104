#pragma once
// Writes RGBA pictures as PNG files (stb_image_write).
#include <cstdint>
#include <string>
#include <vector>

namespace orvo {

class PngFile {
public:
    // `rgba` holds width × height pixels, top row first. Alpha is written
    // as given. False with `error` set when the file cannot be written.
    static bool Write(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height,
                      std::string& error);
    // Reads a PNG (or any picture stb_image knows) as RGBA, top row first.
    static bool Read(const std::string& file, std::vector<uint8_t>& rgba, int& width, int& height, std::string& error);
};

}  // namespace orvo
