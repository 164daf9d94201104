#pragma once
// A fault in authored content: what() reads "<file>: <JSON path>: <detail>",
// for example "content/AudioData.json: /sounds/3/volume: expected a number,
// got a string". The path is a JSON pointer; for a fault of the whole
// document (or its root value) it is empty and left out of what().
#include <stdexcept>
#include <string>

namespace orvo {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string jsonPath, std::string detail);

    const std::string& file() const { return file_; }
    // JSON pointer of the faulty value; empty for the whole document.
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& detail() const { return detail_; }

private:
    std::string file_;
    std::string jsonPath_;
    std::string detail_;
};

}  // namespace orvo
