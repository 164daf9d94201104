#pragma once
// Reading a whole file of outside text (a script, a settings file, a
// content file) with a size limit, so that a wrong path such as /dev/zero
// or a runaway file fails at once instead of filling the memory. Anything
// but a folder is read (pipes and devices too), never more than the limit
// plus one byte.
#include <cstddef>
#include <string>

namespace orvo {

class TextFile {
public:
    // False with `error` saying why, without the path ("larger than 1048576
    // bytes, the limit for a settings file"); `kind` names what the file is.
    static bool Read(const std::string& path, size_t limit, const std::string& kind, std::string& text,
                     std::string& error);
};

}  // namespace orvo
