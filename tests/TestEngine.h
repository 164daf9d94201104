#pragma once
// A fresh engine for one test: in-memory settings, the real content, a
// 720 × 1280 screen, fixed 1/60 s frames.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/SettingsStore.h"

class TestEngine {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    TestEngine() {
        orvo::Resources::SetRoot(std::string(ORVO_SOURCE_DIR) + "/content");
        orvo::Screen::SetSize(720, 1280);
        store_ = orvo::SettingsStore::OpenInMemory();
        orvo::PlayerPrefs::SetStore(store_.get());
        engine_ = std::make_unique<orvo::Engine>();
    }
    ~TestEngine() {
        engine_.reset();
        orvo::PlayerPrefs::SetStore(nullptr);
    }

    orvo::Engine& engine() { return *engine_; }
    orvo::Scene& scene() { return engine_->scene(); }
    orvo::SettingsStore& store() { return *store_; }
    void Frames(int n) { engine_->RunFrames(n, kFrame); }
    // Frames until at least `seconds` of game time have passed.
    void Seconds(double seconds) {
        int n = static_cast<int>(seconds / kFrame + 0.5);
        Frames(n);
    }

private:
    std::unique_ptr<orvo::SettingsStore> store_;
    std::unique_ptr<orvo::Engine> engine_;
};

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path_ = base / ("orvo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) + "-" + std::to_string(i));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempDir() { std::error_code ec; std::filesystem::remove_all(path_, ec); }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};
