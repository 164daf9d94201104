#pragma once
// The address the remote-configuration stand-in fetches from. It is
// outside input (a command-line option or a setting), so only plain http and
// https addresses with a host are taken, and nothing that could carry a
// secret (user name, password, path, query) is ever part of what gets
// logged: origin() is the loggable form.
#include <optional>
#include <string>

namespace orvo {

class RemoteConfigEndpoint {
public:
    // nullopt for anything but "http[s]://[user[:password]@]host[:port][/path][?query]";
    // `whyNot` then says what is wrong without repeating the address.
    static std::optional<RemoteConfigEndpoint> Parse(const std::string& url, std::string* whyNot = nullptr);

    const std::string& scheme() const { return scheme_; }  // "http" or "https"
    const std::string& host() const { return host_; }      // IPv6 without brackets
    int port() const { return port_; }
    // Path and query, "/" at least; a fragment is dropped (it is never sent).
    const std::string& target() const { return target_; }
    bool hasCredentials() const { return hasCredentials_; }
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }

    // "scheme://host:port": safe for the log.
    std::string origin() const;

private:
    std::string scheme_;
    std::string host_;
    int port_ = 0;
    std::string target_ = "/";
    bool hasCredentials_ = false;
    std::string user_;
    std::string password_;
};

}  // namespace orvo
