/*
 * Builds the game's four tunes, each from a Song description rendered into a LoopBuffer. Parts are
 * written as text: "pitch/length" note tokens with bar lines, one chord name per bar, and 16-step
 * drum strings. ParsePart and ParseChords turn that text into Note and Chord lists; they warn on
 * stderr when bar lengths do not add up but go on anyway. Render converts sixteenths to sample
 * positions and lays down the melody and counter melody. It then walks bar by bar, adding pad,
 * bass, an optional arpeggio and drums from that bar's chord, and finishes with echo and Master.
 * Each public function only fills a Song and calls Render.
 */
#include "music.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {

namespace {

// A note of a written part: MIDI pitch (-1 rest) and length in sixteenths.
struct Note {
    // MIDI note number from ParsePitch. A rest (-1) is skipped by Render, but its length still
    // advances time.
    int pitch;
    int len;
};

// The octave digits follow the letter and an optional sharp or flat, so C4 is 60. Examples: "C5"
// gives 0 + 12 × 6 = 72, "F#5" gives 78, and "Bb4" gives 10 + 60 = 70. The letter must be an
// uppercase A to G.
int ParsePitch(const std::string& s) {
    if (s == "r")
        return -1;
    static const int kBase[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int p = kBase[s[0] - 'A'];
    size_t i = 1;
    if (s[i] == '#')
        ++p, ++i;
    else if (s[i] == 'b')
        --p, ++i;
    return p + 12 * (std::atoi(s.c_str() + i) + 1);
}

// "C5/4 E5/2 r/2 | ..." — bars are marked for the reader and checked.
// Bar lines may touch their neighbours; give them room before splitting.
std::string SpaceBars(std::string text) {
    // Stepping past the inserted " | " avoids finding the same bar line again. "E5/4|F5/4" becomes
    // "E5/4 | F5/4", which matters where one string piece ends in "|" and the next starts with a
    // note.
    for (size_t i = 0; (i = text.find('|', i)) != std::string::npos; i += 3)
        text.replace(i, 1, " | ");
    return text;
}

// Counts sixteenths as it goes, checking each bar against 16 and the whole part against bars × 16.
// Mismatches are only printed, and the notes are returned as parsed.
std::vector<Note> ParsePart(const std::string& text, int bars) {
    std::vector<Note> notes;
    std::istringstream in(SpaceBars(text));
    std::string tok;
    int total = 0, barStart = 0;
    while (in >> tok) {
        if (tok == "|") {
            if ((total - barStart) != 16)
                std::fprintf(stderr, "assetgen: bar of %d sixteenths near %d\n", total - barStart,
                             total);
            barStart = total;
            continue;
        }
        const size_t slash = tok.find('/');
        // The text after the slash is the length, so "F#5/6" is pitch 78 held for six sixteenths.
        notes.push_back({ParsePitch(tok.substr(0, slash)), std::atoi(tok.c_str() + slash + 1)});
        total += notes.back().len;
    }
    if (total != bars * 16)
        std::fprintf(stderr, "assetgen: part is %d sixteenths, not %d\n", total, bars * 16);
    return notes;
}

struct Chord {
    int root;  // pitch class
    bool minor, seventh;
};

std::vector<Chord> ParseChords(const std::string& text) {
    std::vector<Chord> out;
    std::istringstream in(SpaceBars(text));
    std::string tok;
    while (in >> tok) {
        if (tok == "|")
            continue;
        // The letter and any accidental get an octave "0" appended so ParsePitch can read them; %
        // 12 then keeps only the pitch class. "Bm" parses "B0" as 23, which gives 11.
        Chord c{ParsePitch(tok.substr(0, tok[1] == '#' || tok[1] == 'b' ? 2 : 1) + "0") % 12, false,
                false};
        // Any 'm' marks the chord minor, and any '7' adds the tone ten semitones up, so "A7" is a
        // major chord with that extra tone.
        c.minor = tok.find('m') != std::string::npos;
        c.seventh = tok.find('7') != std::string::npos;
        out.push_back(c);
    }
    return out;
}

// Chord tones near a given register.
std::vector<int> Voicing(const Chord& c, int low) {
    // Each tone is folded into the octave [low, low + 12), so the result stays in root, third,
    // fifth order rather than pitch order. D major at 55 gives 62, 66 and 57.
    std::vector<int> tones = {0, c.minor ? 3 : 4, 7};
    if (c.seventh)
        tones.push_back(10);
    std::vector<int> out;
    for (int t : tones) {
        int p = c.root + t;
        while (p < low)
            p += 12;
        while (p >= low + 12)
            p -= 12;
        out.push_back(p);
    }
    return out;
}

enum class BassStyle { Roots, DrivingEighths, RootFifth, Long };

struct Song {
    float bpm;
    int bars;
    std::string chords, melody, counter;  // counter melody may be empty
    Instrument lead, counterInst, pad, bass, arp;
    BassStyle bassStyle;
    bool arpeggio;
    // Drum lines, 16 steps per bar: x = hit, o = soft/open hit, . = rest.
    std::string kick, snare, hat, fillSnare;
    float echoSeconds, echoFeedback, echoMix;
    float rmsDb;
};

LoopBuffer Render(const Song& s) {
    // Samples per sixteenth: a beat lasts 60 / bpm seconds and holds four sixteenths. At 126 bpm
    // that is about 0.119 s × kRate.
    const double sixteenth = 60.0 / s.bpm / 4.0 * kRate;
    // Positions round to the nearest sample. Lengths are taken as at(end) − at(start), so
    // consecutive notes meet exactly instead of drifting by accumulated rounding.
    auto at = [&](double steps) { return static_cast<size_t>(steps * sixteenth + 0.5); };
    LoopBuffer buf(at(s.bars * 16));
    const auto chords = ParseChords(s.chords);

    // Each note starts at the running step count, and its seed is offset by that step.
    auto playPart = [&](const std::vector<Note>& part, const Instrument& inst, float vel, float pan,
                        uint32_t seed) {
        int step = 0;
        for (const Note& n : part) {
            if (n.pitch >= 0)
                PlayNote(buf, at(step), at(step + n.len) - at(step), static_cast<float>(n.pitch),
                         inst, vel, pan, seed + step);
            step += n.len;
        }
    };
    // The melody sits slightly right of centre and the counter melody left of it. The counter is
    // parsed only when its text is given.
    playPart(ParsePart(s.melody, s.bars), s.lead, 1.0f, 0.1f, 100);
    if (!s.counter.empty())
        playPart(ParsePart(s.counter, s.bars), s.counterInst, 0.8f, -0.35f, 200);

    for (int bar = 0; bar < s.bars; ++bar) {
        // One chord per bar; the list repeats if it holds fewer chords than the song has bars.
        const Chord& c = chords[bar % chords.size()];
        const int b0 = bar * 16;
        // Pad: the chord held across the bar, spread a little in stereo.
        const auto pad = Voicing(c, 55);
        // Pad tones are panned −0.5, 0 and 0.5 in tone order, and a seventh's fourth tone lands at
        // 1.0.
        for (size_t k = 0; k < pad.size(); ++k)
            PlayNote(buf, at(b0), at(b0 + 16) - at(b0), static_cast<float>(pad[k]), s.pad, 0.55f,
                     -0.5f + k * 0.5f, 300 + bar);
        // Bass.
        const int root = c.root + 36 + (c.root > 7 ? -12 : 0) + 12 * 0;
        // Roots C to G land on MIDI 36..43, and G# to B an octave lower at 32..35. For example, D
        // gives 38 and A gives 33.
        const int fifth = root + 7;
        switch (s.bassStyle) {
            case BassStyle::Roots:
                // A quarter note on each beat, each 3.2 sixteenths long, with the fifth on the
                // fourth beat and the downbeat loudest.
                for (int q = 0; q < 4; ++q)
                    PlayNote(buf, at(b0 + q * 4), at(3.2),
                             static_cast<float>(q == 3 ? fifth : root), s.bass,
                             q == 0 ? 1.0f : 0.85f, 0, 1);
                break;
            case BassStyle::DrivingEighths:
                // Eighth notes; e = 3 and e = 7 jump an octave up, and the off-beats are softer.
                for (int e = 0; e < 8; ++e)
                    PlayNote(buf, at(b0 + e * 2), at(1.6),
                             static_cast<float>(e % 4 == 3 ? root + 12 : root), s.bass,
                             e % 2 ? 0.8f : 1.0f, 0, 1);
                break;
            case BassStyle::RootFifth: {
                const int line[4] = {root, fifth, root + 12, fifth};
                for (int q = 0; q < 4; ++q)
                    PlayNote(buf, at(b0 + q * 4), at(3.4), static_cast<float>(line[q]), s.bass,
                             1.0f, 0, 1);
                break;
            }
            // Two half-bar notes, each ending 200 samples before the next starts. Odd bars move to
            // the fifth for the second half.
            case BassStyle::Long:
                PlayNote(buf, at(b0), at(b0 + 8) - at(b0) - 200, static_cast<float>(root), s.bass,
                         1.0f, 0, 1);
                PlayNote(buf, at(b0 + 8), at(b0 + 16) - at(b0 + 8) - 200,
                         static_cast<float>(bar % 2 ? fifth : root), s.bass, 0.8f, 0, 1);
                break;
        }
        // Arpeggio sparkle in sixteenths.
        if (s.arpeggio) {
            const auto tones = Voicing(c, 72);
            for (int k = 0; k < 16; ++k) {
                // The tone index runs 0, 1, 2, 1 within each beat, and steps 4–7 and 12–15 sound
                // an octave higher, with the pan alternating left and right.
                const int idx = (k % 4 == 3) ? 1 : k % 4;
                PlayNote(buf, at(b0 + k), at(0.9),
                         static_cast<float>(tones[idx % tones.size()] + (k % 8 >= 4 ? 12 : 0)),
                         s.arp, k % 4 == 0 ? 1.0f : 0.7f, k % 2 ? 0.45f : -0.45f, 400 + k);
            }
        }
        // Drums; every fourth bar ends with a fill, every eighth starts with a crash.
        const bool fillBar = bar % 4 == 3 && !s.fillSnare.empty();
        // Fills fall on bars 3, 7, 11, … counting from zero, and only when the song gives a fill
        // line.
        const std::string& snareLine = fillBar ? s.fillSnare : s.snare;
        for (int k = 0; k < 16; ++k) {
            const size_t t = at(b0 + k);
            const uint32_t seed = static_cast<uint32_t>(bar * 16 + k);
            // A non-empty drum line must be at least 16 characters long, since steps 0–15 index
            // it. 'x' plays at full strength and any other character except '.' at the softer
            // level.
            if (!s.kick.empty() && s.kick[k] != '.')
                Kick(buf, t, s.kick[k] == 'x' ? 1.0f : 0.6f);
            if (!snareLine.empty() && snareLine[k] != '.')
                Snare(buf, t, snareLine[k] == 'x' ? 0.9f : 0.45f, seed);
            if (!s.hat.empty() && s.hat[k] != '.')
                HiHat(buf, t, s.hat[k] == 'x' ? 0.9f : 0.6f, s.hat[k] == 'o', seed);
        }
        // The crash also needs a snare line, so a song without one has no crashes.
        if (bar % 8 == 0 && !s.snare.empty())
            Crash(buf, at(b0), 0.8f, static_cast<uint32_t>(bar));
    }
    if (s.echoMix > 0)
        LoopEcho(buf, s.echoSeconds, s.echoFeedback, s.echoMix);
    // Master runs last, after the optional echo, on the finished mix.
    Master(buf, s.rmsDb, 0.89f);
    return buf;
}

// Arguments are taken in the order wave, duty, attack, decay, sustain, release, gain. Other fields
// are those of a default-initialised Instrument and are set on the result where needed.
Instrument Make(Wave w, float duty, float a, float d, float sus, float r, float gain) {
    Instrument in;
    in.wave = w;
    in.duty = duty;
    in.attack = a;
    in.decay = d;
    in.sustain = sus;
    in.release = r;
    in.gain = gain;
    return in;
}

}  // namespace

LoopBuffer TitleMusic() {
    Song s;
    s.bpm = 126;
    s.bars = 16;
    s.chords = "D A Bm G | D A G A | Bm G D A | G A D A";
    s.melody =
        "D5/6 A4/2 D5/2 E5/2 F#5/4 | E5/8 C#5/4 A4/4 | D5/6 C#5/2 B4/4 F#5/4 | G5/8 F#5/4 E5/4 |"
        "F#5/6 E5/2 D5/2 E5/2 F#5/4 | A5/8 E5/4 C#5/4 | D5/4 E5/4 G5/4 B5/4 | A5/12 r/4 |"
        "B5/6 A5/2 F#5/4 D5/4 | G5/6 F#5/2 E5/4 D5/4 | F#5/4 A5/4 D6/8 | C#6/6 B5/2 A5/8 |"
        "B5/4 A5/4 G5/4 B5/4 | A5/4 G5/4 F#5/4 E5/4 | F#5/6 E5/2 D5/8 | E5/4 C#5/4 A4/4 r/4 |";
    // Four bars of rest, so the counter melody enters in bar five.
    s.counter =
        "r/16 | r/16 | r/16 | r/16 | A4/8 F#4/8 | C#5/8 A4/8 | B4/8 D5/8 | C#5/8 E5/8 |"
        "F#5/8 D5/8 | D5/8 B4/8 | A4/8 F#5/8 | E5/16 | G4/8 D5/8 | E5/8 C#5/8 | A4/16 | C#5/16 |";
    s.lead = Make(Wave::Square, 0.25f, 0.01f, 0.1f, 0.75f, 0.08f, 0.26f);
    s.lead.vibratoDepth = 0.15f;
    s.counterInst = Make(Wave::Saw, 0.5f, 0.03f, 0.2f, 0.6f, 0.15f, 0.14f);
    s.counterInst.cutoff = 1800;
    s.counterInst.detune = 0.08f;
    s.pad = Make(Wave::Saw, 0.5f, 0.08f, 0.4f, 0.5f, 0.2f, 0.05f);
    s.pad.cutoff = 1200;
    s.bass = Make(Wave::Triangle, 0.5f, 0.005f, 0.1f, 0.8f, 0.05f, 0.5f);
    s.arp = Make(Wave::Square, 0.5f, 0.002f, 0.06f, 0.2f, 0.04f, 0.05f);
    s.bassStyle = BassStyle::Roots;
    s.arpeggio = true;
    s.kick = "x.......x.x.....";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.fillSnare = "....x.......xoxx";
    // Each song's echo is three sixteenths at its tempo: 60 / 126 × 0.75 ≈ 0.357 s. The others
    // follow the same rule: 152 bpm gives 0.296, 116 gives 0.388 and 76 gives 0.592.
    s.echoSeconds = 0.357f;
    s.echoFeedback = 0.25f;
    s.echoMix = 0.18f;
    s.rmsDb = -16;
    return Render(s);
}

LoopBuffer RoundMusic() {
    Song s;
    s.bpm = 152;
    s.bars = 24;
    s.chords = "Am Am F G | Am Am F E | F G Em Am | Dm Em F E | Am Am F G | Am Am F E";
    // These eight bars open and close the 24-bar melody around eight new bars, matching the chord
    // list, whose last eight bars repeat its first. Adjacent string pieces need a trailing space
    // or bar line to keep tokens apart.
    const std::string a =
        "A4/2 C5/2 E5/2 A5/2 G5/2 E5/2 C5/2 E5/2 | A5/4 B5/2 C6/2 B5/4 A5/4 | A5/2 G5/2 F5/4 C5/4 "
        "F5/4 |"
        "G5/6 F5/2 E5/2 D5/2 B4/4 | A4/2 C5/2 E5/2 A5/2 G5/2 E5/2 C5/2 E5/2 | A5/4 C6/4 E6/4 D6/4 |"
        "C6/4 A5/4 F5/4 A5/4 | G#5/8 E5/4 B4/4 |";
    s.melody = a +
               "C6/6 A5/2 F5/8 | D6/6 B5/2 G5/8 | E6/4 D6/4 B5/4 G5/4 | A5/12 r/4 |"
               "F5/4 A5/4 D6/4 A5/4 | G5/4 B5/4 E6/4 B5/4 | A5/2 C6/2 F6/4 E6/4 C6/4 | B5/4 G#5/4 "
               "E5/4 D5/4 |" +
               a;
    s.lead = Make(Wave::Square, 0.5f, 0.005f, 0.08f, 0.6f, 0.05f, 0.2f);
    s.lead.cutoff = 5000;
    s.lead.vibratoDepth = 0.1f;
    s.pad = Make(Wave::Square, 0.25f, 0.01f, 0.3f, 0.3f, 0.1f, 0.04f);
    s.pad.cutoff = 1500;
    s.bass = Make(Wave::Saw, 0.5f, 0.003f, 0.08f, 0.7f, 0.03f, 0.3f);
    s.bass.cutoff = 900;
    s.bassStyle = BassStyle::DrivingEighths;
    s.arpeggio = false;
    s.kick = "x.....x.x.....x.";
    s.snare = "....x.......x...";
    // The 'o' on the last step opens the hat just before each downbeat.
    s.hat = "x.xxx.xxx.xxx.xo";
    s.fillSnare = "....x.....xxxoxx";
    s.echoSeconds = 0.296f;
    s.echoFeedback = 0.2f;
    s.echoMix = 0.12f;
    s.rmsDb = -16;
    return Render(s);
}

LoopBuffer GoodEndMusic() {
    Song s;
    s.bpm = 116;
    s.bars = 16;
    s.chords = "C G Am F | C G F G | Am Em F C | F G C G";
    s.melody =
        "E5/4 G5/4 C6/6 B5/2 | D6/8 B5/4 G5/4 | C6/4 A5/4 E5/4 A5/4 | F5/6 G5/2 A5/8 |"
        "G5/4 E5/4 C5/4 E5/4 | G5/4 B5/4 D6/8 | C6/4 A5/4 F5/4 A5/4 | G5/12 r/4 |"
        "A5/6 B5/2 C6/4 E6/4 | D6/6 C6/2 B5/8 | A5/4 C6/4 F6/6 E6/2 | E6/8 C6/8 |"
        "A5/4 C6/4 D6/4 C6/4 | B5/4 D6/4 G6/4 F6/4 | E6/12 D6/4 | C6/4 B5/4 A5/4 G5/4 |";
    // One whole note per bar under the melody.
    s.counter =
        "C5/16 | B4/16 | C5/16 | C5/16 | E4/16 | D5/16 | C5/16 | B4/16 |"
        "E5/16 | B4/16 | C5/16 | G4/16 | C5/16 | D5/16 | G4/16 | D5/16 |";
    s.lead = Make(Wave::Saw, 0.5f, 0.02f, 0.15f, 0.75f, 0.12f, 0.2f);
    s.lead.cutoff = 3200;
    s.lead.detune = 0.1f;
    s.lead.vibratoDepth = 0.18f;
    s.counterInst = Make(Wave::Square, 0.35f, 0.04f, 0.3f, 0.55f, 0.2f, 0.1f);
    s.counterInst.cutoff = 1600;
    s.pad = Make(Wave::Saw, 0.5f, 0.15f, 0.5f, 0.6f, 0.3f, 0.05f);
    s.pad.cutoff = 1400;
    s.pad.detune = 0.12f;
    s.bass = Make(Wave::Triangle, 0.5f, 0.005f, 0.1f, 0.85f, 0.06f, 0.5f);
    s.arp = Make(Wave::Sine, 0.5f, 0.002f, 0.15f, 0.1f, 0.1f, 0.09f);
    s.bassStyle = BassStyle::RootFifth;
    s.arpeggio = true;
    s.kick = "x.......x.......";
    s.snare = "....x.......x...";
    s.hat = "x...x...x...x...";
    s.fillSnare = "....x.......xxxx";
    s.echoSeconds = 0.388f;
    s.echoFeedback = 0.3f;
    s.echoMix = 0.2f;
    s.rmsDb = -16;
    return Render(s);
}

LoopBuffer BadEndMusic() {
    Song s;
    s.bpm = 76;
    s.bars = 12;
    s.chords = "Dm Bb Gm A | Dm Bb Gm A7 | Gm Dm Bb A";
    s.melody =
        "A4/8 F5/6 E5/2 | D5/8 F5/4 D5/4 | Bb4/6 A4/2 G4/8 | A4/12 r/4 |"
        "A4/4 D5/4 F5/4 A5/4 | G5/6 F5/2 D5/8 | E5/4 D5/4 Bb4/4 G4/4 | C#5/8 A4/8 |"
        "Bb4/8 D5/4 G5/4 | F5/8 E5/4 D5/4 | D5/6 C5/2 Bb4/8 | A4/8 C#5/4 E5/4 |";
    s.lead = Make(Wave::Triangle, 0.5f, 0.06f, 0.3f, 0.7f, 0.35f, 0.34f);
    s.lead.vibratoDepth = 0.2f;
    s.lead.vibratoRate = 4.5f;
    s.pad = Make(Wave::Saw, 0.5f, 0.4f, 0.8f, 0.6f, 0.6f, 0.05f);
    s.pad.cutoff = 900;
    s.pad.detune = 0.1f;
    s.bass = Make(Wave::Sine, 0.5f, 0.02f, 0.3f, 0.7f, 0.2f, 0.45f);
    s.bassStyle = BassStyle::Long;
    s.arpeggio = false;
    s.kick = "x...............";
    // With no snare line there are no snare hits, no fills and no crashes.
    s.snare = "";
    // Only soft open hats, on beats two and four.
    s.hat = "....o.......o...";
    s.echoSeconds = 0.592f;
    s.echoFeedback = 0.35f;
    s.echoMix = 0.28f;
    s.rmsDb = -18;
    return Render(s);
}

}  // namespace assetgen
