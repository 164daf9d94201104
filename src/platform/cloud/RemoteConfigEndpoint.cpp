/*
 * Splits an http or https address into scheme, credentials, host, port and request target, or
 * gives nullopt with a reason. Parse cuts from the left: scheme, then the authority up to the
 * path, then the credentials off the authority, and leaves host and port to two helpers. The
 * reasons are fixed texts that never quote the address. Percent escapes are kept as written.
 */
#include "platform/RemoteConfigEndpoint.h"

#include <algorithm>
#include <cctype>

namespace orvo {

namespace {

// Returns false so that a check can set the reason and leave in one statement; whyNot may be null.
bool Fail(std::string* whyNot, const char* reason) {
    if (whyNot) *whyNot = reason;
    return false;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsHostNameChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_'; }
// The dot admits an IPv4 tail, as in ::ffff:1.2.3.4.
bool IsIpv6Char(unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; }

// "host[:port]" or "[v6][:port]".
bool ParseHostPort(const std::string& text, std::string& host, std::string& portText, std::string* whyNot) {
    size_t afterHost = 0;
    // Brackets keep the address's own colons apart from the port's. In "[::1]:8080" the bracket
    // closes at index 4, the host is the 3 characters "::1", and the port text starts after the
    // colon at index 5.
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) return Fail(whyNot, "an IPv6 host lacks its closing bracket");
        host = text.substr(1, close - 1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](unsigned char c) { return IsIpv6Char(c); }))
            return Fail(whyNot, "the IPv6 host is not an address");
        afterHost = close + 1;
    } else {
        // Without a colon find gives npos, the largest size_t, so min makes the whole text the
        // host.
        afterHost = std::min(text.find(':'), text.size());
        host = text.substr(0, afterHost);
        if (!std::all_of(host.begin(), host.end(), [](unsigned char c) { return IsHostNameChar(c); }))
            return Fail(whyNot, "the host name holds characters a host name cannot have");
    }
    if (host.empty()) return Fail(whyNot, "the address has no host");
    // portText stays empty here, which ParsePort takes as the default port; "host:" ends up the
    // same way.
    if (afterHost == text.size()) return true;
    if (text[afterHost] != ':') return Fail(whyNot, "unexpected characters after the host");
    portText = text.substr(afterHost + 1);
    return true;
}

bool ParsePort(const std::string& text, int defaultPort, int& port, std::string* whyNot) {
    if (text.empty()) {
        port = defaultPort;
        return true;
    }
    // Digits alone and at most five of them keep stoi from throwing: the largest it can meet is
    // 99999. A value such as 70000 gets past this and is refused by the range below.
    if (text.size() > 5 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return Fail(whyNot, "the port is not a number from 1 to 65535");
    port = std::stoi(text);
    if (port < 1 || port > 65535) return Fail(whyNot, "the port is not a number from 1 to 65535");
    return true;
}

}  // namespace

std::optional<RemoteConfigEndpoint> RemoteConfigEndpoint::Parse(const std::string& url, std::string* whyNot) {
    if (url.empty()) {
        Fail(whyNot, "the address is empty");
        return std::nullopt;
    }
    // Checked before any splitting, so no later part, the target included, can hold a space or a
    // line break.
    if (!std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > ' ' && c < 0x7f; })) {
        Fail(whyNot, "the address holds spaces, control or non-ASCII characters");
        return std::nullopt;
    }
    RemoteConfigEndpoint e;
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        Fail(whyNot, "only http and https addresses are used");
        return std::nullopt;
    }
    e.scheme_ = Lower(url.substr(0, schemeEnd));
    if (e.scheme_ != "http" && e.scheme_ != "https") {
        Fail(whyNot, "only http and https addresses are used");
        return std::nullopt;
    }
    const size_t authorityStart = schemeEnd + 3;
    // The authority ends at the first of these three, so an '@' or ':' in the path or query is not
    // mistaken for credentials or a port.
    const size_t authorityEnd = std::min(url.find_first_of("/?#", authorityStart), url.size());
    std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);

    // Splits at the last '@' but the first ':', so a password may hold both: "user:p@s:s@host"
    // gives user "user", password "p@s:s" and host "host". Without a colon the whole text is the
    // user and the password stays empty.
    if (const size_t at = authority.rfind('@'); at != std::string::npos) {
        const std::string userInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
        const size_t colon = userInfo.find(':');
        e.hasCredentials_ = true;
        e.user_ = userInfo.substr(0, colon);
        if (colon != std::string::npos) e.password_ = userInfo.substr(colon + 1);
    }
    std::string portText;
    if (!ParseHostPort(authority, e.host_, portText, whyNot)) return std::nullopt;
    if (!ParsePort(portText, e.scheme_ == "https" ? 443 : 80, e.port_, whyNot)) return std::nullopt;

    std::string target = url.substr(authorityEnd);
    // The fragment is dropped, as it is not sent to a server. An address without a path still
    // needs one for the request: "" becomes "/" and "?a=1" becomes "/?a=1".
    target = target.substr(0, target.find('#'));
    if (target.empty() || target[0] != '/') target = "/" + target;
    e.target_ = target;
    return e;
}

std::string RemoteConfigEndpoint::origin() const {
    const bool v6 = host_.find(':') != std::string::npos;
    return scheme_ + "://" + (v6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
}

}  // namespace orvo
