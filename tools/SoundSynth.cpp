// Writes the game's sound effects and music loop as 16-bit mono WAV files.
// Everything is computed from fixed formulas and a fixed-seed noise source, so every run writes the same bytes.
//
//   ludo_synth OUTPUT_DIR
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

using Samples = std::vector<double>;

// Deterministic noise: a 32-bit xorshift with a fixed seed per sound.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

double NoteHz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

int Len(double seconds) {
    return static_cast<int>(std::lround(seconds * Rate));
}

// Adds a decaying bell-like tone (a few inharmonic partials) starting at `start` seconds.
void AddBell(Samples& out, double start, double hz, double amp, double decay, bool wrap = false) {
    static constexpr std::array<std::pair<double, double>, 4> partials{
        {{1.0, 1.0}, {2.0, 0.35}, {3.01, 0.12}, {4.2, 0.05}}};
    const int first = Len(start);
    const int length = Len(decay * 7.0);
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (auto [ratio, weight] : partials)
            v += weight * std::sin(2 * Pi * hz * ratio * t) * std::exp(-t * ratio / decay);
        const int at = first + i;
        if (wrap)
            out[static_cast<size_t>(at) % out.size()] += amp * attack * v;
        else if (at < static_cast<int>(out.size()))
            out[static_cast<size_t>(at)] += amp * attack * v;
    }
}

// A soft pad note: two slightly detuned sines with slow attack and release, wrapped into a loop buffer.
void AddPad(Samples& loop, double start, double seconds, double hz, double amp) {
    const int first = Len(start);
    const int length = Len(seconds + 0.4);
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double env = std::min(1.0, t / 0.25) * (t < seconds ? 1.0 : std::exp(-(t - seconds) / 0.12));
        const double v = std::sin(2 * Pi * hz * t) + 0.6 * std::sin(2 * Pi * hz * 1.004 * t + 0.5) +
                         0.15 * std::sin(2 * Pi * hz * 2 * t);
        loop[static_cast<size_t>(first + i) % loop.size()] += amp * env * v / 1.75;
    }
}

Samples Click() {
    Samples s(static_cast<size_t>(Len(0.06)));
    Noise noise(0x1234u);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        s[i] = 0.55 * std::sin(2 * Pi * 1750 * t) * std::exp(-t / 0.008) + 0.18 * noise.Next() * std::exp(-t / 0.003);
    }
    return s;
}

Samples Gold() {
    Samples s(static_cast<size_t>(Len(0.7)));
    AddBell(s, 0.0, NoteHz(14), 0.45, 0.09);  // B5
    AddBell(s, 0.09, NoteHz(19), 0.5, 0.12);  // E6
    return s;
}

Samples Right() {
    Samples s(static_cast<size_t>(Len(0.75)));
    const std::array<int, 4> arpeggio{3, 7, 10, 15};  // C5 E5 G5 C6
    for (size_t k = 0; k < arpeggio.size(); ++k)
        AddBell(s, 0.07 * static_cast<double>(k), NoteHz(arpeggio[k]), 0.32, k + 1 == arpeggio.size() ? 0.12 : 0.06);
    return s;
}

Samples Eat() {
    Samples s(static_cast<size_t>(Len(0.32)));
    Noise noise(0xBEEFu);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double hz = 620.0 * std::exp(-t * 6.0) + 110.0;  // falling "whoop"
        phase += 2 * Pi * hz / Rate;
        // A softened square: the sum of three odd harmonics.
        const double tone = std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
        const double env = std::min(1.0, t / 0.005) * std::exp(-t / 0.12);
        s[i] = 0.4 * tone * env + 0.25 * noise.Next() * std::exp(-t / 0.015);
    }
    return s;
}

Samples PieceMove() {
    Samples s(static_cast<size_t>(Len(0.09)));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        phase += 2 * Pi * (380.0 + 260.0 * std::exp(-t / 0.01)) / Rate;  // a wooden "tok"
        s[i] = 0.6 * std::sin(phase) * std::min(1.0, t / 0.002) * std::exp(-t / 0.022);
    }
    return s;
}

// The die tumbling: a handful of knocks, closer and softer as it settles.
Samples Dice() {
    Samples s(static_cast<size_t>(Len(0.42)));
    Noise noise(0xD1CEu);
    double at = 0, gap = 0.075, amp = 0.55;
    for (int hit = 0; hit < 7; ++hit) {
        const int first = Len(at);
        const double hz = 900.0 + 140.0 * (hit % 3);
        for (int i = 0; i < Len(0.035) && first + i < static_cast<int>(s.size()); ++i) {
            const double t = static_cast<double>(i) / Rate;
            const double knock = std::sin(2 * Pi * hz * t) * std::exp(-t / 0.006) + 0.6 * noise.Next() * std::exp(-t / 0.004);
            s[static_cast<size_t>(first + i)] += amp * knock;
        }
        at += gap;
        gap *= 0.78;
        amp *= 0.82;
    }
    return s;
}

// A six: a quick rising fifth, bright enough to be heard over the music.
Samples Six() {
    Samples s(static_cast<size_t>(Len(0.6)));
    AddBell(s, 0.0, NoteHz(7), 0.36, 0.07);    // E5
    AddBell(s, 0.08, NoteHz(14), 0.4, 0.1);    // B5
    AddBell(s, 0.16, NoteHz(19), 0.34, 0.12);  // E6
    return s;
}

// The win: a rising fanfare that lands on a held major chord.
Samples Win() {
    Samples s(static_cast<size_t>(Len(2.0)));
    const std::array<int, 6> run{-9, -5, -2, 3, 7, 10};  // C4 E4 G4 C5 E5 G5
    for (size_t k = 0; k < run.size(); ++k) AddBell(s, 0.09 * static_cast<double>(k), NoteHz(run[k]), 0.26, 0.07);
    for (int note : {3, 7, 10, 15}) AddBell(s, 0.6, NoteHz(note), 0.2, 0.25);
    Samples pad(s.size());
    for (int note : {-9, -5, -2}) AddPad(pad, 0.6, 0.9, NoteHz(note), 0.09);
    for (size_t i = 0; i < s.size(); ++i) s[i] += pad[i];
    return s;
}

// Sixteen bars at 92 beats a minute in four phrases that share a key but not a progression, with a melody
// drawn by a seeded walk over the pentatonic scale: long enough (about 42 s) that a long match does not hear it
// circle. Notes that ring past the end wrap to the start, so the loop has no seam.
Samples Bgm() {
    constexpr double Beat = 60.0 / 92.0;
    constexpr double Bar = 4 * Beat;
    using Chord = std::array<int, 3>;
    const Chord C{-9, -5, -2}, Am{-12, -9, -5}, F{-16, -12, -9}, G{-14, -10, -7}, Dm{-19, -16, -12}, Em{-17, -14, -10};
    const std::array<Chord, 16> chords{C, Am, F, G, F, G, Em, Am, Dm, G, C, Am, F, Dm, G, C};
    const std::array<int, 10> scale{3, 5, 7, 10, 12, 15, 17, 19, 22, 24};  // C major pentatonic, C5 up
    Samples loop(static_cast<size_t>(Len(static_cast<double>(chords.size()) * Bar)));
    Noise walk(0x5EEDu);
    int degree = 4;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const double at = Bar * static_cast<double>(bar);
        const Chord& chord = chords[bar];
        for (int note : chord) AddPad(loop, at, Bar - 0.15, NoteHz(note), 0.045);
        AddPad(loop, at, Bar - 0.15, NoteHz(chord[0] - 12), 0.06);  // bass
        // An arpeggio under the melody, quieter in the second and fourth phrases so the texture breathes.
        const double arpAmp = (bar / 4) % 2 == 0 ? 0.08 : 0.05;
        for (int k = 0; k < 8; ++k)
            AddBell(loop, at + Beat / 2 * k, NoteHz(chord[static_cast<size_t>(k % 3)] + 12), arpAmp, 0.09, true);
        // The melody rests on the last bar of each phrase.
        if (bar % 4 == 3) continue;
        for (int k = 0; k < 4; ++k) {
            const double r = walk.Next();
            if (std::abs(r) < 0.15) continue;  // a rest now and then
            degree += r > 0.55 ? 2 : r > 0 ? 1 : r > -0.55 ? -1 : -2;
            degree = std::clamp(degree, 0, static_cast<int>(scale.size()) - 1);
            AddBell(loop, at + Beat * k, NoteHz(scale[static_cast<size_t>(degree)]), 0.09, 0.16, true);
        }
    }
    return loop;
}

// Short ramps at both ends of an effect, so that it never starts or stops with a click.
Samples Faded(Samples s) {
    const size_t in = static_cast<size_t>(Len(0.001)), out = static_cast<size_t>(Len(0.008));
    for (size_t i = 0; i < s.size(); ++i) {
        double g = 1;
        if (i < in) g = static_cast<double>(i) / static_cast<double>(in);
        if (s.size() - i <= out) g = std::min(g, static_cast<double>(s.size() - 1 - i) / static_cast<double>(out));
        s[i] *= g;
    }
    return s;
}

void Put16(std::string& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string EncodeWav(const Samples& s) {
    std::string b;
    const auto dataBytes = static_cast<uint32_t>(s.size() * 2);
    b += "RIFF";
    Put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, Rate);
    Put32(b, Rate * 2);
    Put16(b, 2);
    Put16(b, 16);
    b += "data";
    Put32(b, dataBytes);
    for (double v : s) {
        const double limited = std::tanh(v);  // soft limit instead of hard clipping
        const auto q = static_cast<int16_t>(std::lround(limited * 32000.0));
        Put16(b, static_cast<uint16_t>(q));
    }
    return b;
}

// Written beside the target and renamed over it, so that two builds writing at once never leave a torn file.
bool WriteAtomically(const std::filesystem::path& file, const std::string& bytes) {
    const std::filesystem::path tmp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.good()) {
            std::fprintf(stderr, "ludo_synth: cannot write %s\n", tmp.string().c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::fprintf(stderr, "ludo_synth: cannot rename %s: %s\n", tmp.string().c_str(), ec.message().c_str());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ludo_synth OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "ludo_synth: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    const std::array<std::pair<const char*, Samples (*)()>, 9> sounds{{{"bgm", Bgm},
                                                                       {"click", Click},
                                                                       {"gold", Gold},
                                                                       {"right", Right},
                                                                       {"eat", Eat},
                                                                       {"pieceMove", PieceMove},
                                                                       {"dice", Dice},
                                                                       {"six", Six},
                                                                       {"win", Win}}};
    bool ok = true;
    for (auto& [name, make] : sounds) {
        const bool loop = std::string(name) == "bgm";  // a loop has no ends to soften
        ok = WriteAtomically(dir / (std::string(name) + ".wav"), EncodeWav(loop ? make() : Faded(make()))) && ok;
    }
    return ok ? 0 : 1;
}
