// Standard MIDI files: the one writer and the one reader of the system. The song renderers write
// through VxSmfWriter into an in-memory byte buffer; MIDI import reads files with VxReadSmf.
//
// Writer: every value is checked before a byte is written (channels 0..15, data bytes 0..127, delta
// times up to VX_SMF_VLQ_MAX, tempo 1..0xFFFFFF microseconds per quarter note, at most 65535 tracks);
// a value outside its range raises VxSmfError and the event is not written. Events are written in the
// order they are given, without running status; each track is closed with End of Track.
//
// Reader: header and track chunks, variable-length numbers, running status (kept across meta events,
// ended by system-exclusive ones), meta and system-exclusive events. Every read is bounds-checked: a truncated chunk, a variable-length number longer than four
// bytes, a data byte without status or an unknown status raises VxSmfError, never a read past the end.
// Chunks of other types are skipped; a track chunk ends at its End of Track (later bytes are ignored)
// or at the end of the chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class VxSmfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Largest delta time and meta length a variable-length number of four bytes can hold.
inline constexpr std::uint32_t VX_SMF_VLQ_MAX = 0x0FFFFFFF;
// Largest tempo value (three bytes) in microseconds per quarter note.
inline constexpr std::uint32_t VX_SMF_TEMPO_MAX = 0xFFFFFF;

// Status nibbles of channel messages.
inline constexpr std::uint8_t VX_SMF_NOTE_OFF = 0x80;
inline constexpr std::uint8_t VX_SMF_NOTE_ON = 0x90;
inline constexpr std::uint8_t VX_SMF_POLY_PRESSURE = 0xA0;
inline constexpr std::uint8_t VX_SMF_CONTROL_CHANGE = 0xB0;
inline constexpr std::uint8_t VX_SMF_PROGRAM_CHANGE = 0xC0;
inline constexpr std::uint8_t VX_SMF_CHANNEL_PRESSURE = 0xD0;
inline constexpr std::uint8_t VX_SMF_PITCH_BEND = 0xE0;
// Status bytes of the other events.
inline constexpr std::uint8_t VX_SMF_SYSEX = 0xF0;
inline constexpr std::uint8_t VX_SMF_SYSEX_ESCAPE = 0xF7;
inline constexpr std::uint8_t VX_SMF_META = 0xFF;
// Meta event types.
inline constexpr std::uint8_t VX_SMF_META_TEXT = 0x01;
inline constexpr std::uint8_t VX_SMF_META_TRACK_NAME = 0x03;
inline constexpr std::uint8_t VX_SMF_META_INSTRUMENT_NAME = 0x04;
inline constexpr std::uint8_t VX_SMF_META_END_OF_TRACK = 0x2F;
inline constexpr std::uint8_t VX_SMF_META_TEMPO = 0x51;
inline constexpr std::uint8_t VX_SMF_META_TIME_SIGNATURE = 0x58;
inline constexpr std::uint8_t VX_SMF_META_KEY_SIGNATURE = 0x59;

// Microseconds per quarter note of a tempo in beats per minute: 60,000,000 / aBpm rounded to the
// nearest whole number (a tie to the even one). Raises VxSmfError when aBpm is not a finite number
// above 0 or the result lies outside 1..VX_SMF_TEMPO_MAX (tempos below about 3.58 beats per minute).
std::uint32_t VxSmfTempoFromBpm(double aBpm);

// Appends aValue (0..VX_SMF_VLQ_MAX, else VxSmfError) as a variable-length number.
void VxSmfAppendVlq(std::vector<std::uint8_t>& aOut, std::uint32_t aValue);

// The events of one track being written. Each call appends one event with its delta time.
class VxSmfTrackWriter {
 public:
  void NoteOn(std::uint32_t aDelta, int aChannel, int aNote, int aVelocity);
  // A true Note Off message (status 0x8n), never a Note On with velocity 0.
  void NoteOff(std::uint32_t aDelta, int aChannel, int aNote, int aVelocity = 0);
  void ControlChange(std::uint32_t aDelta, int aChannel, int aController, int aValue);
  void ProgramChange(std::uint32_t aDelta, int aChannel, int aProgram);
  // Set Tempo with aMicroseconds per quarter note (1..VX_SMF_TEMPO_MAX).
  void Tempo(std::uint32_t aDelta, std::uint32_t aMicroseconds);
  // Time Signature: numerator, denominator as a power of two (2 = quarter), MIDI clocks per
  // metronome click and thirty-second notes per quarter note.
  void TimeSignature(std::uint32_t aDelta, int aNumerator, int aDenominatorPower, int aClocks = 24,
                     int aThirtySeconds = 8);
  // Sequence/Track Name and Instrument Name; the text bytes are written as given.
  void TrackName(std::uint32_t aDelta, std::string_view aText);
  void InstrumentName(std::uint32_t aDelta, std::string_view aText);
  // Any meta event except End of Track (which the writer adds itself).
  void Meta(std::uint32_t aDelta, std::uint8_t aType, std::string_view aData);

  // The event bytes written so far (without the chunk header and End of Track).
  const std::vector<std::uint8_t>& Bytes() const { return mBytes; }
  std::size_t EventCount() const { return mEvents; }
  // Room for about aBytes more event bytes.
  void Reserve(std::size_t aBytes) { mBytes.reserve(mBytes.size() + aBytes); }

 private:
  void ChannelMessage(std::uint32_t aDelta, std::uint8_t aKind, int aChannel, int aData1, int aData2, bool aTwoData);

  std::vector<std::uint8_t> mBytes;
  std::size_t mEvents = 0;
};

// A whole file being written: header values and its tracks, in order.
class VxSmfWriter {
 public:
  // aFormat 0..2, aDivision 1..0x7FFF ticks per quarter note; else VxSmfError.
  explicit VxSmfWriter(int aFormat = 1, int aDivision = 1000);

  // Appends an empty track and returns it; the reference stays valid while the writer lives.
  // More than 65535 tracks raise VxSmfError.
  VxSmfTrackWriter& AddTrack();
  std::size_t TrackCount() const { return mTracks.size(); }
  VxSmfTrackWriter& Track(std::size_t aIndex) { return mTracks.at(aIndex); }

  // The complete file: "MThd" with format, track count and division, then one "MTrk" chunk per track,
  // each closed with End of Track (delta 0). A track longer than a chunk can hold raises VxSmfError.
  std::vector<std::uint8_t> Bytes() const;

 private:
  int mFormat;
  int mDivision;
  std::deque<VxSmfTrackWriter> mTracks;
};

// One event read from a track.
struct VxSmfEvent {
  std::uint64_t mTick = 0;     // absolute tick from the start of the track
  std::uint32_t mDelta = 0;    // delta time as stored
  std::uint8_t mStatus = 0;    // 0x80..0xEF channel message, VX_SMF_SYSEX, VX_SMF_SYSEX_ESCAPE or VX_SMF_META
  std::uint8_t mMetaType = 0;  // the type of a meta event
  std::uint8_t mData1 = 0;     // first data byte of a channel message
  std::uint8_t mData2 = 0;     // second data byte (0 for messages with one)
  std::string mData;           // payload of a meta or system-exclusive event

  bool IsChannelMessage() const { return mStatus >= 0x80 && mStatus < 0xF0; }
  bool IsMeta() const { return mStatus == VX_SMF_META; }
  // Status nibble (VX_SMF_NOTE_ON, ...) and channel of a channel message.
  std::uint8_t Kind() const { return static_cast<std::uint8_t>(mStatus & 0xF0); }
  int Channel() const { return mStatus & 0x0F; }
};

struct VxSmfTrack {
  std::vector<VxSmfEvent> mEvents;  // in file order, End of Track included when present
};

struct VxSmfFile {
  int mFormat = 0;
  int mDivision = 0;  // the raw 16-bit division (high bit set: SMPTE timing)
  std::vector<VxSmfTrack> mTracks;
};

// Reads a whole file from memory. Raises VxSmfError on any defect (see above); a file that announces
// more track chunks than it holds is truncated and refused.
VxSmfFile VxReadSmf(std::span<const std::uint8_t> aBytes);
