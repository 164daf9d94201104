/*
 * Builds an exception whose message joins file, JSON path and detail, and keeps the three parts
 * separately.
 */
#include "platform/ContentError.h"

#include <utility>

namespace orvo {
namespace {

std::string Compose(const std::string& file, const std::string& jsonPath, const std::string& detail) {
    if (jsonPath.empty()) return file + ": " + detail;
    return file + ": " + jsonPath + ": " + detail;
}

}  // namespace

// The base class is initialised first, so Compose reads the strings before they are moved into the
// members.
ContentError::ContentError(std::string file, std::string jsonPath, std::string detail)
    : std::runtime_error(Compose(file, jsonPath, detail)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      detail_(std::move(detail)) {}

}  // namespace orvo
