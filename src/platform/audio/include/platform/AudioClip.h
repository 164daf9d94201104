#pragma once
// Decoded sound data: 16-bit samples, mono or stereo, interleaved.
// Clips loaded from content are cached by file for the whole process; the
// sound device keeps its own buffer per clip (see AudioSystem), so a clip
// outlives any one device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvo {

class AudioClip {
public:
    // The clip at a resource path: content/<path>.wav, else .ogg (cached).
    // nullptr when there is no such file; a file that cannot be decoded, or
    // has other than one or two channels, throws ContentError naming it.
    static std::shared_ptr<const AudioClip> Load(const std::string& resourcePath);

    // A clip made in code (tests, generated tones). `samples` is interleaved;
    // its size must be a multiple of `channels` (1 or 2).
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<int16_t> samples,
                                                   int channels, int frequency);

    // Forgets cached clips (clips still referenced stay valid).
    static void ClearCache();

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one per channel group).
    int samples() const { return static_cast<int>(data_.size()) / channels_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    const std::vector<int16_t>& data() const { return data_; }
    // Unique per clip for the life of the process (device buffers are keyed by it).
    uint64_t id() const { return id_; }

    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);

private:
    std::string name_;
    std::vector<int16_t> data_;
    int channels_;
    int frequency_;
    uint64_t id_;
};

}  // namespace orvo
