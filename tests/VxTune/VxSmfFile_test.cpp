// The standard MIDI file writer and reader: exact bytes, round trips over the variable-length number
// boundaries, refusal of values a file cannot hold, and a reader that survives every truncation and
// bit flip of a valid file.
#include <gtest/gtest.h>

#include <cmath>

#include "VxSmfFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The caller adds six events and the file holds seven: the writer appends End of Track itself and
// counts its four bytes in the chunk length (7 + 8 + 4 + 8 + 4 + 5 + 4 = 40). Delta 1000 is 7 *
// 128 + 104, hence 0x87 0x68. The last argument of TimeSignature is a power of two, so 4, 2 means
// 4/4.
TEST(VxSmfWriter, WritesHeaderEventsAndEndOfTrack) {
  VxSmfWriter writer(1, 1000);
  auto& track = writer.AddTrack();
  track.Tempo(0, 500000);
  track.TrackName(0, "Bass");
  track.ControlChange(0, 0, 7, 100);
  track.TimeSignature(0, 4, 2);
  track.NoteOn(0, 0, 36, 90);
  track.NoteOff(1000, 0, 36);
  const Bytes expected = {0x4d, 0x54, 0x68, 0x64, 0,    0,    0,    6,    0, 1, 0, 1, 0x03, 0xe8,  // MThd
                          0x4d, 0x54, 0x72, 0x6b, 0,    0,    0,    0x28,                          // MTrk, 40 bytes
                          0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20,                                // tempo 500000
                          0x00, 0xff, 0x03, 0x04, 'B',  'a',  's',  's',                           // track name
                          0x00, 0xb0, 0x07, 0x64,                                                  // CC 7
                          0x00, 0xff, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,                          // 4/4
                          0x00, 0x90, 0x24, 0x5a,                                                  // note on
                          0x87, 0x68, 0x80, 0x24, 0x00,  // note off, delta 1000
                          0x00, 0xff, 0x2f, 0x00};       // end of track
  EXPECT_EQ(writer.Bytes(), expected);
}

TEST(VxSmfWriter, VariableLengthNumbersAtTheirBoundaries) {
  // Seven bits go into each byte, highest first, and the high bit marks that another byte follows:
  // 128 is 1 * 128 + 0, so 0x81 0x00. Each pair of neighbours is the last value of one length and
  // the first of the next; the largest value fills four bytes.
  const std::vector<std::pair<std::uint32_t, Bytes>> cases = {
      {0, {0x00}},
      {127, {0x7f}},
      {128, {0x81, 0x00}},
      {16383, {0xff, 0x7f}},
      {16384, {0x81, 0x80, 0x00}},
      {2097151, {0xff, 0xff, 0x7f}},
      {2097152, {0x81, 0x80, 0x80, 0x00}},
      {VX_SMF_VLQ_MAX, {0xff, 0xff, 0xff, 0x7f}},
  };
  VxSmfWriter writer;
  auto& track = writer.AddTrack();
  for (const auto& [value, bytes] : cases) {
    Bytes out;
    VxSmfAppendVlq(out, value);
    EXPECT_EQ(out, bytes) << value;
    // The same values serve as deltas, so that the reader is tested on each length below.
    track.NoteOn(value, 3, 60, 100);
  }
  Bytes out;
  EXPECT_THROW(VxSmfAppendVlq(out, VX_SMF_VLQ_MAX + 1), VxSmfError);

  // The reader gives back every delta and the absolute ticks.
  const VxSmfFile file = VxReadSmf(writer.Bytes());
  ASSERT_EQ(file.mTracks.size(), 1u);
  const auto& events = file.mTracks[0].mEvents;
  ASSERT_EQ(events.size(), cases.size() + 1);  // plus End of Track
  // The deltas add up to 272662780, more than one delta can hold, so absolute ticks must not be
  // limited to the range of a delta.
  std::uint64_t tick = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    tick += cases[i].first;
    EXPECT_EQ(events[i].mDelta, cases[i].first);
    EXPECT_EQ(events[i].mTick, tick);
    EXPECT_EQ(events[i].Kind(), VX_SMF_NOTE_ON);
    EXPECT_EQ(events[i].Channel(), 3);
  }
  EXPECT_TRUE(events.back().IsMeta());
  EXPECT_EQ(events.back().mMetaType, VX_SMF_META_END_OF_TRACK);
}

TEST(VxSmfWriter, RefusesValuesAFileCannotHold) {
  VxSmfWriter writer;
  auto& track = writer.AddTrack();
  EXPECT_THROW(track.NoteOn(0, 16, 60, 100), VxSmfError);
  EXPECT_THROW(track.NoteOn(0, -1, 60, 100), VxSmfError);
  EXPECT_THROW(track.NoteOn(0, 0, 128, 100), VxSmfError);
  EXPECT_THROW(track.NoteOff(0, 0, 60, -1), VxSmfError);
  EXPECT_THROW(track.ControlChange(0, 0, 7, 255), VxSmfError);
  EXPECT_THROW(track.NoteOn(VX_SMF_VLQ_MAX + 1, 0, 60, 100), VxSmfError);
  EXPECT_THROW(track.Tempo(0, 0), VxSmfError);
  EXPECT_THROW(track.Tempo(0, VX_SMF_TEMPO_MAX + 1), VxSmfError);
  // End of Track is the writer's own to add; one placed by a caller would end the track before its
  // later events.
  EXPECT_THROW(track.Meta(0, VX_SMF_META_END_OF_TRACK, ""), VxSmfError);
  // Values must be checked before the delta is written, or a refused event would leave stray bytes
  // that shift everything after it. The size of 0 also shows that the track's own bytes do not
  // include the End of Track.
  EXPECT_EQ(track.Bytes().size(), 0u) << "a refused event writes nothing";
  EXPECT_THROW(VxSmfWriter(3, 1000), VxSmfError);
  EXPECT_THROW(VxSmfWriter(1, 0), VxSmfError);
}

TEST(VxSmfWriter, TempoFromBeatsPerMinute) {
  // Microseconds per quarter note, 60000000 / bpm, rounded to the nearest whole number. The result
  // must fit 24 bits: 3.6 gives 16666667, which fits under 16777215, while 3.5 would give
  // 17142857.
  EXPECT_EQ(VxSmfTempoFromBpm(120.0), 500000u);
  EXPECT_EQ(VxSmfTempoFromBpm(97.0), 618557u);  // 618556.7 rounds up
  EXPECT_EQ(VxSmfTempoFromBpm(60.0), 1000000u);
  EXPECT_EQ(VxSmfTempoFromBpm(3.6), 16666667u);
  EXPECT_THROW(VxSmfTempoFromBpm(3.5), VxSmfError);  // above 24 bits
  EXPECT_THROW(VxSmfTempoFromBpm(0.0), VxSmfError);
  EXPECT_THROW(VxSmfTempoFromBpm(-120.0), VxSmfError);
  // NaN is neither below, equal to nor above zero, so a test for bpm <= 0 alone would let it
  // through.
  EXPECT_THROW(VxSmfTempoFromBpm(std::nan("")), VxSmfError);
  EXPECT_THROW(VxSmfTempoFromBpm(1e9), VxSmfError);  // below 1 microsecond
}

TEST(VxSmfReader, RunningStatusMetaAndSysex) {
  // The chunk length of 28 includes the three bytes after End of Track, so the reader must stop at
  // that event and not at the end of the chunk. The program change has one data byte; reading two
  // would swallow the next delta.
  const Bytes file = {
      0x4d, 0x54, 0x68, 0x64, 0,    0,   0, 6,  0, 0, 0, 1, 0x01, 0xe0,  // format 0, division 480
      0x4d, 0x54, 0x72, 0x6b, 0,    0,   0, 28,                          //
      0x00, 0x92, 60,   100,                                             // note on ch 2
      0x10, 64,   90,                                                    // running status
      0x00, 0xc2, 5,                                                     // program change (one data byte)
      0x00, 0xf0, 0x02, 0x7e, 0xf7,                                      // sysex
      0x20, 0xff, 0x01, 0x02, 'h',  'i',                                 // text meta
      0x00, 0xff, 0x2f, 0x00,                                            // end of track
      0x55, 0x55, 0x55,                                                  // ignored after End of Track
  };
  const VxSmfFile smf = VxReadSmf(file);
  EXPECT_EQ(smf.mFormat, 0);
  EXPECT_EQ(smf.mDivision, 480);
  const auto& events = smf.mTracks.at(0).mEvents;
  ASSERT_EQ(events.size(), 6u);
  // An event read under running status carries the full status byte, as if the file had repeated
  // it.
  EXPECT_EQ(events[1].mStatus, 0x92);
  EXPECT_EQ(events[1].mData1, 64);
  EXPECT_EQ(events[1].mData2, 90);
  EXPECT_EQ(events[1].mTick, 16u);
  EXPECT_EQ(events[2].Kind(), VX_SMF_PROGRAM_CHANGE);
  EXPECT_EQ(events[2].mData1, 5);
  EXPECT_EQ(events[3].mStatus, VX_SMF_SYSEX);
  // The data keeps the closing 0xf7 but not the leading 0xf0, which is the status.
  EXPECT_EQ(events[3].mData, std::string("\x7e\xf7"));
  EXPECT_EQ(events[4].mMetaType, VX_SMF_META_TEXT);
  EXPECT_EQ(events[4].mData, "hi");
  EXPECT_EQ(events[4].mTick, 48u);
}

TEST(VxSmfReader, RunningStatusGoesOnAcrossMetaEventsButNotSysex) {
  // A note on channel 3, an event between, then a data byte that goes on with the note's status.
  auto file = [](const Bytes& aBetween) {
    Bytes bytes = {0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0, 0x4d, 0x54, 0x72, 0x6b, 0, 0, 0, 0};
    const Bytes events = {0x00, 0x93, 60, 100};
    const Bytes after = {0x10, 62, 90, 0x00, 0xff, 0x2f, 0x00};
    bytes.insert(bytes.end(), events.begin(), events.end());
    bytes.insert(bytes.end(), aBetween.begin(), aBetween.end());
    bytes.insert(bytes.end(), after.begin(), after.end());
    // Index 21 is the low byte of the chunk length, which is known once all parts are joined; 22
    // bytes of headers come before the events. One byte is enough because these tracks stay far
    // below 256 bytes.
    bytes[21] = static_cast<std::uint8_t>(bytes.size() - 22);
    return bytes;
  };
  // As a sequencer writes it: a text meta event between two notes of one running status.
  const VxSmfFile smf = VxReadSmf(file({0x10, 0xff, 0x01, 0x01, 'x'}));
  const auto& events = smf.mTracks.at(0).mEvents;
  ASSERT_EQ(events.size(), 4u);
  // If the meta event had cleared the status, the data byte 62 would stand without one and the
  // file would be refused.
  EXPECT_EQ(events[2].mStatus, 0x93);
  EXPECT_EQ(events[2].mData1, 62);
  EXPECT_EQ(events[2].mData2, 90);
  EXPECT_EQ(events[2].mTick, 32u);
  // A system-exclusive event ends it.
  EXPECT_THROW(VxReadSmf(file({0x10, 0xf0, 0x01, 0xf7})), VxSmfError);
}

TEST(VxSmfReader, RefusesDefects) {
  // Announces format 1 and one track, so on its own it serves as the "missing track" case.
  const Bytes header = {0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 1, 0, 1, 0x03, 0xe8};
  auto withTrack = [&](const Bytes& aEvents) {
    Bytes file = header;
    file.insert(file.end(), {0x4d, 0x54, 0x72, 0x6b, 0, 0, 0, static_cast<std::uint8_t>(aEvents.size())});
    file.insert(file.end(), aEvents.begin(), aEvents.end());
    return file;
  };
  // Each case breaks one rule of the format. The delta case has four bytes that all announce
  // another, one more than the longest number allowed; the cut event has its key but no velocity.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty", {}},
      {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 1, 0, 1, 0, 1}},
      {"short header", {0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 4, 0, 1, 0, 1}},
      {"missing track", header},
      {"data byte without status", withTrack({0x00, 60, 100})},
      {"five-byte delta", withTrack({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100})},
      {"status in place of data", withTrack({0x00, 0x90, 0x90, 100})},
      {"system common status", withTrack({0x00, 0xf2, 0x00, 0x00})},
      {"meta longer than chunk", withTrack({0x00, 0xff, 0x01, 0x10, 'a'})},
      {"event cut by chunk end", withTrack({0x00, 0x90, 60})},
  };
  for (const auto& [name, bytes] : cases) EXPECT_THROW(VxReadSmf(bytes), VxSmfError) << name;
  // A chunk length past the end of the file.
  Bytes longChunk = withTrack({0x00, 0xff, 0x2f, 0x00});
  // The length now says 64 bytes where four follow.
  longChunk[21] = 0x40;
  EXPECT_THROW(VxReadSmf(longChunk), VxSmfError);
}

TEST(VxSmfReader, SurvivesEveryTruncationAndBitFlip) {
  VxSmfWriter writer;
  for (int t = 0; t < 3; ++t) {
    auto& track = writer.AddTrack();
    track.Tempo(0, 500000);
    track.TrackName(0, "Track é " + std::to_string(t));
    // The deltas run from 0 to 703 and pass 127 at the fifth note, so the damage below also hits
    // numbers of two bytes. Each track plays on its own channel.
    for (int i = 0; i < 20; ++i) {
      track.NoteOn(static_cast<std::uint32_t>(i * 37), t, 40 + i, 100);
      track.NoteOff(200, t, 40 + i);
    }
  }
  const Bytes good = writer.Bytes();
  ASSERT_NO_THROW(VxReadSmf(good));
  // Every shorter prefix must be refused, even one cut between two chunks, because the header
  // still announces three tracks.
  for (std::size_t length = 0; length < good.size(); ++length) {
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_THROW(VxReadSmf(cut), VxSmfError) << "length " << length;
  }
  int accepted = 0;
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      Bytes flipped = good;
      flipped[i] ^= static_cast<std::uint8_t>(1 << bit);
      // A damaged file may be read or refused with VxSmfError; any other exception leaves the loop
      // and fails the test. A flip in the header's track count must not yield more tracks than the
      // file has chunks.
      try {
        const VxSmfFile file = VxReadSmf(flipped);
        ++accepted;
        EXPECT_LE(file.mTracks.size(), 3u);
      } catch (const VxSmfError&) {
      }
    }
  }
  // Without this check, a reader that refused every flipped file would pass the loop.
  EXPECT_GT(accepted, 0);  // flips of data values still read
}

}  // namespace
