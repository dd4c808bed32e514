/*
 * Turns written notes into tones appended to a recipe. melody() steps through the words a beat at
 * a time and asks noteFrequency() for each pitch, which expects a capital A to G, an optional
 * accidental and a one-digit octave.
 */
#include "frontend/SynthScore.h"

#include <array>
#include <cmath>

namespace qb {

float noteFrequency(std::string_view note) {
    static constexpr std::array<int, 7> kSemitones{9, 11, 0, 2, 4, 5, 7};   // A B C D E F G from C
    int semitone = kSemitones[static_cast<std::size_t>(note.front() - 'A')];
    if (note.size() == 3) semitone += note[1] == '#' ? 1 : -1;
    int octave = note.back() - '0';
    // C5 gives 0 - 9 + 12 = 3 semitones above A4, about 523 Hz.
    int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

void melody(SynthRecipe& r, std::string_view notes, float beat, float start, Tone voice) {
    float at = start;
    std::size_t held = r.tones.size();   // none held yet
    while (!notes.empty()) {
        std::size_t end = notes.find(' ');
        std::string_view word = notes.substr(0, end);
        notes = end == std::string_view::npos ? std::string_view{} : notes.substr(end + 1);
        if (word.empty()) continue;
        if (word == "-") {
            // With beats of 0.5 s, a note lasts 0.46 s and one hold makes it 0.96 s.
            if (held < r.tones.size()) r.tones[held].length += beat;
        } else if (word == ".") {
            // An index past the end means nothing is held, so a "-" after a rest only passes time.
            held = r.tones.size();
        } else {
            Tone tone = voice;
            tone.start = at;
            tone.length = beat * 0.92f;
            tone.frequency = noteFrequency(word);
            held = r.tones.size();
            r.tones.push_back(tone);
        }
        at += beat;
    }
}

} // namespace qb
