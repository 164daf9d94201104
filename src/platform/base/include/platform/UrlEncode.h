#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orvo {

class UrlEncode {
public:
    // Percent-encodes everything but RFC 3986 unreserved characters, so the
    // text stays one query value whatever it holds ('&', '#', '=', spaces).
    static std::string QueryValue(std::string_view text);
    // The text with every %XX escape replaced by its byte; nullopt when a
    // '%' is not followed by two hex digits.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace orvo
