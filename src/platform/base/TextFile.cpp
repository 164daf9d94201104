/*
 * Loads a whole file into a string in chunks, up to a byte limit; on failure the text is left
 * empty and error says why.
 */
#include "platform/TextFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace orvo {

bool TextFile::Read(const std::string& path, size_t limit, const std::string& kind, std::string& text,
                    std::string& error) {
    text.clear();
    std::error_code ec;
    // Checked first because some systems let fopen open a folder. With ec a failed query does not
    // throw.
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder, not " + kind;
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = "cannot read " + kind;
        return false;
    }
    char buffer[64 * 1024];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n == 0) break;
        // Tested before appending: with a limit of 10, ten bytes pass and eleven fail.
        if (text.size() + n > limit) {
            text.clear();
            error = "larger than " + std::to_string(limit) + " bytes, the limit for " + kind;
            return false;
        }
        text.append(buffer, n);
    }
    // fread returns 0 at the end and on failure alike; ferror tells them apart.
    if (std::ferror(file.get())) {
        text.clear();
        error = "cannot read " + kind;
        return false;
    }
    return true;
}

}  // namespace orvo
