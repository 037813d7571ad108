#pragma once

#include <string>
#include <vector>

namespace cindermoth::assets {

struct Sound {
    std::string file;  // path under the asset folder, e.g. "audio/scratch.wav"
    int channels;      // 1 or 2; samples interleaved
    bool loop;         // a loop's last sample flows into its first
    std::vector<double> samples;
};

inline constexpr int kSampleRate = 44100;

// Every sound of the game: two music loops, two music cues and six sound cues.
std::vector<Sound> make_sounds();

// Writes 16-bit PCM WAV at kSampleRate; returns false (and leaves the error to the caller) on failure.
bool write_wav(const Sound& sound, const std::string& path);

}  // namespace cindermoth::assets
