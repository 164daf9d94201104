#pragma once
// What every fuzz target sets up once: a silent log (the parsers report bad
// input by design; printing it would drown the fuzzer's own output) and the
// repository's content as the resource root, so includes and clip paths in
// an input resolve against real files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"

class FuzzSetup {
public:
    static void Quiet() {
        orvo::LogOptions options;
        options.console = false;
        options.level = orvo::LogLevel::Off;
        orvo::Log::Configure(options);
    }

    static void UseContent() { orvo::Resources::SetRoot(std::string(ORVO_SOURCE_DIR) + "/content"); }

    static std::string Text(const uint8_t* data, size_t size) {
        return std::string(reinterpret_cast<const char*>(data), size);
    }

    // A folder of this process's own for parsers that read a file; removed
    // when the fuzzer exits.
    static const std::filesystem::path& ScratchDir() {
        static const std::filesystem::path dir = [] {
            std::string pattern = (std::filesystem::temp_directory_path() / "orvo-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            return std::filesystem::path(pattern);
        }();
        // Registered once the path exists, so it runs before the path's destructor.
        static const bool removedAtExit = std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        }) == 0;
        (void)removedAtExit;
        return dir;
    }

    static void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out.flush()) std::abort();
    }
};
