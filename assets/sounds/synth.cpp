// Synthesises the game's sounds as 16-bit WAV files: synth NAME OUT.wav
// NAME is one of LoopingMusic, Crowd, Cheering, Applause, Bell, Miss, IllegalMove, Punch1..Punch4.
// Everything is made from oscillators, filtered noise and envelopes with fixed seeds, so a build
// always produces the same files. Loops are rendered into a ring so their ends join seamlessly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Every time in this code is in seconds and becomes a sample index by multiplying by this rate.
// The filters and the WAV header read it too, so pitch, length and playback speed stay in step
// when it changes.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// The canvas that instruments add samples to, so layers mix by summing and may pass ±1 until
// normalise() scales them. A mono sound leaves r empty, so code that writes r directly needs a
// stereo one.
struct Sound {
    int channels = 1;
    bool loop = false;  // tails wrap round to the start
    std::vector<float> l, r;
    // The length is fixed here: 8 seconds give 352800 samples per channel. r takes its size from
    // l, which works because l is declared, and so built, first.
    explicit Sound(double seconds, int ch = 1, bool looping = false)
        : channels(ch), loop(looping), l(size_t(seconds * kRate), 0.0f), r(ch == 2 ? l.size() : 0, 0.0f) {}
    size_t size() const { return l.size(); }
    // Adds a sample at index i (beyond the end it wraps for loops and is dropped otherwise).
    void add(long i, float v, float pan = 0.0f) {
        // C++ keeps the sign in a modulo, so -1 in a loop of 1000 becomes 999. An exact -1000
        // becomes 1000, which the next check brings round to 0. The cast to long matters, as an
        // unsigned size would turn i into a huge number.
        if (i < 0) {
            if (!loop) return;
            i = long(size()) + (i % long(size()));
        }
        if (size_t(i) >= size()) {
            if (!loop) return;
            i %= long(size());
        }
        if (channels == 1) {
            l[size_t(i)] += v;
        } else {
            // Equal-power panning: the squares of the two gains add up to 1, so a sound keeps its
            // loudness wherever it sits. Pan 0 gives 0.707 on both sides, and 0.6 gives 0.447 left
            // and 0.894 right. Pan must stay within -1..1, or a square root goes negative.
            l[size_t(i)] += v * std::sqrt(0.5f * (1.0f - pan));
            r[size_t(i)] += v * std::sqrt(0.5f * (1.0f + pan));
        }
    }
};

// RBJ biquad.
struct Biquad {
    // Until set() is called these coefficients pass the input through unchanged. The x and y
    // values are the last two inputs and outputs, so each channel or hit needs its own filter, or
    // their histories would mix.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    enum Kind { LowPass, HighPass, BandPass };
    Biquad() = default;
    Biquad(Kind k, double f, double q) { set(k, f, q); }
    // Changes the coefficients only and leaves the history alone, so a filter can be retuned
    // between samples without a jump, as miss() does. q must be above zero because alpha divides
    // by it.
    void set(Kind k, double f, double q) {
        // At half the sample rate sin(w) reaches zero and the filter degenerates, so the frequency
        // stops at 19845 Hz.
        f = std::clamp(f, 10.0, kRate * 0.45);
        double w = 2 * kPi * f / kRate, c = std::cos(w), s = std::sin(w), alpha = s / (2 * q);
        double a0 = 1 + alpha;
        if (k == LowPass) {
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
        } else if (k == HighPass) {
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
        } else {
            // This form peaks at gain 1 at its centre whatever q is, so a narrower band lets less
            // noise through and sounds quieter.
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
        }
        a1 = -2 * c;
        a2 = 1 - alpha;
        // Dividing by a0 here spares run() a division on each sample.
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 /= a0;
        a2 /= a0;
    }
    double run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value must be shifted before the newer one is overwritten, for the inputs and
        // the outputs alike.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// One generator serves a whole sound, and each draw moves it on. Adding or removing a draw
// therefore changes all the random values after it in that sound.
struct Rng {
    std::mt19937 gen;
    explicit Rng(unsigned seed) : gen(seed) {}
    double uni(double a = 0, double b = 1) { return std::uniform_real_distribution<double>(a, b)(gen); }
    double noise() { return uni(-1, 1); }
};

// Equal temperament with note 69 at 440 Hz: 12 notes down halve the frequency, so 45 gives 110 Hz.
double midi(double n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

// A band-limited-enough sawtooth from a few harmonics (sounds soft on phone speakers).
double saw(double phase, int harmonics) {
    double v = 0;
    // The phase counts cycles, not radians. Harmonic k has strength 1/k, and the highest one must
    // stay below half the sample rate: 2093 Hz with 5 harmonics reaches about 10.5 kHz.
    for (int k = 1; k <= harmonics; ++k) v += std::sin(2 * kPi * k * phase) / k;
    // Brings the peak of the summed sines back to about 1.
    return v * 0.6;
}

// Small Schroeder reverb, wet signal added in place.
void reverb(std::vector<float>& buf, double mix, double room, bool wrap) {
    // Delays in samples, about 32 to 35 ms here. They differ so that the echoes of the four combs
    // spread out instead of landing together.
    const int combs[] = {1557, 1617, 1491, 1422};
    const int alls[] = {225, 556};
    std::vector<float> wet(buf.size(), 0.0f);
    size_t n = buf.size();
    size_t passes = wrap ? 2 : 1;  // a loop runs twice so its tail reaches its own start
    for (int d : combs) {
        std::vector<float> line(size_t(d), 0.0f);
        size_t p = 0;
        for (size_t pass = 0; pass < passes; ++pass)
            for (size_t i = 0; i < n; ++i) {
                // The slot holds what went in one full line length ago, so it must be read before
                // it is overwritten. Each lap comes back multiplied by room, which must stay below
                // 1 or the echoes would grow.
                float out = line[p];
                line[p] = buf[i] + out * float(room);
                p = (p + 1) % line.size();
                // Only the last pass is kept; in a loop the first one just fills the delay line
                // with the tail of the end. The quarter averages the four combs.
                if (pass + 1 == passes) wet[i] += out * 0.25f;
            }
    }
    // These two run in series on the combs' sum, each smearing the echoes further. The input is
    // copied first because wet is overwritten in place.
    for (int d : alls) {
        std::vector<float> line(size_t(d), 0.0f);
        size_t p = 0;
        for (size_t i = 0; i < n; ++i) {
            float in = wet[i], b = line[p];
            line[p] = in + b * 0.5f;
            wet[i] = b - in * 0.5f;
            p = (p + 1) % line.size();
        }
    }
    // The dry signal keeps its full level and the echoes are added on top, so peaks can rise.
    // Callers normalise afterwards.
    for (size_t i = 0; i < n; ++i) buf[i] += float(mix) * wet[i];
}

// Low-pass a loop: one pass to settle the filter on the loop's own end, one to write, so the
// join stays seamless.
void lowpassLoop(std::vector<float>& buf, double freq) {
    Biquad lp(Biquad::LowPass, freq, 0.707);
    // The outputs are dropped and buf stays untouched; only the filter's history matters here.
    for (float v : buf) lp.run(v);
    for (float& v : buf) v = float(lp.run(v));
}

void normalise(Sound& s, double peakDb) {
    // The tiny floor keeps a silent sound from dividing by zero; it simply stays silent.
    float peak = 1e-9f;
    for (float v : s.l) peak = std::max(peak, std::fabs(v));
    for (float v : s.r) peak = std::max(peak, std::fabs(v));
    // Decibels to a linear peak: -1 gives about 0.891 and -5 about 0.562. Both channels share one
    // gain, so the stereo balance survives.
    float g = float(std::pow(10.0, peakDb / 20.0)) / peak;
    for (float& v : s.l) v *= g;
    for (float& v : s.r) v *= g;
}

// Fades the first and last few milliseconds of a one-shot so it never clicks.
void edges(Sound& s, double ms = 4) {
    // Capped at half the sound so the two ramps never overlap. The default 4 ms come to 176
    // samples. Loops must not go through this, as the fade would leave a dip at the join.
    size_t n = std::min(s.size() / 2, size_t(ms * kRate / 1000));
    for (size_t i = 0; i < n; ++i) {
        float g = float(i) / float(n);
        s.l[i] *= g;
        s.l[s.size() - 1 - i] *= g;
        if (s.channels == 2) {
            s.r[i] *= g;
            s.r[s.size() - 1 - i] *= g;
        }
    }
}

// ------------------------------------------------------------------ percussion and tones

void kick(Sound& s, double t, double amp) {
    long i0 = long(t * kRate);
    double ph = 0;
    for (int i = 0; i < int(0.35 * kRate); ++i) {
        double tt = double(i) / kRate;
        // The pitch drops from 158 Hz towards 48 Hz within a few hundredths of a second, which
        // makes the thump.
        double f = 48 + 110 * std::exp(-tt / 0.035);
        // The phase is summed step by step because the frequency moves; multiplying the current
        // frequency by the time would bend the sweep.
        ph += f / kRate;
        double v = std::sin(2 * kPi * ph) * std::exp(-tt / 0.12);
        // tanh flattens the wave's tops for a fuller sound. amp is applied outside it, so a
        // quieter kick keeps the same tone.
        s.add(i0 + i, float(amp * std::tanh(1.6 * v)));
    }
}

void snare(Sound& s, Rng& rng, double t, double amp) {
    long i0 = long(t * kRate);
    // The filters are new for each hit, so no ringing carries over from the one before.
    Biquad bp(Biquad::BandPass, 1800, 0.7), hp(Biquad::HighPass, 900, 0.7);
    for (int i = 0; i < int(0.25 * kRate); ++i) {
        double tt = double(i) / kRate;
        double n = hp.run(bp.run(rng.noise())) * std::exp(-tt / 0.07);
        double body = std::sin(2 * kPi * 185 * tt) * std::exp(-tt / 0.05) * 0.6;
        s.add(i0 + i, float(amp * (2.2 * n + body)), 0.05f);
    }
}

void hat(Sound& s, Rng& rng, double t, double amp, double len) {
    long i0 = long(t * kRate);
    Biquad hp(Biquad::HighPass, 7000, 0.8);
    for (int i = 0; i < int(len * kRate); ++i) {
        double tt = double(i) / kRate;
        // The decay scales with len, leaving under 4% at the cut-off, so short and long hats both
        // end quietly.
        s.add(i0 + i, float(amp * hp.run(rng.noise()) * std::exp(-tt / (len * 0.3))), 0.25f);
    }
}

void pluck(Sound& s, double t, double freq, double len, double amp, double cutoff, float pan,
           int harmonics = 8) {
    long i0 = long(t * kRate);
    Biquad lp(Biquad::LowPass, cutoff, 0.9);
    // Renders 0.15 s past len to hold the release, so notes overlap the next one and the last in a
    // loop wraps to its start.
    for (int i = 0; i < int((len + 0.15) * kRate); ++i) {
        double tt = double(i) / kRate;
        // A 4 ms rise avoids a click, then the note decays to about 16% by len, where the faster
        // release takes over.
        double env = std::min(1.0, tt / 0.004) * std::exp(-tt / (len * 0.55));
        if (tt > len) env *= std::exp(-(tt - len) / 0.03);
        double v = saw(freq * tt, harmonics);
        s.add(i0 + i, float(amp * env * lp.run(v)), pan);
    }
}

void pad(Sound& s, double t, double len, const std::vector<double>& notes, double amp, double beat) {
    long i0 = long(t * kRate);
    Biquad lpL(Biquad::LowPass, 1500, 0.7), lpR(Biquad::LowPass, 1500, 0.7);
    for (int i = 0; i < int((len + 0.3) * kRate); ++i) {
        double tt = double(i) / kRate;
        double env = std::min(1.0, tt / 0.06) * (tt > len ? std::exp(-(tt - len) / 0.12) : 1.0);
        // duck on every beat, as if the kick pushed the chords aside
        double within = std::fmod(tt, beat) / beat;
        // The level starts each beat at 0.55 and is full again after a third of it. It follows the
        // kick only if the pad starts on a beat and uses the same beat length.
        double duck = 0.55 + 0.45 * std::min(1.0, within * 3.0);
        double a = 0, b = 0;
        for (size_t k = 0; k < notes.size(); ++k) {
            double f = notes[k];
            // The left copy is 0.3% sharp and the right 0.3% flat, with different starting phases,
            // so the chord drifts slowly and sounds wide.
            a += saw(f * 1.003 * tt + 0.1 * double(k), 6);
            b += saw(f * 0.997 * tt + 0.37 * double(k), 6);
        }
        s.add(i0 + i, float(amp * env * duck * lpL.run(a)), -0.6f);
        s.add(i0 + i, float(amp * env * duck * lpR.run(b)), 0.6f);
    }
}

// A voice-like "ah"/"hey" from the crowd: a buzzing source through two formant filters.
void voice(Sound& s, Rng& rng, double t, double len, double pitch, double f1, double f2, double amp,
           float pan, double glide) {
    long i0 = long(t * kRate);
    Biquad a(Biquad::BandPass, f1, 5), b(Biquad::BandPass, f2, 6);
    double ph = 0;
    for (int i = 0; i < int(len * kRate); ++i) {
        double tt = double(i) / kRate, x = tt / len;
        // Half a sine over the whole length, with an extra linear ramp over the first 15%, so the
        // voice starts and ends at nothing.
        double env = std::sin(kPi * std::min(1.0, x)) * (x < 0.15 ? x / 0.15 : 1.0);
        // glide is the share by which the pitch has moved at the end (0.25 ends a quarter higher),
        // with a 1% vibrato on top.
        double f = pitch * (1 + glide * x) * (1 + 0.01 * std::sin(2 * kPi * 5.5 * tt));
        ph += f / kRate;
        double src = saw(ph, 12) + 0.25 * rng.noise();
        s.add(i0 + i, float(amp * env * (a.run(src) + 0.6 * b.run(src))), pan);
    }
}

void clap(Sound& s, Rng& rng, double t, double amp, float pan) {
    long i0 = long(t * kRate);
    // Each clap draws its own centre frequency, so a crowd of them does not sound like one clap
    // repeated.
    Biquad bp(Biquad::BandPass, rng.uni(900, 2600), 1.2);
    for (int i = 0; i < int(0.05 * kRate); ++i) {
        double tt = double(i) / kRate;
        s.add(i0 + i, float(amp * bp.run(rng.noise()) * std::exp(-tt / 0.009)), pan);
    }
}

void whistle(Sound& s, double t, double len, double f0, double f1, double amp, float pan) {
    long i0 = long(t * kRate);
    double ph = 0;
    for (int i = 0; i < int(len * kRate); ++i) {
        double tt = double(i) / kRate, x = tt / len;
        // The quarter sine climbs quickly and then levels off at f1: halfway through, about 71% of
        // the rise is done. A 30 Hz wobble rides on it.
        double f = f0 + (f1 - f0) * std::sin(kPi * 0.5 * x) + 30 * std::sin(2 * kPi * 7 * tt);
        ph += f / kRate;
        s.add(i0 + i, float(amp * std::sin(kPi * x) * std::sin(2 * kPi * ph)), pan);
    }
}

// Rumbling crowd bed: noise shaped by slow swells, plus many overlapping voices.
void crowdBed(Sound& s, Rng& rng, double level, double brightness, int voices, double voiceAmp,
              double swell) {
    Biquad lpL(Biquad::LowPass, 700 + 900 * brightness, 0.6),
        lpR(Biquad::LowPass, 700 + 900 * brightness, 0.6);
    Biquad bpL(Biquad::BandPass, 450 + 500 * brightness, 0.8),
        bpR(Biquad::BandPass, 480 + 500 * brightness, 0.8);
    // The swell rates below are rounded to whole cycles per length: for 8 s they become 3, 6 and 7
    // cycles. The sound must be stereo, since both channels are written directly.
    double len = double(s.size()) / kRate;
    // swells whose periods divide the loop, so the loop joins
    double f1 = std::round(len / 3.0) / len, f2 = std::round(len / 1.3) / len,
           f3 = std::round(len * 0.9) / len;
    for (int i = 0; i < kRate / 4; ++i) {  // settle the filters so the loop does not start from silence
        double nl = rng.noise(), nr = rng.noise();
        lpL.run(nl);
        bpL.run(nl);
        lpR.run(nr);
        bpR.run(nr);
    }
    for (size_t i = 0; i < s.size(); ++i) {
        double tt = double(i) / kRate;
        // The three weights add up to 1, so the level stays within 1 ± swell.
        double mod = 1 + swell * (0.5 * std::sin(2 * kPi * f1 * tt) + 0.3 * std::sin(2 * kPi * f2 * tt + 1) +
                                  0.2 * std::sin(2 * kPi * f3 * tt + 2));
        double nl = rng.noise(), nr = rng.noise();
        s.l[i] += float(level * mod * (lpL.run(nl) * 0.8 + bpL.run(nl) * 1.6));
        s.r[i] += float(level * mod * (lpR.run(nr) * 0.8 + bpR.run(nr) * 1.6));
    }
    const double formants[][2] = {{700, 1200}, {550, 1800}, {400, 2000}, {650, 1100}, {500, 1000}};
    for (int v = 0; v < voices; ++v) {
        // The 5 must match the number of formant rows.
        const auto& f = formants[rng.gen() % 5];
        // About three voices in ten are raised by 1.6, reaching up to 416 Hz, for a mix of low and
        // high voices.
        double pitch = rng.uni(110, 260) * (rng.uni() < 0.3 ? 1.6 : 1.0);
        // A voice may start right up to the end of the bed; in a loop Sound::add() carries the
        // rest round to the beginning.
        voice(s, rng, rng.uni(0, len), rng.uni(0.25, 0.9), pitch, f[0], f[1], voiceAmp * rng.uni(0.4, 1.0),
              float(rng.uni(-0.9, 0.9)), rng.uni(-0.15, 0.25));
    }
}

// Inharmonic partials struck once: bells and steel.
void strike(Sound& s, Rng& rng, double t, double f0, const std::vector<double>& ratios,
            const std::vector<double>& amps, const std::vector<double>& decays, double amp, double len) {
    long i0 = long(t * kRate);
    Biquad hp(Biquad::HighPass, 2500, 0.7);
    for (int i = 0; i < int(len * kRate); ++i) {
        double tt = double(i) / kRate;
        double v = 0;
        // amps and decays are indexed by the same k, so they must be at least as long as ratios.
        for (size_t k = 0; k < ratios.size(); ++k) {
            double f = f0 * ratios[k];
            // A weaker copy 0.2% sharp beats against each partial; at 1040 Hz that is a shimmer of
            // about two beats a second.
            v += amps[k] * std::exp(-tt / decays[k]) *
                 (std::sin(2 * kPi * f * tt) + 0.3 * std::sin(2 * kPi * f * 1.002 * tt));
        }
        // A burst of bright noise, gone in a few hundredths of a second, gives the impact. The 0.8
        // ms ramp below still starts it from zero.
        v += 1.2 * hp.run(rng.noise()) * std::exp(-tt / 0.006);
        s.add(i0 + i, float(amp * v * std::min(1.0, tt / 0.0008)));
    }
}

// ------------------------------------------------------------------ the sounds

Sound music() {
    // A beat is 0.5 s and a bar 2 s, so eight bars make a 16 s loop.
    const double bpm = 120, beat = 60.0 / bpm, bar = 4 * beat;
    const int bars = 8;
    Sound s(bars * bar, 2, true);
    Rng rng(101);
    // A minor: Am F C G | Am F C E
    const int roots[bars] = {45, 41, 48, 43, 45, 41, 48, 40};
    // Semitones from each bar's root to its third: 3 for a minor chord, 4 for a major. Keep it in
    // step with the roots.
    const int thirds[bars] = {3, 4, 4, 4, 3, 4, 4, 4};
    // Drums get their own mono track so they can take a lighter reverb than the notes. The pan
    // values in snare() and hat() have no effect on it.
    Sound d(bars * bar, 1, true);
    for (int b = 0; b < bars; ++b) {
        double t0 = b * bar;
        int root = roots[b];
        for (int q = 0; q < 4; ++q) kick(d, t0 + q * beat, 0.9);
        snare(d, rng, t0 + beat, 0.45);
        snare(d, rng, t0 + 3 * beat, 0.45);
        // An extra, softer snare half a beat before the bar line leads out of every fourth bar.
        if (b % 4 == 3) snare(d, rng, t0 + 3.5 * beat, 0.25);
        for (int e = 0; e < 8; ++e)
            hat(d, rng, t0 + e * beat / 2 + (e % 2 ? 0.012 : 0), e % 2 ? 0.16 : 0.1, e == 7 ? 0.18 : 0.05);
        // bass: driving eighths with an octave lift on the off-beats
        for (int e = 0; e < 8; ++e) {
            // The fourth and eighth notes of each bar jump an octave.
            double f = midi(root + ((e % 4 == 3) ? 12 : 0));
            pluck(s, t0 + e * beat / 2, f, beat / 2 * 0.9, 0.42, 900, 0.0f, 10);
        }
        pad(s, t0, bar - 0.02,
            {midi(root + 12), midi(root + 12 + thirds[b]), midi(root + 19), midi(root + 24)}, 0.05, beat);
        // a bright arpeggio over the second half of the loop
        if (b >= 4) {
            // Semitones above the root two octaves up; the fifth step takes the bar's own third,
            // so the figure fits minor and major chords.
            const int steps[8] = {0, 7, 12, 7, thirds[b] + 12, 7, 12, 19};
            for (int e = 0; e < 8; ++e)
                pluck(s, t0 + e * beat / 2, midi(root + 24 + steps[e]), beat / 2 * 0.7, 0.1, 3200,
                      e % 2 ? 0.4f : -0.4f, 6);
        }
        // a short hook at the start of every other bar
        if (b % 2 == 0) {
            // The notes fall three quarters of a beat apart, against the straight eighths of the
            // bass, and an octave higher in the second half.
            const int hook[3] = {12, 10, 7};
            for (int k = 0; k < 3; ++k)
                pluck(s, t0 + (k * 0.75) * beat, midi(root + 24 + hook[k] + (b >= 4 ? 12 : 0)), beat * 0.6,
                      0.09, 2600, 0.2f, 5);
        }
    }
    reverb(d.l, 0.15, 0.7, true);
    reverb(s.l, 0.25, 0.75, true);
    reverb(s.r, 0.25, 0.75, true);
    for (size_t i = 0; i < s.size(); ++i) {
        // Drums and notes are squashed together after their reverbs, so loud kicks press the rest
        // down a little and the sum stays within ±1.
        s.l[i] = std::tanh(0.8f * (s.l[i] + d.l[i]));
        s.r[i] = std::tanh(0.8f * (s.r[i] + d.l[i]));
    }
    normalise(s, -1.0);
    return s;
}

Sound crowd() {
    Sound s(8.0, 2, true);
    Rng rng(202);
    crowdBed(s, rng, 0.18, 0.2, 220, 0.05, 0.35);
    for (int i = 0; i < 18; ++i) clap(s, rng, rng.uni(0, 8), 0.25, float(rng.uni(-0.8, 0.8)));
    reverb(s.l, 0.3, 0.8, true);
    reverb(s.r, 0.3, 0.8, true);
    // Filtering comes after the reverb so the echoes are dulled too, and before normalise(),
    // because it changes the peak.
    lowpassLoop(s.l, 4500);
    lowpassLoop(s.r, 4500);
    normalise(s, -3.0);
    return s;
}

Sound cheering() {
    Sound s(6.0, 2, true);
    Rng rng(303);
    // Compared with crowd(), the bed is brighter and has nearly twice the voices, for excitement
    // rather than murmur.
    crowdBed(s, rng, 0.22, 0.9, 420, 0.08, 0.25);
    for (int i = 0; i < 500; ++i) clap(s, rng, rng.uni(0, 6), rng.uni(0.2, 0.5), float(rng.uni(-0.9, 0.9)));
    for (int i = 0; i < 7; ++i) {
        // Kept in a variable because the end pitch is a multiple of it, so each whistle rises by
        // 20 to 50%.
        double f0 = rng.uni(1400, 2200);
        whistle(s, rng.uni(0, 6), rng.uni(0.3, 0.7), f0, f0 * rng.uni(1.2, 1.5), 0.05,
                float(rng.uni(-0.7, 0.7)));
    }
    reverb(s.l, 0.3, 0.8, true);
    reverb(s.r, 0.3, 0.8, true);
    lowpassLoop(s.l, 7000);
    lowpassLoop(s.r, 7000);
    normalise(s, -2.0);
    return s;
}

Sound applause() {
    Sound s(4.0, 2);
    Rng rng(404);
    // The power pulls the times forward: a draw of 0.5 lands at about 1.19 s, so half the claps
    // come before that. None starts after 3.6 s, which leaves room for the reverb to die away, and
    // late claps are also softer.
    for (int i = 0; i < 700; ++i) {
        // dense at first, thinning out towards the end
        double t = 3.6 * std::pow(rng.uni(), 1.6);
        clap(s, rng, t, rng.uni(0.3, 0.7) * (1.0 - 0.6 * t / 3.6), float(rng.uni(-0.9, 0.9)));
    }
    reverb(s.l, 0.35, 0.8, false);
    reverb(s.r, 0.35, 0.8, false);
    normalise(s, -2.0);
    edges(s, 30);
    return s;
}

Sound bell() {
    Sound s(3.0);
    Rng rng(505);
    const std::vector<double> ratios = {1.0, 1.51, 2.0, 2.74, 3.93, 5.4};
    const std::vector<double> amps = {1.0, 0.55, 0.45, 0.35, 0.22, 0.12};
    const std::vector<double> decays = {1.3, 0.9, 0.75, 0.5, 0.35, 0.22};
    // Three strokes at 0.02, 0.38 and 0.74 s ring over each other. The last would outlast the 3 s,
    // so add() drops its end and edges() smooths the cut.
    for (int k = 0; k < 3; ++k) strike(s, rng, 0.02 + k * 0.36, 1040, ratios, amps, decays, 0.5, 2.6);
    reverb(s.l, 0.25, 0.78, false);
    normalise(s, -2.0);
    edges(s, 20);
    return s;
}

Sound punch(int kind) {
    struct P {
        double f0, f1, decay, noise, cutoff, len;
    };
    const P ps[4] = {{150, 55, 0.13, 0.55, 3000, 0.35},
                     {125, 48, 0.17, 0.45, 2200, 0.4},
                     {185, 72, 0.09, 0.65, 4500, 0.3},
                     {105, 38, 0.3, 0.75, 1800, 0.8}};
    // kind must be 1 to 4, as it indexes the table without a check.
    const P& p = ps[kind - 1];
    Sound s(p.len);
    Rng rng(600 + unsigned(kind));
    Biquad lp(Biquad::LowPass, p.cutoff, 0.8);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double tt = double(i) / kRate;
        // The pitch falls from f0 to f1 with a 30 ms time constant; kind 1 goes from 150 towards
        // 55 Hz.
        double f = p.f1 + (p.f0 - p.f1) * std::exp(-tt / 0.03);
        ph += f / kRate;
        double body = std::sin(2 * kPi * ph) * std::exp(-tt / p.decay);
        double crack = lp.run(rng.noise()) * std::exp(-tt / 0.018) * p.noise * 2.0;
        // The factor 2.2 drives body and crack hard into tanh, which fuses them into one dense
        // hit.
        s.l[i] += float(std::tanh(2.2 * (body + crack)));
    }
    if (kind == 4) {
        // the slam: a second, duller thud of the mat and a short room tail
        Biquad lp2(Biquad::LowPass, 400, 0.7);
        for (size_t i = 0; i < size_t(0.25 * kRate); ++i) {
            double tt = double(i) / kRate;
            // The thud starts 60 ms after the blow and ends by 0.31 s, well inside the 0.8 s of
            // this kind.
            s.add(long(0.06 * kRate) + long(i),
                  float(0.7 * lp2.run(rng.noise()) * std::exp(-tt / 0.06) * 3.0));
        }
        reverb(s.l, 0.25, 0.7, false);
    }
    normalise(s, -5.0);
    edges(s, 2);
    return s;
}

Sound miss() {
    Sound s(0.45);
    Rng rng(707);
    Biquad bp;
    for (size_t i = 0; i < s.size(); ++i) {
        double x = double(i) / double(s.size());
        // The band sweeps from 350 Hz up to 1950 Hz and back while the level swells and fades with
        // it, giving a whoosh. Retuning on each sample relies on set() keeping the filter's
        // history.
        bp.set(Biquad::BandPass, 350 + 1600 * std::sin(kPi * x), 1.3);
        double env = std::pow(std::sin(kPi * x), 2);
        s.l[i] = float(bp.run(rng.noise()) * env * 2.5);
    }
    normalise(s, -4.0);
    edges(s, 5);
    return s;
}

Sound illegal() {
    Sound s(1.4);
    Rng rng(808);
    const std::vector<double> ratios = {1.0, 2.58, 4.05, 6.01, 8.19, 11.2};
    const std::vector<double> amps = {1.0, 0.8, 0.6, 0.5, 0.35, 0.2};
    const std::vector<double> decays = {0.6, 0.45, 0.35, 0.26, 0.2, 0.14};
    strike(s, rng, 0.0, 392, ratios, amps, decays, 0.5, 1.3);
    // The second, weaker strike comes 0.11 s later, slightly higher and with much shorter decays,
    // like a rattle after the main clang.
    strike(s, rng, 0.11, 405, ratios, amps, {0.25, 0.2, 0.15, 0.12, 0.1, 0.08}, 0.22, 0.6);
    // the thud of steel on the wrestler
    for (size_t i = 0; i < size_t(0.2 * kRate); ++i) {
        // This writes to the buffer directly rather than through add(), so the 0.2 s must stay
        // shorter than the sound.
        double tt = double(i) / kRate;
        s.l[i] +=
            float(0.8 * std::sin(2 * kPi * (60 + 60 * std::exp(-tt / 0.02)) * tt) * std::exp(-tt / 0.07));
    }
    reverb(s.l, 0.3, 0.75, false);
    normalise(s, -1.0);
    edges(s, 20);
    return s;
}

void writeWav(const Sound& s, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    // Numbers are written in the machine's own byte order. WAV wants little-endian, so this needs
    // a little-endian host.
    auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    uint32_t frames = uint32_t(s.size()), bytes = frames * uint32_t(s.channels) * 2;
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts everything after itself: 36 bytes of remaining header plus the samples.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    // Format 1 means plain uncompressed PCM.
    u16(1);
    u16(uint16_t(s.channels));
    u32(kRate);
    u32(kRate * uint32_t(s.channels) * 2);
    u16(uint16_t(s.channels * 2));
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    std::vector<int16_t> out;
    out.reserve(frames * size_t(s.channels));
    for (size_t i = 0; i < s.size(); ++i) {
        // Clamping comes first because a value beyond ±1 would not fit in 16 bits. Stereo samples
        // alternate left and right, as WAV requires.
        out.push_back(int16_t(std::lround(std::clamp(s.l[i], -1.0f, 1.0f) * 32767)));
        if (s.channels == 2) out.push_back(int16_t(std::lround(std::clamp(s.r[i], -1.0f, 1.0f) * 32767)));
    }
    std::fwrite(out.data(), 2, out.size(), f);
    // fclose() writes out what is still buffered, so a late failure such as a full disk can show
    // up here.
    if (std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The table holds functions, so only the requested sound is rendered.
    const std::map<std::string, std::function<Sound()>> sounds = {
        {"LoopingMusic", music},
        {"Crowd", crowd},
        {"Cheering", cheering},
        {"Applause", applause},
        {"Bell", bell},
        {"Miss", miss},
        {"IllegalMove", illegal},
        {"Punch1", [] { return punch(1); }},
        {"Punch2", [] { return punch(2); }},
        {"Punch3", [] { return punch(3); }},
        {"Punch4", [] { return punch(4); }},
    };
    // argc is tested first, so argv[1] is not looked up when it is missing. This check also
    // guarantees that at() below finds its entry.
    if (argc != 3 || !sounds.count(argv[1])) {
        std::fprintf(stderr, "usage: %s NAME OUT.wav\nnames:", argv[0]);
        for (const auto& [name, fn] : sounds) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    writeWav(sounds.at(argv[1])(), argv[2]);
    return 0;
}
