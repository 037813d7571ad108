/*
 * Decodes the listed sounds once at construction, then turns feedback events into OpenAL calls.
 * One-shot sounds each play from their own source, while the loops share a single source whose
 * buffer is swapped when the stream changes. A duck jumps the loop's gain to one level and a timer
 * ramps it to another. Loop state and decode results are kept even without a device, so callers
 * see the same answers on a silent machine. OpenAL calls act on whichever context is current, so
 * methods select context_ before making them.
 */
#include "app/audio_player.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <vector>

#include "core/ui/audio_assets.h"

namespace cindermoth::app {

namespace {

// The cues are mixed up to +6 dB, but a source's own gain stops at 1. The
// listener takes the boost instead and every source plays that much lower, so
// a source at full gain sounds at +12 dB.
constexpr double kListenerHeadroom = 4.0;
constexpr int kDuckTickMs = 30;

// The header keeps both handles as void* and so needs no OpenAL include; these casts restore the
// types.
ALCdevice* as_device(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* as_context(void* p) {
    return static_cast<ALCcontext*>(p);
}

// The whole file as 16-bit frames, or nothing when it will not decode into
// something OpenAL can play (one or two channels).
struct Pcm {
    // Stereo samples are interleaved, left then right, so the size is frames times channels.
    std::vector<short> samples;
    int channels = 0;
    int rate = 0;
};

// On false, out may already be partly filled, so the caller must go by the return value.
bool decode(const QString& path, Pcm& out) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (file == nullptr) return false;
    // The cap of 2^26 frames bounds the allocation and keeps the byte count in range for ALsizei:
    // stereo at 2 bytes a sample stays under 2^28 bytes.
    const bool shape_ok = (info.channels == 1 || info.channels == 2) && info.samplerate > 0 &&
                          info.frames > 0 && info.frames < (sf_count_t{1} << 26);
    if (!shape_ok) {
        sf_close(file);
        return false;
    }
    out.channels = info.channels;
    out.rate = info.samplerate;
    out.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_short(file, out.samples.data(), info.frames);
    sf_close(file);
    if (read <= 0) return false;
    // The header may promise more frames than could be read; trimming drops the zero-filled tail,
    // which would otherwise play as silence.
    out.samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(out.channels));
    return true;
}

}  // namespace

// Decibels of amplitude, hence the 20: 0 dB gives 1, -20 dB gives 0.1, +6 dB about 2.
double AudioPlayer::gain_from_db(double db) {
    return std::pow(10.0, db / 20.0);
}

AudioPlayer::AudioPlayer(const QString& data_dir, QObject* parent) : QObject(parent) {
    duck_timer_.setInterval(kDuckTickMs);
    connect(&duck_timer_, &QTimer::timeout, this, &AudioPlayer::duck_tick);
    // Must come before the loads: load() fills OpenAL buffers only when context_ is set.
    open_device();
    const QDir root(data_dir);
    for (const AudioAsset& asset : AUDIO_ASSETS) {
        load(std::string(asset.key),
             root.filePath(QString::fromUtf8(asset.path.data(), static_cast<int>(asset.path.size()))));
    }
    if (context_ != nullptr) {
        alcMakeContextCurrent(as_context(context_));
        alGenSources(1, &loop_source_);
        if (alGetError() != AL_NO_ERROR) {
            loop_source_ = 0;
        } else {
            // The loop restarts from its beginning each time it ends.
            alSourcei(loop_source_, AL_LOOPING, AL_TRUE);
        }
    }
}

AudioPlayer::~AudioPlayer() {
    duck_timer_.stop();
    if (context_ == nullptr) return;
    alcMakeContextCurrent(as_context(context_));
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. The loop source borrows its buffer from an entry of sounds_, so it has to go before
    // that loop.
    if (loop_source_ != 0) {
        alSourceStop(loop_source_);
        alDeleteSources(1, &loop_source_);
    }
    for (auto& [key, sound] : sounds_) {
        if (sound.source != 0) {
            alSourceStop(sound.source);
            alDeleteSources(1, &sound.source);
        }
        if (sound.buffer != 0) alDeleteBuffers(1, &sound.buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(as_context(context_));
    alcCloseDevice(as_device(device_));
}

bool AudioPlayer::open_device() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The members are set only after both steps succeed, so a non-null context_ also means device_
    // is valid.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    device_ = device;
    context_ = context;
    alListenerf(AL_GAIN, static_cast<ALfloat>(kListenerHeadroom));
    return true;
}

void AudioPlayer::load(const std::string& key, const QString& path) {
    Sound sound;
    Pcm pcm;
    sound.decoded = decode(path, pcm);
    const AudioAsset* asset = find_audio_asset(key);
    if (sound.decoded && context_ != nullptr) {
        // Each window has its own context; make sure ours takes the buffers.
        alcMakeContextCurrent(as_context(context_));
        // Clears any earlier error, so the check after the upload speaks for this sound alone.
        alGetError();
        alGenBuffers(1, &sound.buffer);
        const ALenum format = pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(sound.buffer, format, pcm.samples.data(),
                     static_cast<ALsizei>(pcm.samples.size() * sizeof(short)), pcm.rate);
        // A failed upload leaves decoded true, so loaded() still lists the sound although it stays
        // silent.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &sound.buffer);
            sound.buffer = 0;
        } else if (asset != nullptr && !asset->loop) {
            // A one-shot sound has a source of its own; the loops share the loop player.
            alGenSources(1, &sound.source);
            if (alGetError() != AL_NO_ERROR) {
                sound.source = 0;
            } else {
                alSourcei(sound.source, AL_BUFFER, static_cast<ALint>(sound.buffer));
            }
        }
    }
    sounds_[key] = sound;
}

OrderedMap<bool> AudioPlayer::loaded() const {
    OrderedMap<bool> out;
    for (const AudioAsset& asset : AUDIO_ASSETS) {
        auto it = sounds_.find(std::string(asset.key));
        out.set(std::string(asset.key), it != sounds_.end() && it->second.decoded);
    }
    return out;
}

// The event's fields change meaning with its kind: value is the pitch of a one-shot but the
// starting decibels of a duck, and a loop's key comes in text, not name.
void AudioPlayer::play(const FeedbackEvent& e) {
    if (e.kind == "sfx" || e.kind == "music_cue") {
        play_one_shot(e.name, e.value, e.volume_db);
    } else if (e.kind == "music") {
        if (e.name == "stop") {
            stop_loop();
        } else {
            switch_loop(e.text, e.volume_db);
        }
    } else if (e.kind == "music_duck") {
        if (loop_stream_.empty()) return;
        duck_from_db_ = e.value;
        duck_to_db_ = e.volume_db;
        duck_seconds_ = e.duration;
        duck_offset_ = 0.0;
        loop_volume_db_ = e.volume_db;
        set_loop_gain(e.value);
        // A second cue inside the return starts the dip again; the loop
        // still ends at its mode's volume.
        duck_clock_.start();
        // Started before the first tick, so that a duck of zero duration can stop the timer at
        // once.
        duck_timer_.start();
        duck_tick();
    }
}

void AudioPlayer::play_one_shot(const std::string& key, double pitch, double volume_db) {
    auto it = sounds_.find(key);
    // A zero source covers sounds that failed to decode or upload, and also loops, which never get
    // a source of their own.
    if (context_ == nullptr || it == sounds_.end() || it->second.source == 0) return;
    alcMakeContextCurrent(as_context(context_));
    const ALuint source = it->second.source;
    // A cue still sounding is cut off and starts again.
    alSourceStop(source);
    alSourceRewind(source);
    // OpenAL accepts only positive pitches; anything else plays at the recorded pitch.
    alSourcef(source, AL_PITCH, static_cast<ALfloat>(pitch > 0.0 ? pitch : 1.0));
    // At +6 dB the source gets about 2 / 4 = 0.5, and the listener's gain of 4 brings it back to
    // 2.
    alSourcef(source, AL_GAIN, static_cast<ALfloat>(gain_from_db(volume_db) / kListenerHeadroom));
    alSourcePlay(source);
}

void AudioPlayer::switch_loop(const std::string& stream, double volume_db) {
    auto it = sounds_.find(stream);
    // An unknown or undecoded stream leaves the current loop running unchanged.
    if (it == sounds_.end() || !it->second.decoded) return;
    if (stream != loop_stream_) {
        if (context_ != nullptr && loop_source_ != 0) {
            alcMakeContextCurrent(as_context(context_));
            // A playing source will not take another buffer, so it is stopped first.
            alSourceStop(loop_source_);
            alSourcei(loop_source_, AL_BUFFER, static_cast<ALint>(it->second.buffer));
        }
        loop_stream_ = stream;
    }
    loop_volume_db_ = volume_db;
    if (duck_timer_.isActive()) {
        // Let the running return end at the new volume rather than jump to it.
        duck_to_db_ = volume_db;
    } else {
        set_loop_gain(volume_db);
    }
    // A loop already playing the right stream keeps playing, no restart.
    if (context_ != nullptr && loop_source_ != 0 && !loop_playing()) {
        alcMakeContextCurrent(as_context(context_));
        alSourcePlay(loop_source_);
    }
}

// loop_stream_ keeps its value, so asking for the same stream later skips the buffer swap and just
// plays it from the start. Stopping the timer lets that request set its gain directly.
void AudioPlayer::stop_loop() {
    duck_timer_.stop();
    if (context_ == nullptr || loop_source_ == 0) return;
    alcMakeContextCurrent(as_context(context_));
    alSourceStop(loop_source_);
}

bool AudioPlayer::loop_playing() const {
    if (context_ == nullptr || loop_source_ == 0) return false;
    alcMakeContextCurrent(as_context(context_));
    ALint state = AL_STOPPED;
    alGetSourcei(loop_source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioPlayer::set_loop_gain(double db) {
    // Recorded before the device check, so loop_gain_db() follows a duck even when nothing sounds.
    loop_gain_db_ = db;
    if (context_ == nullptr || loop_source_ == 0) return;
    alcMakeContextCurrent(as_context(context_));
    alSourcef(loop_source_, AL_GAIN, static_cast<ALfloat>(gain_from_db(db) / kListenerHeadroom));
}

void AudioPlayer::advance_duck(double seconds) {
    if (!duck_timer_.isActive()) return;
    // The added time goes into an offset because the elapsed timer itself cannot be moved forward.
    duck_offset_ += seconds;
    duck_tick();
}

void AudioPlayer::duck_tick() {
    const double t = static_cast<double>(duck_clock_.elapsed()) / 1000.0 + duck_offset_;
    // Testing the duration first also keeps the division below away from zero. The last step sets
    // the target itself, so the loop ends exactly on it however late the tick comes.
    if (duck_seconds_ <= 0.0 || t >= duck_seconds_) {
        duck_timer_.stop();
        set_loop_gain(duck_to_db_);
        return;
    }
    // From -12 dB to 0 dB over 2 s, the tick at 0.5 s gives -12 + 12 * 0.25 = -9 dB.
    set_loop_gain(duck_from_db_ + (duck_to_db_ - duck_from_db_) * (t / duck_seconds_));
}

}  // namespace cindermoth::app
