// The note events of a song description, as the MIDI and render services answer them.
//
// A description (the short one of the MIDI export or the full one of the audio export) lists tracks
// "t", passages "f" with their notes, part models "s" with their placements and the song form "p".
// The events follow the song's own rendering: the form slots in play order, each part model as long as
// its "l" measures; every placement puts its passage's notes at slot start + 4000 x offset; a note gives
// a note-on [tick, 1, pitch, velocity] and right after it its note-off [tick + length, 0, pitch, 0]; a
// passage goes to the first track whose number "n" is the passage's track; each track's events are
// sorted by tick, stably (equal ticks keep the order of collection). Notes of one pitch that overlap stay
// as the song has them: the client's MIDI writer ends the earlier one where the pitch is struck again,
// as the song's own rendering does.
//
// Track i of the description is rendered at output position i, so the answer's "t" is 0, 1, ... n - 1.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "VxJsonText.h"

// Most note events one answer may carry (about 25 MiB of JSON, below the client's answer limit).
inline constexpr std::size_t VX_REF_SONG_EVENTS_MAX = 1000000;

using VxRefNoteEvent = std::array<std::int64_t, 4>;

// The events of every track, in track order. A description that breaks its shape (a missing key, a
// value of another type, an index out of range, a note value outside MIDI's range, a passage on no
// track) or that would give more than VX_REF_SONG_EVENTS_MAX events raises VxRefFieldError.
// aFull: the full description (tracks with "g", passages with "m" and "v", "o", placements with "s").
std::vector<std::vector<VxRefNoteEvent>> VxRefSongNoteEvents(const VxJson& aSong, bool aFull);

// {"status": 0, "t": [0 .. n - 1], aListKey: [per track [[tick, kind, note, velocity], ...]]}.
VxJson VxRefSongEventsAnswer(const VxJson& aSong, bool aFull, const char* aListKey);
