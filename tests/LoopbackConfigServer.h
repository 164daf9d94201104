/*
 * Serves a settable JSON reply over real HTTP from a thread of its own. The test thread and the
 * server thread share the reply, the request count and the last Authorization text, all guarded by
 * one mutex. A request copies the reply out under that lock and answers from the copy, so a test
 * may change the reply at any moment. Construction returns once the server accepts requests or the
 * bind has failed, which listening() tells apart.
 */
#pragma once
// A remote-configuration endpoint for tests, on 127.0.0.1 only: every GET
// of /config gets the reply set last (by default 200 with "{}").
#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

class LoopbackConfigServer {
public:
    struct Reply {
        int status = 200;
        std::string body = "{}";
        std::map<std::string, std::string> headers;
    };

    LoopbackConfigServer() {
        server_.Get("/config", [this](const httplib::Request& req, httplib::Response& res) {
            const Reply reply = Take(req.get_header_value("Authorization"));
            res.status = reply.status;
            for (const auto& [name, value] : reply.headers) res.set_header(name, value);
            res.set_content(reply.body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() before the accept loop has begun would not end it.
        while (port_ > 0 && !server_.is_running()) std::this_thread::yield();
    }
    ~LoopbackConfigServer() {
        // The stop has to come first: the thread ends only when its accept loop does, so a join
        // before it would never return.
        server_.stop();
        thread_.join();
    }

    bool listening() const { return port_ > 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

    void Answer(Reply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = std::move(reply);
    }
    // 200 with a JSON object of these text values.
    void AnswerValues(const std::map<std::string, std::string>& values) {
        nlohmann::json body = nlohmann::json::object();
        for (const auto& [key, value] : values) body[key] = value;
        Answer({200, body.dump(), {}});
    }
    int requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    std::string lastAuthorization() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastAuthorization_;
    }

private:
    // Counting, recording and copying share one lock, so the count and the Authorization text are
    // up to date before the client gets its answer.
    Reply Take(std::string authorization) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++requests_;
        lastAuthorization_ = std::move(authorization);
        return reply_;
    }

    mutable std::mutex mutex_;
    Reply reply_;
    int requests_ = 0;
    std::string lastAuthorization_;
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};
