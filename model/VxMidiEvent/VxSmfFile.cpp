/*
 * Encodes and decodes Standard MIDI File bytes in memory. On the writing side each track writer
 * appends events to its own buffer, and the file writer joins header and buffers only when the
 * bytes are asked for, so tracks may be filled in any order. On the reading side one cursor walks
 * the chunks, and each track is parsed by a second cursor limited to its chunk, so a broken event
 * cannot run into the next one. Both sides report refused values by throwing VxSmfError.
 */
#include "VxSmfFile.h"

#include <cmath>
#include <limits>

#include "VxText.h"

namespace {

// aWhat opens the message: channel 16 gives "MIDI channel 16 lies outside 0..15".
void CheckRange(int aValue, int aLow, int aHigh, const char* aWhat) {
  if (aValue < aLow || aValue > aHigh) {
    throw VxSmfError(std::string(aWhat) + " " + std::to_string(aValue) + " lies outside " + std::to_string(aLow) +
                     ".." + std::to_string(aHigh));
  }
}

// Shifts put the highest byte first whatever the byte order of the machine: 6 becomes 00 00 00 06.
void AppendBig32(std::vector<std::uint8_t>& aOut, std::uint32_t aValue) {
  aOut.push_back(static_cast<std::uint8_t>(aValue >> 24));
  aOut.push_back(static_cast<std::uint8_t>(aValue >> 16));
  aOut.push_back(static_cast<std::uint8_t>(aValue >> 8));
  aOut.push_back(static_cast<std::uint8_t>(aValue));
}

// The array of five is four letters and the closing zero, which the loop leaves out; a string
// literal of another length does not compile.
void AppendTag(std::vector<std::uint8_t>& aOut, const char (&aTag)[5]) {
  for (int i = 0; i < 4; ++i) aOut.push_back(static_cast<std::uint8_t>(aTag[i]));
}

// Bits above the lower 16 are dropped, so callers must pass values already limited to 65535.
void AppendBig16(std::vector<std::uint8_t>& aOut, std::uint32_t aValue) {
  aOut.push_back(static_cast<std::uint8_t>(aValue >> 8));
  aOut.push_back(static_cast<std::uint8_t>(aValue));
}

}  // namespace

std::uint32_t VxSmfTempoFromBpm(double aBpm) {
  // The finiteness test is needed for NaN, which compares false with everything and would pass the
  // second test.
  if (!std::isfinite(aBpm) || aBpm <= 0.0) {
    throw VxSmfError("tempo " + FormatReal(aBpm) + " beats per minute is not a positive number");
  }
  // 120 beats per minute give 500000; 130 give 461538.46, rounded to 461538.
  const double micros = std::nearbyint(60000000.0 / aBpm);
  // Tested while still a double, because converting an out-of-range double to an integer is
  // undefined. A tempo of 3 gives 20,000,000, above the limit of 16,777,215.
  if (!(micros >= 1.0) || micros > static_cast<double>(VX_SMF_TEMPO_MAX)) {
    throw VxSmfError("tempo " + FormatReal(aBpm) + " beats per minute does not fit a Set Tempo event");
  }
  return static_cast<std::uint32_t>(micros);
}

void VxSmfAppendVlq(std::vector<std::uint8_t>& aOut, std::uint32_t aValue) {
  if (aValue > VX_SMF_VLQ_MAX) {
    throw VxSmfError("value " + std::to_string(aValue) + " does not fit a variable-length number");
  }
  if (aValue < 0x80) {
    aOut.push_back(static_cast<std::uint8_t>(aValue));
    return;
  }
  // Collects groups of seven bits from the lowest up, then writes them in reverse. The lowest
  // group goes out last and so lacks the continuation bit. 200 (0xC8) is stored as 48, 81 and
  // written as 81 48. Four places are enough because the value has at most 28 bits.
  std::uint8_t buffer[4];
  int count = 0;
  buffer[count++] = static_cast<std::uint8_t>(aValue & 0x7F);
  aValue >>= 7;
  while (aValue > 0) {
    buffer[count++] = static_cast<std::uint8_t>(0x80 | (aValue & 0x7F));
    aValue >>= 7;
  }
  while (count > 0) aOut.push_back(buffer[--count]);
}

// ---------------------------------------------------------------------------------------------
// Writer

void VxSmfTrackWriter::ChannelMessage(std::uint32_t aDelta, std::uint8_t aKind, int aChannel, int aData1, int aData2,
                                      bool aTwoData) {
  // All checks come before the first append; a throw after the delta time was written would leave
  // a stray number that garbles every later event of the track.
  CheckRange(aChannel, 0, 15, "MIDI channel");
  CheckRange(aData1, 0, 127, "MIDI data byte");
  if (aTwoData) CheckRange(aData2, 0, 127, "MIDI data byte");
  if (aDelta > VX_SMF_VLQ_MAX) throw VxSmfError("delta time " + std::to_string(aDelta) + " is too large");
  VxSmfAppendVlq(mBytes, aDelta);
  // The kind fills the high four bits and the channel the low four: Note On for channel 3 is 0x93.
  mBytes.push_back(static_cast<std::uint8_t>(aKind | aChannel));
  mBytes.push_back(static_cast<std::uint8_t>(aData1));
  if (aTwoData) mBytes.push_back(static_cast<std::uint8_t>(aData2));
  ++mEvents;
}

void VxSmfTrackWriter::NoteOn(std::uint32_t aDelta, int aChannel, int aNote, int aVelocity) {
  ChannelMessage(aDelta, VX_SMF_NOTE_ON, aChannel, aNote, aVelocity, true);
}

void VxSmfTrackWriter::NoteOff(std::uint32_t aDelta, int aChannel, int aNote, int aVelocity) {
  ChannelMessage(aDelta, VX_SMF_NOTE_OFF, aChannel, aNote, aVelocity, true);
}

void VxSmfTrackWriter::ControlChange(std::uint32_t aDelta, int aChannel, int aController, int aValue) {
  ChannelMessage(aDelta, VX_SMF_CONTROL_CHANGE, aChannel, aController, aValue, true);
}

void VxSmfTrackWriter::ProgramChange(std::uint32_t aDelta, int aChannel, int aProgram) {
  // This message has a single data byte; the 0 is neither checked nor written.
  ChannelMessage(aDelta, VX_SMF_PROGRAM_CHANGE, aChannel, aProgram, 0, false);
}

void VxSmfTrackWriter::Meta(std::uint32_t aDelta, std::uint8_t aType, std::string_view aData) {
  // An End of Track in the middle would make a reader stop there and lose the events after it.
  if (aType == VX_SMF_META_END_OF_TRACK) throw VxSmfError("End of Track is added by the writer");
  if (aType > 0x7F) throw VxSmfError("meta event type above 127");
  // Compared at full width, before the size is narrowed to 32 bits for the length field.
  if (aData.size() > VX_SMF_VLQ_MAX) throw VxSmfError("meta event too long");
  if (aDelta > VX_SMF_VLQ_MAX) throw VxSmfError("delta time " + std::to_string(aDelta) + " is too large");
  VxSmfAppendVlq(mBytes, aDelta);
  mBytes.push_back(VX_SMF_META);
  mBytes.push_back(aType);
  VxSmfAppendVlq(mBytes, static_cast<std::uint32_t>(aData.size()));
  mBytes.insert(mBytes.end(), aData.begin(), aData.end());
  ++mEvents;
}

void VxSmfTrackWriter::Tempo(std::uint32_t aDelta, std::uint32_t aMicroseconds) {
  if (aMicroseconds < 1 || aMicroseconds > VX_SMF_TEMPO_MAX) {
    throw VxSmfError("tempo of " + std::to_string(aMicroseconds) + " microseconds per quarter note");
  }
  // Three bytes, highest first: 500000 is 07 A1 20. The view is given its length explicitly
  // because the array has no closing zero and may contain zero bytes.
  const char data[3] = {static_cast<char>(aMicroseconds >> 16), static_cast<char>(aMicroseconds >> 8),
                        static_cast<char>(aMicroseconds)};
  Meta(aDelta, VX_SMF_META_TEMPO, std::string_view(data, 3));
}

void VxSmfTrackWriter::TimeSignature(std::uint32_t aDelta, int aNumerator, int aDenominatorPower, int aClocks,
                                     int aThirtySeconds) {
  CheckRange(aNumerator, 1, 255, "time signature numerator");
  // The power, not the denominator itself, is passed: 6/8 is numerator 6 and power 3.
  CheckRange(aDenominatorPower, 0, 255, "time signature denominator power");
  CheckRange(aClocks, 0, 255, "time signature clocks");
  CheckRange(aThirtySeconds, 0, 255, "time signature thirty-seconds");
  const char data[4] = {static_cast<char>(aNumerator), static_cast<char>(aDenominatorPower), static_cast<char>(aClocks),
                        static_cast<char>(aThirtySeconds)};
  Meta(aDelta, VX_SMF_META_TIME_SIGNATURE, std::string_view(data, 4));
}

void VxSmfTrackWriter::TrackName(std::uint32_t aDelta, std::string_view aText) {
  Meta(aDelta, VX_SMF_META_TRACK_NAME, aText);
}

void VxSmfTrackWriter::InstrumentName(std::uint32_t aDelta, std::string_view aText) {
  Meta(aDelta, VX_SMF_META_INSTRUMENT_NAME, aText);
}

VxSmfWriter::VxSmfWriter(int aFormat, int aDivision) : mFormat(aFormat), mDivision(aDivision) {
  CheckRange(aFormat, 0, 2, "file format");
  CheckRange(aDivision, 1, 0x7FFF, "division");
}

VxSmfTrackWriter& VxSmfWriter::AddTrack() {
  // The header stores the track count in 16 bits, which sets this limit.
  if (mTracks.size() >= 0xFFFF) throw VxSmfError("a MIDI file holds at most 65535 tracks");
  // A deque keeps references to its elements valid when it grows at the end; a vector could move
  // the tracks that callers still write to.
  return mTracks.emplace_back();
}

std::vector<std::uint8_t> VxSmfWriter::Bytes() const {
  static constexpr std::uint8_t kEndOfTrack[4] = {0x00, VX_SMF_META, VX_SMF_META_END_OF_TRACK, 0x00};
  // The 14 bytes are a four-byte tag, a four-byte length and six bytes of header values; each
  // track adds 8 for its tag and length. One empty track makes 14 + 8 + 4 = 26 bytes.
  std::size_t total = 14;
  for (const auto& track : mTracks) {
    const std::size_t chunk = track.Bytes().size() + sizeof(kEndOfTrack);
    // Checked for every track in this first pass, so the cast to 32 bits in the second pass cannot
    // cut a length short.
    if (chunk > std::numeric_limits<std::uint32_t>::max()) throw VxSmfError("a track is too long for its chunk");
    total += 8 + chunk;
  }
  std::vector<std::uint8_t> out;
  out.reserve(total);
  AppendTag(out, "MThd");
  AppendBig32(out, 6);
  AppendBig16(out, static_cast<std::uint32_t>(mFormat));
  AppendBig16(out, static_cast<std::uint32_t>(mTracks.size()));
  AppendBig16(out, static_cast<std::uint32_t>(mDivision));
  for (const auto& track : mTracks) {
    AppendTag(out, "MTrk");
    // The chunk length counts the End of Track bytes too, though they are not in the track's own
    // buffer.
    AppendBig32(out, static_cast<std::uint32_t>(track.Bytes().size() + sizeof(kEndOfTrack)));
    out.insert(out.end(), track.Bytes().begin(), track.Bytes().end());
    for (const std::uint8_t byte : kEndOfTrack) out.push_back(byte);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Reader

namespace {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* aData, std::size_t aSize) : mData(aData), mSize(aSize) {}

  bool AtEnd() const { return mPos >= mSize; }
  // The position never passes the size, so this cannot wrap below zero. Bounds checks compare a
  // count with it instead of adding the count to the position, which could overflow.
  std::size_t Left() const { return mSize - mPos; }

  std::uint8_t Byte(const char* aWhat) {
    if (mPos >= mSize) throw VxSmfError(std::string("truncated ") + aWhat);
    return mData[mPos++];
  }
  std::uint32_t Big32(const char* aWhat) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte(aWhat);
    return value;
  }
  std::uint32_t Big16(const char* aWhat) {
    // The high byte is read in its own statement because the operands of | have no fixed order of
    // evaluation.
    std::uint32_t value = Byte(aWhat);
    return (value << 8) | Byte(aWhat);
  }
  // Each byte adds seven bits: 81 48 gives 1, then 1 * 128 + 72 = 200. A fourth byte that still
  // has its high bit set is refused.
  std::uint32_t Vlq(const char* aWhat) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t byte = Byte(aWhat);
      value = (value << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) return value;
    }
    throw VxSmfError(std::string("variable-length number longer than four bytes in ") + aWhat);
  }
  std::string Take(std::size_t aCount, const char* aWhat) {
    if (aCount > Left()) throw VxSmfError(std::string("truncated ") + aWhat);
    std::string out(reinterpret_cast<const char*>(mData + mPos), aCount);
    mPos += aCount;
    return out;
  }
  void Skip(std::size_t aCount, const char* aWhat) {
    if (aCount > Left()) throw VxSmfError(std::string("truncated ") + aWhat);
    mPos += aCount;
  }
  const std::uint8_t* Here() const { return mData + mPos; }

 private:
  const std::uint8_t* mData;
  std::size_t mSize;
  std::size_t mPos = 0;
};

std::uint8_t DataByte(ByteReader& aReader) {
  const std::uint8_t byte = aReader.Byte("channel message");
  if (byte & 0x80) throw VxSmfError("status byte where a data byte was expected");
  return byte;
}

VxSmfTrack ReadTrack(const std::uint8_t* aData, std::size_t aSize) {
  VxSmfTrack track;
  ByteReader reader(aData, aSize);
  // 64 bits wide because the sum outgrows a single delta: seventeen of the largest deltas already
  // exceed 32 bits.
  std::uint64_t tick = 0;
  // 0 stands for no running status; it cannot be mistaken for one, since status bytes start at
  // 0x80.
  std::uint8_t running = 0;
  while (!reader.AtEnd()) {
    VxSmfEvent event;
    event.mDelta = reader.Vlq("delta time");
    tick += event.mDelta;
    event.mTick = tick;
    std::uint8_t first = reader.Byte("event");
    // With running status the byte just read is already the first data byte. After 00 93 3C 64,
    // the bytes 10 3C 00 are another Note On for channel 3 at tick 16, with velocity 0; it is
    // reported as such, not turned into a Note Off.
    if (first < 0x80) {
      if (running == 0) throw VxSmfError("data byte without a running status");
      event.mStatus = running;
      event.mData1 = first;
      const std::uint8_t kind = running & 0xF0;
      if (kind != VX_SMF_PROGRAM_CHANGE && kind != VX_SMF_CHANNEL_PRESSURE) event.mData2 = DataByte(reader);
    } else if (first < 0xF0) {
      running = first;
      event.mStatus = first;
      event.mData1 = DataByte(reader);
      const std::uint8_t kind = first & 0xF0;
      if (kind != VX_SMF_PROGRAM_CHANGE && kind != VX_SMF_CHANNEL_PRESSURE) event.mData2 = DataByte(reader);
    } else if (first == VX_SMF_META) {
      // Running status goes on across a meta event, as sequencers write it and other readers take it.
      event.mStatus = first;
      event.mMetaType = reader.Byte("meta event");
      const std::uint32_t length = reader.Vlq("meta event");
      // The length comes from the file; Take compares it with the bytes left before it allocates
      // the string.
      event.mData = reader.Take(length, "meta event");
    } else if (first == VX_SMF_SYSEX || first == VX_SMF_SYSEX_ESCAPE) {
      running = 0;
      event.mStatus = first;
      const std::uint32_t length = reader.Vlq("system-exclusive event");
      event.mData = reader.Take(length, "system-exclusive event");
    } else {
      throw VxSmfError("status byte " + std::to_string(first) + " cannot stand in a MIDI file");
    }
    const bool end = event.IsMeta() && event.mMetaType == VX_SMF_META_END_OF_TRACK;
    track.mEvents.push_back(std::move(event));
    if (end) break;
  }
  return track;
}

}  // namespace

VxSmfFile VxReadSmf(std::span<const std::uint8_t> aBytes) {
  ByteReader reader(aBytes.data(), aBytes.size());
  if (reader.Take(4, "file header") != "MThd") throw VxSmfError("not a standard MIDI file (no MThd)");
  const std::uint32_t headerLength = reader.Big32("file header");
  if (headerLength < 6) throw VxSmfError("file header shorter than 6 bytes");
  if (headerLength > reader.Left()) throw VxSmfError("truncated file header");
  // The header gets its own cursor, so a header longer than six bytes is accepted and its extra
  // bytes are passed over.
  ByteReader header(reader.Here(), headerLength);
  reader.Skip(headerLength, "file header");
  VxSmfFile file;
  file.mFormat = static_cast<int>(header.Big16("file header"));
  const std::uint32_t trackCount = header.Big16("file header");
  file.mDivision = static_cast<int>(header.Big16("file header"));
  if (file.mFormat > 2) throw VxSmfError("unknown MIDI file format " + std::to_string(file.mFormat));
  if (file.mDivision == 0) throw VxSmfError("division 0");
  file.mTracks.reserve(trackCount);
  // Only track chunks count towards the total. Every pass consumes at least the 8 bytes of a chunk
  // header, so the loop ends or throws; bytes after the last announced track are not looked at.
  while (file.mTracks.size() < trackCount) {
    if (reader.Left() < 8) throw VxSmfError("the file ends before its last track");
    const std::string type = reader.Take(4, "chunk header");
    const std::uint32_t length = reader.Big32("chunk header");
    if (length > reader.Left()) throw VxSmfError("truncated " + std::string(type == "MTrk" ? "track" : "chunk"));
    if (type == "MTrk") file.mTracks.push_back(ReadTrack(reader.Here(), length));
    // Moves on by the announced length even when the track ended early, so the next chunk header
    // is found in its place.
    reader.Skip(length, "chunk");
  }
  return file;
}
