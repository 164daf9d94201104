/*
 * Turns a sound file into an immutable clip of interleaved 16-bit samples and shares one clip per
 * file. Load resolves the resource path to a file, looks in the cache and decodes only on a miss.
 * Decoded sounds and sounds made in code both end in the constructor, which draws the id from one
 * counter.
 */
#include "platform/AudioClip.h"

#include <atomic>
#include <cassert>
#include <map>

#include <sndfile.h>

#include "platform/ContentError.h"
#include "platform/Resources.h"

namespace orvo {

namespace {
// Atomic, so clips built on different threads still get different ids.
std::atomic<uint64_t> g_nextId{1};

// Main thread only, like Resources.
std::map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
    return cache;
}

std::shared_ptr<const AudioClip> Decode(const std::string& resourcePath, const std::string& file) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) throw ContentError(file, "", std::string("not a readable sound file: ") + sf_strerror(nullptr));
    if (info.channels != 1 && info.channels != 2) {
        sf_close(sf);
        throw ContentError(file, "", "a sound must be mono or stereo, this one has " + std::to_string(info.channels) + " channels");
    }
    // sf_readf_short counts frames, not values: 1000 stereo frames need room for 2000 values.
    std::vector<int16_t> samples(static_cast<size_t>(info.frames) * info.channels);
    sf_count_t read = sf_readf_short(sf, samples.data(), info.frames);
    sf_close(sf);
    if (read <= 0) throw ContentError(file, "", "the sound file holds no samples");
    // Decoding can yield fewer frames than the header announced. If 900 of 1000 stereo frames
    // arrive, 1800 values stay and the unfilled tail is cut off.
    samples.resize(static_cast<size_t>(read) * info.channels);
    return AudioClip::Create(resourcePath, std::move(samples), info.channels, info.samplerate);
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), channels_(channels), frequency_(frequency), id_(g_nextId++) {
    assert((channels_ == 1 || channels_ == 2) && frequency_ > 0);
    assert(data_.size() % static_cast<size_t>(channels_) == 0);
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples, int channels, int frequency) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& resourcePath) {
    std::string file = Resources::FilePath(resourcePath, ".wav");
    if (file.empty()) file = Resources::FilePath(resourcePath, ".ogg");
    if (file.empty()) return nullptr;
    auto& cache = Cache();
    // The key is the resolved file, so a cached clip keeps the name from its first load. Missing
    // files and failed decodes leave no entry, and the next call tries again.
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    auto clip = Decode(resourcePath, file);
    cache.emplace(file, clip);
    return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace orvo
