// The game's music and sound cues, synthesised from plucked strings (Karplus-Strong), sine partials and
// filtered noise. All randomness is seeded, so every build writes the same samples.
//
// The loops are rendered on a circle: a note that rings past the end of the loop is folded back onto its
// start, and the reverb runs twice round the loop so its tail at the end is already in its state at the
// start. The last sample therefore flows into the first exactly as any two neighbouring samples do.

#include "sounds.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <numeric>

#include "seeded_rng.h"

namespace cindermoth::assets {
namespace {

constexpr double kSr = kSampleRate;
constexpr double kPi = 3.14159265358979323846;

double midi_hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
size_t frames_of(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kSr));
}

// ---- Building blocks -------------------------------------------------------------------------------

// A plucked string. brightness 0..1 shapes the pluck's noise burst; pick 0..0.5 is where along the string
// it is plucked (a comb on the burst); t60 is how long the fundamental takes to fall by 60 dB.
std::vector<double> pluck(double hz, double seconds, double brightness, double pick, double t60,
                          uint64_t seed) {
    const double delay = kSr / hz;
    int len = static_cast<int>(std::floor(delay - 0.5));
    double frac = delay - 0.5 - len;
    if (frac < 0.1) {  // keep the tuning all-pass coefficient well inside its stable range
        len -= 1;
        frac += 1.0;
    }
    const double coeff = (1.0 - frac) / (1.0 + frac);
    const double loss = std::pow(10.0, -3.0 / (t60 * hz));

    std::vector<double> line(static_cast<size_t>(len));
    Rng rng(seed);
    double lp = 0.0;
    const double a = 0.12 + 0.85 * brightness;
    for (double& v : line) {
        lp += a * (rng.range(-1.0, 1.0) - lp);
        v = lp;
    }
    const int pick_at = std::max(1, static_cast<int>(pick * len));
    std::vector<double> combed(line.size());
    for (int i = 0; i < len; ++i) combed[i] = line[i] - (i >= pick_at ? line[i - pick_at] : 0.0);
    const double mean = std::accumulate(combed.begin(), combed.end(), 0.0) / len;
    double peak = 1e-9;
    for (double& v : combed) {
        v -= mean;  // a string keeps any offset it is given; give it none
        peak = std::max(peak, std::abs(v));
    }
    for (double& v : combed) v /= peak;
    line = combed;

    const size_t n = frames_of(seconds);
    std::vector<double> out(n);
    size_t idx = 0;
    double prev = 0.0, ap_x1 = 0.0, ap_y1 = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double x = line[idx];
        out[i] = x;
        const double avg = 0.5 * (x + prev);
        prev = x;
        const double ap = coeff * avg + ap_x1 - coeff * ap_y1;
        ap_x1 = avg;
        ap_y1 = ap;
        line[idx] = loss * ap;
        idx = idx + 1 == line.size() ? 0 : idx + 1;
    }
    // A few milliseconds of attack soften the burst's first edge; the tail fades to exact silence.
    const size_t attack = std::min(n, frames_of(0.003));
    for (size_t i = 0; i < attack; ++i) out[i] *= static_cast<double>(i) / attack;
    const size_t release = std::min(n, frames_of(0.04));
    for (size_t i = 0; i < release; ++i) out[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / release);
    return out;
}

// A soft held tone like a mouth organ: a few harmonics, two voices a hair apart, slow vibrato, raised-
// cosine attack and release.
std::vector<double> reed(double hz, double seconds, double attack, double release) {
    const size_t n = frames_of(seconds);
    std::vector<double> out(n);
    const double amps[] = {1.0, 0.42, 0.22, 0.12, 0.06};
    double phase[2][5] = {};
    for (size_t i = 0; i < n; ++i) {
        const double t = i / kSr;
        const double vib = 1.0 + 0.0016 * std::sin(2 * kPi * 4.3 * t);
        double s = 0.0;
        for (int v = 0; v < 2; ++v) {
            const double detune = v == 0 ? 0.9989 : 1.0011;
            for (int h = 0; h < 5; ++h) {
                phase[v][h] += 2 * kPi * hz * (h + 1) * detune * vib / kSr;
                if (phase[v][h] > 2 * kPi) phase[v][h] -= 2 * kPi;
                s += amps[h] * std::sin(phase[v][h]);
            }
        }
        double env = 1.0;
        if (t < attack) env = 0.5 - 0.5 * std::cos(kPi * t / attack);
        if (t > seconds - release) env *= 0.5 + 0.5 * std::cos(kPi * (t - (seconds - release)) / release);
        out[i] = 0.25 * s * env;
    }
    return out;
}

// RBJ biquads.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    static Biquad make(double b0, double b1, double b2, double a0, double a1, double a2) {
        Biquad q;
        q.b0 = b0 / a0;
        q.b1 = b1 / a0;
        q.b2 = b2 / a0;
        q.a1 = a1 / a0;
        q.a2 = a2 / a0;
        return q;
    }
    static Biquad bandpass(double hz, double q) {
        const double w = 2 * kPi * hz / kSr, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        return make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
    }
    static Biquad lowpass(double hz, double q = 0.7071) {
        const double w = 2 * kPi * hz / kSr, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        return make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    static Biquad highpass(double hz, double q = 0.7071) {
        const double w = 2 * kPi * hz / kSr, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        return make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
};

// A bell or coin: struck inharmonic partials, each decaying at its own rate, each doubled a little sharp
// so it shimmers.
std::vector<double> chime(double hz, double seconds, const std::vector<std::pair<double, double>>& partials,
                          double decay) {
    const size_t n = frames_of(seconds);
    std::vector<double> out(n);
    for (size_t k = 0; k < partials.size(); ++k) {
        const auto [ratio, amp] = partials[k];
        const double tau = decay / (1.0 + 0.9 * k);
        for (int twin = 0; twin < 2; ++twin) {
            const double f = hz * ratio * (twin == 0 ? 1.0 : 1.0017);
            if (f > kSr * 0.45) continue;
            for (size_t i = 0; i < n; ++i) {
                const double t = i / kSr;
                out[i] += 0.5 * amp * std::sin(2 * kPi * f * t) * std::exp(-t / tau);
            }
        }
    }
    const size_t attack = frames_of(0.0015);
    for (size_t i = 0; i < attack && i < n; ++i) out[i] *= static_cast<double>(i) / attack;
    return out;
}

// Freeverb-style room: eight damped combs into four all-passes per channel, the right channel's delays a
// little longer so the two sides differ.
class Room {
  public:
    Room(double size, double damp, int spread) : feedback_(0.7 + 0.28 * size), damp_(damp) {
        const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        const int passes[] = {556, 441, 341, 225};
        for (int c : combs) combs_.push_back({std::vector<double>(static_cast<size_t>(c + spread)), 0, 0.0});
        for (int a : passes)
            passes_.push_back({std::vector<double>(static_cast<size_t>(a + spread)), 0, 0.0});
    }
    double run(double in) {
        double out = 0.0;
        for (Line& c : combs_) {
            const double y = c.buf[c.pos];
            c.store = y * (1.0 - damp_) + c.store * damp_;
            c.buf[c.pos] = in * 0.015 + c.store * feedback_;
            c.pos = c.pos + 1 == c.buf.size() ? 0 : c.pos + 1;
            out += y;
        }
        for (Line& a : passes_) {
            const double b = a.buf[a.pos];
            a.buf[a.pos] = out + b * 0.5;
            a.pos = a.pos + 1 == a.buf.size() ? 0 : a.pos + 1;
            out = b - out;
        }
        return out;
    }

  private:
    struct Line {
        std::vector<double> buf;
        size_t pos;
        double store;
    };
    double feedback_, damp_;
    std::vector<Line> combs_, passes_;
};

// An interleaved buffer of frames. On a circular track, whatever is mixed past the end wraps to the start.
struct Track {
    int channels;
    size_t frames;
    bool circular;
    std::vector<double> data;

    Track(int ch, size_t n, bool circ) : channels(ch), frames(n), circular(circ), data(n * ch, 0.0) {}

    void mix(const std::vector<double>& mono, size_t start, double gain, double pan = 0.0) {
        // Equal-power pan, -1 left to +1 right.
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4;
        const double gl = channels == 1 ? gain : gain * std::cos(angle) * 1.4142;
        const double gr = gain * std::sin(angle) * 1.4142;
        for (size_t i = 0; i < mono.size(); ++i) {
            size_t f = start + i;
            if (f >= frames) {
                if (!circular) break;
                f %= frames;
            }
            if (channels == 1) {
                data[f] += gl * mono[i];
            } else {
                data[2 * f] += gl * mono[i];
                data[2 * f + 1] += gr * mono[i];
            }
        }
    }

    double at(size_t frame, int ch) const { return data[frame * channels + ch]; }
};

// Adds a room to the track. On a circular track the room goes round twice and keeps the second round, so
// the tail from the end of the loop sounds at its start; on a one-shot the room just runs to the end.
void add_room(Track& track, double size, double damp, double wet) {
    for (int ch = 0; ch < track.channels; ++ch) {
        Room room(size, damp, ch * 23);
        std::vector<double> dry(track.frames);
        for (size_t f = 0; f < track.frames; ++f) dry[f] = track.at(f, ch);
        const int rounds = track.circular ? 2 : 1;
        for (int r = 0; r < rounds; ++r) {
            for (size_t f = 0; f < track.frames; ++f) {
                const double w = room.run(dry[f]);
                if (r == rounds - 1) track.data[f * track.channels + ch] = dry[f] + wet * w;
            }
        }
    }
}

// A gentle low-pass over the whole mix, for a warmer, softer tone. Like the room, it goes round a loop
// twice so the filter's state at the start is the one the end leaves.
void warm(Track& track, double hz) {
    for (int ch = 0; ch < track.channels; ++ch) {
        Biquad lp = Biquad::lowpass(hz, 0.6);
        std::vector<double> dry(track.frames);
        for (size_t f = 0; f < track.frames; ++f) dry[f] = track.at(f, ch);
        const int rounds = track.circular ? 2 : 1;
        for (int r = 0; r < rounds; ++r)
            for (size_t f = 0; f < track.frames; ++f) {
                const double y = lp.run(dry[f]);
                if (r == rounds - 1) track.data[f * track.channels + ch] = y;
            }
    }
}

// Rounds off the few loudest pluck attacks (a soft tanh knee set relative to the mix's loudness) so the
// music can sit a little louder under the same peak. It acts sample by sample, so a loop stays a loop.
void soften_peaks(Track& track, double rms_before_knee) {
    double sq = 0.0;
    for (double v : track.data) sq += v * v;
    const double rms = std::sqrt(sq / track.data.size());
    if (rms <= 0.0) return;
    const double gain = rms_before_knee / rms;
    for (double& v : track.data) v = std::tanh(v * gain);
}

// Removes any offset (on a loop by subtracting the mean, which keeps the circle whole; on a one-shot with
// a gentle high-pass) and scales the peak to `peak` of full scale.
void finish(Track& track, double peak) {
    for (int ch = 0; ch < track.channels; ++ch) {
        if (track.circular) {
            double mean = 0.0;
            for (size_t f = 0; f < track.frames; ++f) mean += track.at(f, ch);
            mean /= track.frames;
            for (size_t f = 0; f < track.frames; ++f) track.data[f * track.channels + ch] -= mean;
        } else {
            Biquad hp = Biquad::highpass(24.0);
            for (size_t f = 0; f < track.frames; ++f)
                track.data[f * track.channels + ch] = hp.run(track.data[f * track.channels + ch]);
        }
    }
    double top = 1e-12;
    for (double v : track.data) top = std::max(top, std::abs(v));
    for (double& v : track.data) v *= peak / top;
}

// One-shots start from silence and end in silence: a short rise and a raised-cosine fall.
void fade_ends(Track& track, double in_seconds, double out_seconds) {
    const size_t in = std::min(track.frames, frames_of(in_seconds));
    const size_t out = std::min(track.frames, frames_of(out_seconds));
    for (size_t i = 0; i < in; ++i)
        for (int ch = 0; ch < track.channels; ++ch)
            track.data[i * track.channels + ch] *= static_cast<double>(i) / in;
    for (size_t i = 0; i < out; ++i) {
        const double g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / out);
        const size_t f = track.frames - 1 - i;
        for (int ch = 0; ch < track.channels; ++ch) track.data[f * track.channels + ch] *= g;
    }
}

Sound to_sound(const char* file, Track&& track) {
    return Sound{file, track.channels, track.circular, std::move(track.data)};
}

std::vector<double> noise(size_t n, uint64_t seed) {
    Rng rng(seed);
    std::vector<double> out(n);
    for (double& v : out) v = rng.range(-1.0, 1.0);
    return out;
}

// ---- Music -----------------------------------------------------------------------------------------

// A pentatonic scale from a root: degree 0 is the root, 5 the octave above, negative degrees go below.
struct Scale {
    int root_midi;
    int steps[5];
    double hz(int degree) const {
        const int octave = static_cast<int>(std::floor(degree / 5.0));
        const int idx = degree - octave * 5;
        return midi_hz(root_midi + 12 * octave + steps[idx]);
    }
};

struct Note {
    double beat;
    int degree;
    double velocity;
};

// Menu: D major pentatonic (gong mode) at 72 beats a minute, an unhurried tune over slow bass plucks,
// sparse arpeggios and a held reed drone, in a wide room. 32 beats, 26.7 s.
Sound make_menu_loop() {
    const Scale melody_scale{62, {0, 2, 4, 7, 9}};  // D4 E4 F#4 A4 B4
    const Scale bass_scale{38, {0, 2, 4, 7, 9}};    // D2 ...
    const double beat = 60.0 / 72.0;
    const size_t frames = frames_of(32 * beat);
    Track track(2, frames, true);
    auto at = [&](double b) { return frames_of(b * beat); };

    const Note melody[] = {
        {0, 3, .9},    {1.5, 4, .6}, {2, 3, .7},    {3, 2, .7},  {4, 1, .8},    {5, 2, .5},    {6, 0, .8},
        {8, 2, .8},    {9, 3, .6},   {10, 4, .8},   {11, 5, .7}, {12, 4, .9},   {13.5, 3, .6}, {14, 2, .5},
        {16, 5, .9},   {17, 6, .7},  {17.5, 5, .6}, {18, 4, .8}, {19, 3, .7},   {20, 2, .8},   {21, 3, .6},
        {22, 1, .8},   {24, 0, .8},  {25, 1, .6},   {26, 2, .7}, {26.5, 3, .6}, {27, 4, .7},   {28, 3, .9},
        {29.5, 2, .5}, {30, 1, .6},  {31, -1, .5},
    };
    uint64_t seed = 1000;
    for (const Note& n : melody) {
        const double pan = 0.15 * std::sin(n.beat * 0.7);
        track.mix(pluck(melody_scale.hz(n.degree), 3.2, 0.38 + 0.2 * n.velocity, 0.13, 2.6, ++seed),
                  at(n.beat), 0.34 * n.velocity, pan);
        // A grace note from above on the strong beats, the way a zither player leans into a note.
        if (static_cast<int>(n.beat) % 8 == 0 && n.beat == std::floor(n.beat))
            track.mix(pluck(melody_scale.hz(n.degree + 1), 0.5, 0.5, 0.13, 0.6, ++seed),
                      (at(n.beat) + frames - frames_of(0.07)) % frames, 0.14, pan);
    }
    // Bass and arpeggio follow the bar's root: D, A, B, E, D, B, E, A.
    const int roots[8] = {5, 3, 4, 1, 5, 4, 1, 3};
    for (int bar = 0; bar < 8; ++bar) {
        const double b0 = bar * 4.0;
        const int r = roots[bar];
        track.mix(pluck(bass_scale.hz(r), 4.0, 0.2, 0.2, 3.5, ++seed), at(b0), 0.3, -0.1);
        track.mix(pluck(bass_scale.hz(r + 3), 3.0, 0.2, 0.2, 3.0, ++seed), at(b0 + 2), 0.2, 0.1);
        const int arp[3] = {r + 5, r + 7, r + 8};
        const double arp_beats[3] = {1.0, 2.5, 3.5};
        for (int k = 0; k < 3; ++k)
            track.mix(pluck(bass_scale.hz(arp[k] + 5), 2.0, 0.35, 0.18, 1.8, ++seed), at(b0 + arp_beats[k]),
                      0.13, k % 2 == 0 ? -0.45 : 0.45);
    }
    // The drone: D and A held over two bars at a time, each swell overlapping the next.
    for (int pair = 0; pair < 4; ++pair) {
        const double start = pair * 8.0;
        track.mix(reed(midi_hz(50), 10 * beat, 2.5, 3.0), at(start), 0.07, -0.3);
        track.mix(reed(midi_hz(57), 10 * beat, 2.5, 3.0), at(start), 0.05, 0.3);
    }
    add_room(track, 0.82, 0.35, 0.9);
    warm(track, 5200);
    soften_peaks(track, 0.11);
    finish(track, 0.5);
    return to_sound("audio/menu_bgm_loop.wav", std::move(track));
}

// A soft hand drum: a falling low sine under a puff of low noise.
std::vector<double> hand_drum(double seconds, double base_hz, uint64_t seed) {
    const size_t n = frames_of(seconds);
    std::vector<double> out(n);
    std::vector<double> hiss = noise(n, seed);
    Biquad lp = Biquad::lowpass(420);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = i / kSr;
        phase += 2 * kPi * (base_hz + 70 * std::exp(-t / 0.025)) / kSr;
        out[i] = std::sin(phase) * std::exp(-t / 0.12) + 0.35 * lp.run(hiss[i]) * std::exp(-t / 0.018);
    }
    const size_t attack = frames_of(0.002);
    for (size_t i = 0; i < attack; ++i) out[i] *= static_cast<double>(i) / attack;
    const size_t rel = frames_of(0.03);
    for (size_t i = 0; i < rel; ++i) out[n - 1 - i] *= static_cast<double>(i) / rel;
    return out;
}

// Table: A minor pentatonic (yu mode) at 90 beats a minute: a steady low ostinato in eighths, a hand drum,
// a tune that moves more than the menu's and a drier room; thoughtful rather than sleepy. 32 beats, 21.3 s.
Sound make_table_loop() {
    const Scale melody_scale{57, {0, 3, 5, 7, 10}};  // A3 C4 D4 E4 G4
    const Scale bass_scale{45, {0, 3, 5, 7, 10}};    // A2 ...
    const double beat = 60.0 / 90.0;
    const size_t frames = frames_of(32 * beat);
    Track track(2, frames, true);
    auto at = [&](double b) { return frames_of(b * beat); };

    const Note melody[] = {
        {0, 5, .8},  {1, 6, .6},  {1.5, 7, .6}, {2, 6, .7},  {3, 5, .6},    {4, 3, .7},  {5.5, 4, .6},
        {6, 5, .8},  {8, 4, .8},  {9, 3, .6},   {10, 2, .7}, {10.5, 3, .5}, {11, 4, .6}, {12, 3, .8},
        {14, 0, .6}, {15, 2, .5}, {16, 5, .8},  {17, 7, .7}, {18, 8, .8},   {19, 7, .6}, {19.5, 6, .5},
        {20, 7, .8}, {21, 5, .6}, {22, 6, .7},  {23, 4, .5}, {24, 5, .8},   {25, 4, .6}, {25.5, 3, .5},
        {26, 2, .7}, {27, 3, .6}, {28, 0, .8},  {29, 2, .5}, {30, 3, .6},   {31, 4, .6},
    };
    uint64_t seed = 2000;
    for (const Note& n : melody)
        track.mix(pluck(melody_scale.hz(n.degree + 5), 2.4, 0.45 + 0.2 * n.velocity, 0.11, 1.9, ++seed),
                  at(n.beat), 0.3 * n.velocity, 0.12);
    // Ostinato under the bar's root: A, A, G, G, C, D, E, A.
    const int roots[8] = {0, 0, -1, -1, 1, 2, 3, 0};
    const int pattern[8] = {0, 3, 5, 3, 1, 3, 5, 6};
    for (int bar = 0; bar < 8; ++bar) {
        for (int e = 0; e < 8; ++e) {
            const double b = bar * 4.0 + e * 0.5;
            const double accent = e == 0 ? 1.0 : (e % 2 == 0 ? 0.75 : 0.55);
            track.mix(pluck(bass_scale.hz(roots[bar] + pattern[e]), 1.6, 0.3, 0.22, 1.2, ++seed), at(b),
                      0.2 * accent, e % 2 == 0 ? -0.35 : -0.15);
        }
        track.mix(hand_drum(0.6, 62, ++seed), at(bar * 4.0), 0.3, 0.0);
        track.mix(hand_drum(0.5, 74, ++seed), at(bar * 4.0 + 2.5), 0.17, 0.1);
    }
    for (int pair = 0; pair < 4; ++pair) {
        track.mix(reed(midi_hz(45), 10 * beat, 2.0, 2.4), at(pair * 8.0), 0.05, 0.25);
        track.mix(reed(midi_hz(52), 10 * beat, 2.0, 2.4), at(pair * 8.0), 0.035, -0.25);
    }
    add_room(track, 0.62, 0.45, 0.6);
    warm(track, 6500);
    soften_peaks(track, 0.11);
    finish(track, 0.5);
    return to_sound("audio/bgm_loop.wav", std::move(track));
}

// Win: a quick strum up two octaves of D major pentatonic landing on a ringing chord, bells above it.
Sound make_win_cue() {
    const Scale s{62, {0, 2, 4, 7, 9}};
    Track track(2, frames_of(2.8), false);
    uint64_t seed = 3000;
    for (int i = 0; i <= 10; ++i)
        track.mix(pluck(s.hz(i), 1.6, 0.8, 0.12, 1.4, ++seed), frames_of(0.035 * i), 0.22 + 0.02 * i,
                  -0.6 + 0.12 * i);
    const double chord_at = 0.46;
    for (int d : {5, 7, 8, 10})
        track.mix(pluck(s.hz(d), 2.2, 0.75, 0.12, 2.0, ++seed), frames_of(chord_at), 0.3, (d - 7.5) * 0.15);
    track.mix(pluck(s.hz(0), 2.2, 0.3, 0.2, 2.2, ++seed), frames_of(chord_at), 0.35, 0.0);
    const std::vector<std::pair<double, double>> bell = {{1.0, 1.0}, {2.76, 0.45}, {5.4, 0.22}, {8.9, 0.1}};
    track.mix(chime(s.hz(13), 2.0, bell, 0.9), frames_of(chord_at + 0.02), 0.16, 0.35);
    track.mix(chime(s.hz(15), 1.8, bell, 0.8), frames_of(chord_at + 0.28), 0.13, -0.35);
    add_room(track, 0.7, 0.3, 0.7);
    finish(track, 0.55);
    fade_ends(track, 0.002, 0.45);
    return to_sound("audio/music_cue_win.wav", std::move(track));
}

// Tension: a low swell of two strings a semitone apart (A1 and B-flat 1), bowed by an opening filter and
// a quickening tremolo, with a slow heartbeat under it.
Sound make_tension_cue() {
    const double seconds = 3.2;
    Track track(2, frames_of(seconds), false);
    const size_t n = track.frames;
    std::vector<double> drone(n), drone2(n);
    const double hz[2] = {midi_hz(33), midi_hz(34)};
    std::vector<double> phase(40 * 2, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / kSr;
        const double swell = std::pow(std::sin(kPi * 0.5 * std::min(1.0, t / 2.4)), 2.0);
        const double cutoff = 180 + 900 * swell;
        const double trem_rate = 3.0 + 4.0 * swell;
        const double trem =
            1.0 - 0.35 * swell * (0.5 + 0.5 * std::sin(2 * kPi * trem_rate * t * (0.7 + 0.3 * swell)));
        for (int v = 0; v < 2; ++v) {
            double s = 0.0;
            for (int k = 1; k <= 40; ++k) {
                const double f = hz[v] * k;
                if (f > 4000) break;
                double& ph = phase[v * 40 + k - 1];
                ph += 2 * kPi * f / kSr;
                if (ph > 2 * kPi) ph -= 2 * kPi;
                const double shape = 1.0 / std::sqrt(1.0 + std::pow(f / cutoff, 4.0));  // a moving low-pass
                s += std::sin(ph) / k * shape;
            }
            (v == 0 ? drone : drone2)[i] = s * swell * trem;
        }
    }
    track.mix(drone, 0, 0.5, -0.4);
    track.mix(drone2, 0, 0.45, 0.4);
    uint64_t seed = 4000;
    for (double beat_at : {0.55, 1.35, 2.05, 2.6})
        track.mix(hand_drum(0.5, 48, ++seed), frames_of(beat_at), 0.5, 0.0);
    add_room(track, 0.75, 0.5, 0.5);
    finish(track, 0.55);
    fade_ends(track, 0.01, 0.6);
    return to_sound("audio/music_cue_tension.wav", std::move(track));
}

// ---- Sound cues ------------------------------------------------------------------------------------

// Scratch: three quick strokes of a coin on foil, each a band of noise roughened by grit.
Sound make_scratch() {
    Track track(1, frames_of(0.27), false);
    const double starts[3] = {0.0, 0.075, 0.15};
    const double centres[3] = {2900, 3800, 3300};
    Rng grit(5001);
    for (int s = 0; s < 3; ++s) {
        const size_t len = frames_of(0.085);
        std::vector<double> burst = noise(len, 5010 + s);
        Biquad bp = Biquad::bandpass(centres[s], 1.1);
        Biquad hp = Biquad::highpass(900);
        double hold = 1.0;
        for (size_t i = 0; i < len; ++i) {
            const double t = i / kSr;
            if (i % 66 == 0) hold = 0.45 + 0.55 * grit.uniform();
            const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.028);
            burst[i] = hp.run(bp.run(burst[i])) * env * hold;
        }
        track.mix(burst, frames_of(starts[s]), s == 1 ? 1.0 : 0.8);
    }
    finish(track, 0.6);
    fade_ends(track, 0.002, 0.03);
    return to_sound("audio/scratch.wav", std::move(track));
}

// Popup: a bright bubble rising a fifth, then a small bell a fifth above.
Sound make_popup() {
    Track track(1, frames_of(0.34), false);
    const size_t n = track.frames;
    std::vector<double> bubble(n);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = i / kSr;
        const double f = 660.0 * std::pow(1.5, std::min(1.0, t / 0.045));
        phase += 2 * kPi * f / kSr;
        bubble[i] =
            (std::sin(phase) + 0.2 * std::sin(2 * phase)) * std::min(1.0, t / 0.003) * std::exp(-t / 0.07);
    }
    track.mix(bubble, 0, 0.8);
    track.mix(chime(1320, 0.28, {{1.0, 1.0}, {2.0, 0.25}, {3.01, 0.12}}, 0.09), frames_of(0.06), 0.55);
    finish(track, 0.6);
    fade_ends(track, 0.002, 0.05);
    return to_sound("audio/popup.wav", std::move(track));
}

// Stamp: a soft thud, a falling low sine with a puff of muffled noise and the faint slap of paper.
Sound make_stamp() {
    Track track(1, frames_of(0.4), false);
    const size_t n = track.frames;
    std::vector<double> thud(n);
    std::vector<double> puff = noise(n, 6001);
    Biquad lp = Biquad::lowpass(380);
    Biquad slap = Biquad::bandpass(1500, 0.8);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = i / kSr;
        phase += 2 * kPi * (55 + 95 * std::exp(-t / 0.03)) / kSr;
        const double body = std::sin(phase) * std::min(1.0, t / 0.002) * std::exp(-t / 0.075);
        const double muffled = lp.run(puff[i]) * std::exp(-t / 0.022) * 1.4;
        const double paper = slap.run(puff[i]) * std::exp(-t / 0.008) * 0.35;
        thud[i] = body + muffled + paper;
    }
    track.mix(thud, 0, 1.0);
    finish(track, 0.62);
    fade_ends(track, 0.002, 0.08);
    return to_sound("audio/stamp.wav", std::move(track));
}

// Buy: two coins touching, a bright inharmonic chime struck twice, the second a third higher.
Sound make_buy() {
    Track track(1, frames_of(0.75), false);
    const std::vector<std::pair<double, double>> coin = {
        {1.0, 1.0}, {1.52, 0.6}, {2.33, 0.45}, {2.98, 0.3}, {3.86, 0.2}};
    track.mix(chime(2093, 0.7, coin, 0.32), 0, 0.7);
    track.mix(chime(2637, 0.66, coin, 0.3), frames_of(0.085), 0.6);
    std::vector<double> tick = noise(frames_of(0.004), 7001);
    Biquad hp = Biquad::highpass(4000);
    for (double& v : tick) v = hp.run(v);
    track.mix(tick, 0, 0.25);
    track.mix(tick, frames_of(0.085), 0.2);
    finish(track, 0.55);
    fade_ends(track, 0.001, 0.12);
    return to_sound("audio/buy.wav", std::move(track));
}

// Shuffle: paper rustling, many short grains of band-passed noise under one swell, two soft flaps of
// cards landing.
Sound make_shuffle() {
    const double seconds = 0.55;
    Track track(1, frames_of(seconds), false);
    Rng rng(8001);
    for (int g = 0; g < 80; ++g) {
        const double start = rng.range(0.0, 0.48);
        const double len_s = rng.range(0.004, 0.024);
        const double centre = rng.range(1800, 6200);
        const double q = rng.range(0.7, 1.6);
        const double swell = std::sin(kPi * std::min(1.0, (start + len_s / 2) / 0.5));
        const double amp = rng.range(0.3, 1.0) * (0.25 + 0.75 * swell);
        std::vector<double> grain = noise(frames_of(len_s), 8100 + g);
        Biquad bp = Biquad::bandpass(centre, q);
        for (size_t i = 0; i < grain.size(); ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * kPi * i / grain.size());
            grain[i] = bp.run(grain[i]) * w;
        }
        track.mix(grain, frames_of(start), amp);
    }
    std::vector<double> bed = noise(track.frames, 8002);
    Biquad bed_bp = Biquad::bandpass(3000, 0.6);
    for (size_t i = 0; i < bed.size(); ++i) bed[i] = bed_bp.run(bed[i]) * std::sin(kPi * i / bed.size());
    track.mix(bed, 0, 0.18);
    for (double flap_at : {0.11, 0.33}) {
        std::vector<double> flap = noise(frames_of(0.06), 8003 + static_cast<int>(flap_at * 100));
        Biquad lp = Biquad::lowpass(320);
        for (size_t i = 0; i < flap.size(); ++i)
            flap[i] = lp.run(flap[i]) * std::exp(-(i / kSr) / 0.015) * 3.0;
        track.mix(flap, frames_of(flap_at), 0.6);
    }
    finish(track, 0.55);
    fade_ends(track, 0.004, 0.08);
    return to_sound("audio/shuffle.wav", std::move(track));
}

// Big combo: a fast run of plucks up D major pentatonic over a rising shimmer, ending on a bright pair.
Sound make_big_combo() {
    const Scale s{74, {0, 2, 4, 7, 9}};  // D5
    Track track(1, frames_of(1.15), false);
    uint64_t seed = 9000;
    for (int i = 0; i < 9; ++i)
        track.mix(pluck(s.hz(i), 0.9, 0.85, 0.1, 0.8, ++seed), frames_of(0.05 * i), 0.28 + 0.03 * i);
    std::vector<double> sweep(frames_of(0.6));
    double phase = 0.0;
    for (size_t i = 0; i < sweep.size(); ++i) {
        const double t = i / kSr;
        const double f = 880.0 * std::pow(4.0, t / 0.6);
        phase += 2 * kPi * f / kSr;
        const double env = std::sin(kPi * t / 0.6);
        sweep[i] = std::sin(phase) * env * (0.6 + 0.4 * std::sin(2 * kPi * 14 * t));
    }
    track.mix(sweep, 0, 0.1);
    const std::vector<std::pair<double, double>> bell = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.15}};
    track.mix(chime(s.hz(9), 0.65, bell, 0.3), frames_of(0.46), 0.28);
    track.mix(chime(s.hz(10), 0.65, bell, 0.3), frames_of(0.5), 0.24);
    add_room(track, 0.55, 0.35, 0.45);
    finish(track, 0.6);
    fade_ends(track, 0.002, 0.2);
    return to_sound("audio/big_combo.wav", std::move(track));
}

}  // namespace

std::vector<Sound> make_sounds() {
    // Each sound is independent and seeded on its own, so they are made side by side; the order of the
    // result is fixed.
    using Maker = Sound (*)();
    const Maker makers[] = {make_menu_loop, make_table_loop, make_win_cue, make_tension_cue, make_scratch,
                            make_popup,     make_stamp,      make_buy,     make_shuffle,     make_big_combo};
    std::vector<std::future<Sound>> jobs;
    for (Maker make : makers) jobs.push_back(std::async(std::launch::async, make));
    std::vector<Sound> out;
    for (auto& job : jobs) out.push_back(job.get());
    return out;
}

bool write_wav(const Sound& sound, const std::string& path) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = sound.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    // Our own rounding to 16 bits, one step inside full scale, so nothing depends on the library's
    // conversion or clipping settings.
    std::vector<short> pcm(sound.samples.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<short>(std::clamp(std::lround(sound.samples[i] * 32767.0), -32766L, 32766L));
    const sf_count_t frames = static_cast<sf_count_t>(pcm.size() / sound.channels);
    const bool ok = sf_writef_short(file, pcm.data(), frames) == frames;
    return sf_close(file) == 0 && ok;
}

}  // namespace cindermoth::assets
