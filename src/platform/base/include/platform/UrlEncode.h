#pragma once
#include <string>
#include <string_view>

namespace orvo {

class UrlEncode {
public:
    // Percent-encodes everything but RFC 3986 unreserved characters, so the
    // text stays one query value whatever it holds ('&', '#', '=', spaces).
    static std::string QueryValue(std::string_view text);
};

}  // namespace orvo
