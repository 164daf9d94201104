/*
 * Keeps one GL texture per sprite id, loading the PNG on the first request and returning the
 * stored handle afterwards. A 1 × 1 white texture stands in for pictures that cannot be read.
 * Construction, loading and destruction all call GL, so a context must be current for each.
 */
#include "platform/TextureCache.h"

#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/Log.h"
#include "platform/PngFile.h"
#include "platform/Sprite.h"

namespace orvo {

TextureCache::TextureCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Without mipmaps the default minifying filter would leave this texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
    for (auto& [id, tex] : textures_)
        if (tex != white_) glDeleteTextures(1, &tex);
    glDeleteTextures(1, &white_);
}

unsigned TextureCache::Get(const Sprite& sprite) {
    if (auto it = textures_.find(sprite.id()); it != textures_.end()) return it->second;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    std::string error;
    if (!PngFile::Read(sprite.file(), pixels, w, h, error)) {
        Log::Error("Renderer: {}", error);
        // Storing the failure means the file is read and logged once, not on every draw.
        textures_[sprite.id()] = white_;
        return white_;
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_[sprite.id()] = tex;
    return tex;
}

}  // namespace orvo
