// The two tunes. Each is a row of sections of 32 beats, written as a melody over a chord per
// two beats; the bass, a held pad and, in the busier sections, an arpeggio and soft drums come
// from the chords. The pad never rests, so the tune has no hole, and the last chord leads back
// into the first as the loop comes round.
#include "frontend/SynthScore.h"

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qb {
namespace {

constexpr int kBeatsPerSection = 32;
constexpr int kBeatsPerChord = 2;
// Scales every tone once, at the end of `song`, so the volumes given in the parts below keep their
// balance with each other.
constexpr float kTuneLevel = 0.7f;

// Notes run past 11 rather than wrapping round, so each chord climbs from its root: the fifth of G
// is 14, the D of the octave above.
struct Chord {
    std::string_view name;
    std::array<int, 3> notes;   // semitones above C: root, third, fifth
};
constexpr Chord kChords[] = {
    {"C", {0, 4, 7}}, {"Dm", {2, 5, 9}}, {"D", {2, 6, 9}}, {"Em", {4, 7, 11}},
    {"F", {5, 9, 12}}, {"G", {7, 11, 14}}, {"Am", {9, 12, 16}},
};

// Equal temperament around A4: semitone 9 in octave 4 gives exactly 440 Hz, and each 12 semitones
// double it. Semitones may pass 11, so `pitch(12, 4)` is the same note as `pitch(0, 5)`.
float pitch(int semitone, int octave) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitone - 9 + (octave - 4) * 12) / 12.0f);
}

// A name that is not in the table falls back to the first entry, C, without any error, so a new
// chord has to be added to `kChords` before a phrase uses it.
const Chord& chordNamed(std::string_view name) {
    for (const Chord& chord : kChords) {
        if (chord.name == name) return chord;
    }
    return kChords[0];
}

// Splits at spaces; a run of them yields no empty words. The results are views into `text`, which
// must outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        if (end != 0) out.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return out;
}

struct Phrase {
    std::string_view lead;     // 32 beats
    std::string_view chords;   // 16 chords, two beats each
};

struct Colour {
    Wave lead = Wave::Triangle;
    bool octaveUp = false;
    bool arpeggio = false;
    bool drums = false;
};

// Refers to its phrase without copying it, so the phrase must outlive the section.
struct Section {
    const Phrase& phrase;
    Colour colour;
};

// A square wave is rich in overtones and sounds louder than a sine or triangle of the same height,
// so it gets the lowest figure.
float leadVolume(Wave wave) { return wave == Wave::Square ? 0.05f : wave == Wave::Sine ? 0.18f : 0.15f; }

void addLead(SynthRecipe& r, const Section& section, float beat, float start) {
    // Tones before this index belong to parts already written; the octave shift below must leave
    // them alone, or they would be doubled again with each raised section.
    const std::size_t from = r.tones.size();
    melody(r, section.phrase.lead, beat, start, {.wave = section.colour.lead, .volume = leadVolume(section.colour.lead), .release = 0.08f});
    if (!section.colour.octaveUp) return;
    for (std::size_t i = from; i < r.tones.size(); ++i) r.tones[i].frequency *= 2;
}

void addBass(SynthRecipe& r, const Chord& chord, float beat, float at) {
    const int root = chord.notes[0];
    // Keeps the roots in one low band: C, D and E are taken from octave 3, F, G and A from octave
    // 2. The lowest is then F at about 87 Hz and the highest E at about 165 Hz.
    const int octave = root <= 4 ? 3 : 2;
    for (int i = 0; i < kBeatsPerChord; ++i) {
        // The root on the first beat, the fifth, 7 semitones up, on the second. At 0.92 of a beat
        // each note ends just before the next, so the two stay apart.
        r.tones.push_back({.wave = Wave::Triangle, .start = at + static_cast<float>(i) * beat, .length = beat * 0.92f,
                           .frequency = pitch(root + (i == 0 ? 0 : 7), octave), .volume = 0.2f, .release = 0.06f});
    }
}

// One chord held for `beats`, overlapping the next a little so that the pad never breaks.
void addPad(SynthRecipe& r, const Chord& chord, float beat, float at, int beats) {
    for (int note : chord.notes) {
        // With beats of 0.3 s, a chord held for 4 beats gets 1.32 s, not 1.2. The extra 0.12 s
        // outlasts the next pad's attack of 0.06 s, so that one is up before this one ends.
        r.tones.push_back({.wave = Wave::Sine, .start = at, .length = static_cast<float>(beats) * beat + 0.12f,
                           .frequency = pitch(note, 4), .volume = 0.045f, .attack = 0.06f, .release = 0.2f});
    }
}

// Four notes to a chord, half a beat each: root, third, fifth, third. They lie an octave above the
// pad, which plays the same chord notes.
void addArpeggio(SynthRecipe& r, const Chord& chord, float beat, float at) {
    constexpr std::array<std::size_t, 4> kOrder{0, 1, 2, 1};
    for (int i = 0; i < kBeatsPerChord * 2; ++i) {
        r.tones.push_back({.wave = Wave::Triangle, .start = at + static_cast<float>(i) * beat / 2, .length = beat * 0.45f,
                           .frequency = pitch(chord.notes[kOrder[static_cast<std::size_t>(i) % kOrder.size()]], 5),
                           .volume = 0.04f, .release = 0.05f});
    }
}

// A soft kick on the first beat of each chord, a hat on each off-beat.
void addDrums(SynthRecipe& r, float beat, float at) {
    // The kick is a short sine that falls from 110 to 45 Hz.
    r.tones.push_back({.wave = Wave::Sine, .start = at, .length = 0.12f, .frequency = 110, .endFrequency = 45, .volume = 0.3f,
                       .attack = 0.002f, .release = 0.08f});
    // Hats fall halfway through each beat: with beats of 0.3 s, 0.15 and 0.45 s after the chord
    // begins.
    for (int i = 0; i < kBeatsPerChord; ++i) {
        r.tones.push_back({.wave = Wave::Noise, .start = at + (static_cast<float>(i) + 0.5f) * beat, .length = 0.03f, .frequency = 0,
                           .volume = 0.05f, .attack = 0.001f, .release = 0.02f});
    }
}

// Bass, arpeggio and drums are written anew for every chord word, but the pad only once for each
// run of equal ones.
void addChords(SynthRecipe& r, const Section& section, float beat, float start) {
    const std::vector<std::string_view> chords = words(section.phrase.chords);
    const float chordLength = beat * kBeatsPerChord;
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const Chord& chord = chordNamed(chords[i]);
        const float at = start + static_cast<float>(i) * chordLength;
        addBass(r, chord, beat, at);
        if (section.colour.arpeggio) addArpeggio(r, chord, beat, at);
        if (section.colour.drums) addDrums(r, beat, at);
        // A chord repeated is held on, not struck again.
        if (i > 0 && chords[i - 1] == chords[i]) continue;
        // Counts the run of equal chords from here: "Am Am F F" gives a run of 2, so a pad of 4
        // beats. A run stops at the section's end, so a chord that carries on into the next
        // section is struck again there.
        std::size_t run = i + 1;
        while (run < chords.size() && chords[run] == chords[i]) ++run;
        addPad(r, chord, beat, at, static_cast<int>(run - i) * kBeatsPerChord);
    }
}

// Lays the sections end to end, each at its index times 32 beats. The total length comes from the
// number of sections alone, so a phrase must fill its 32 beats of lead and 16 chords: a shorter
// one would leave a gap, a longer one run into the next section.
SynthRecipe song(std::string name, float beat, std::span<const Section> sections) {
    const float sectionLength = beat * kBeatsPerSection;
    SynthRecipe r{std::move(name), {}, sectionLength * static_cast<float>(sections.size()), true, true};
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const float start = static_cast<float>(i) * sectionLength;
        addLead(r, sections[i], beat, start);
        addChords(r, sections[i], beat, start);
    }
    // Under the engine and the effects, which play over it.
    for (Tone& tone : r.tones) tone.volume *= kTuneLevel;
    return r;
}

} // namespace

// Eight sections of 32 beats at 0.3 s make a loop of 76.8 s.
SynthRecipe menuMusic() {
    static constexpr Phrase kHome{"E5 G5 A5 G5 E5 D5 C5 - D5 E5 G5 E5 D5 - - . E5 G5 A5 C6 A5 G5 E5 - D5 C5 D5 E5 C5 - - -",
                                  "C C Am Am F F G G C C Am Am F G C C"};
    static constexpr Phrase kMeadow{"A4 C5 E5 - D5 C5 A4 - F4 A4 C5 - B4 A4 G4 - A4 C5 E5 G5 F5 E5 D5 - C5 D5 E5 D5 B4 - G4 -",
                                    "Am Am F F C C G G Am Am F F C C G G"};
    // Closes on four G chords, held as one pad of 8 beats. This phrase also ends the tune, so that
    // G leads into the C that opens it.
    static constexpr Phrase kEvening{"F5 - E5 D5 C5 - D5 E5 E5 - D5 C5 B4 - C5 D5 A4 C5 F5 - E5 D5 C5 - D5 - B4 - G4 - - -",
                                     "F F G G Em Em Am Am F F Dm Dm G G G G"};
    static constexpr Phrase kMarket{"G5 - E5 C5 D5 - B4 G4 A4 C5 E5 A5 G5 - E5 - F5 E5 D5 C5 E5 - C5 - D5 E5 F5 D5 G5 - - -",
                                    "C C G G Am Am Em Em F F C C Dm Dm G G"};
    // In playing order. The home phrase comes three times, each time with another lead and other
    // parts, so new colours vary the tune without new notes.
    const Section sections[] = {
        {kHome, {}},
        {kMeadow, {.arpeggio = true}},
        {kHome, {.lead = Wave::Sine, .arpeggio = true, .drums = true}},
        {kEvening, {.drums = true}},
        {kMeadow, {.lead = Wave::Square, .arpeggio = true, .drums = true}},
        {kMarket, {.arpeggio = true, .drums = true}},
        {kHome, {.lead = Wave::Triangle, .octaveUp = true, .drums = true}},
        {kEvening, {.lead = Wave::Sine}},
    };
    return song("menu_music", 0.3f, sections);
}

// Nine sections of 32 beats at 0.22 s make a loop of 63.36 s, in G where the menu's tune is in C.
SynthRecipe gameplayTheme() {
    static constexpr Phrase kRoad{"G4 B4 D5 B4 C5 E5 D5 B4 A4 C5 B4 G4 A4 - - . G4 B4 D5 G5 E5 C5 D5 B4 A4 F#4 G4 A4 G4 - - -",
                                  "G G C C D D D D G G C C D D G G"};
    static constexpr Phrase kFurrow{"B4 D5 G5 - F#5 E5 D5 - C5 E5 G5 - F#5 D5 A4 - B4 D5 G5 B5 A5 G5 E5 - D5 E5 F#5 A5 G5 - - -",
                                    "G G Em Em C C D D G G Em Em C D G G"};
    static constexpr Phrase kHill{"E5 - D5 B4 C5 - A4 - D5 - C5 A4 B4 - G4 - E5 F#5 G5 E5 D5 B4 A4 G4 A4 B4 C5 A4 D5 - - -",
                                  "Em Em Am Am C C D D Em Em C C Am Am D D"};
    // Near the end Am and D come once each, so their pads last only 2 beats, 0.56 s with the
    // overlap.
    static constexpr Phrase kHarvest{"G5 F#5 E5 D5 E5 D5 C5 B4 C5 B4 A4 G4 A4 B4 C5 D5 B4 G4 D5 G4 C5 A4 E5 C5 D5 A4 F#5 D5 G5 - - -",
                                     "G G C C Am Am D D G G C C Am D G G"};
    // Both turns of the hill phrase go without drums, a rest between the driven sections around
    // them.
    const Section sections[] = {
        {kRoad, {.lead = Wave::Square, .drums = true}},
        {kFurrow, {.lead = Wave::Square, .arpeggio = true, .drums = true}},
        {kRoad, {.lead = Wave::Triangle, .octaveUp = true, .arpeggio = true, .drums = true}},
        {kHill, {.lead = Wave::Square}},
        {kHarvest, {.lead = Wave::Square, .arpeggio = true, .drums = true}},
        {kFurrow, {.lead = Wave::Triangle, .octaveUp = true, .drums = true}},
        {kRoad, {.lead = Wave::Square, .arpeggio = true, .drums = true}},
        {kHill, {.lead = Wave::Sine, .arpeggio = true}},
        {kHarvest, {.lead = Wave::Square, .drums = true}},
    };
    return song("gameplay_theme", 0.22f, sections);
}

} // namespace qb
