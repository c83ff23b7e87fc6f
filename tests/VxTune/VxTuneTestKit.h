// Song builders and helpers shared by the song tests, the album tests and the benchmarks.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "VxTune.h"

// A note as the tests write it: pitch, tick, length, velocity (the constructor order of notes).
using TestNote = std::array<std::int64_t, 4>;

// A track appended to the song (numbered by the song) with a name, channel and controller levels.
inline std::shared_ptr<VxLane> AddTrack(VxTune& aSong, const std::string& aName, std::int64_t aChannel,
                                        std::int64_t aVolume = 100, std::int64_t aModulation = 0,
                                        std::int64_t aExpression = 127, std::int64_t aGroup = 0) {
  auto lane = std::make_shared<VxLane>();
  lane->SetName(aName);
  lane->SetChannel(aChannel);
  lane->SetVolume(aVolume);
  lane->SetModulation(aModulation);
  lane->SetExpression(aExpression);
  lane->SetGroup(aGroup);
  aSong.AddTrack(lane, true);
  return lane;
}

// A passage of the song on aTrack (part variation aPartVariation, variation aVariation) with notes.
inline std::shared_ptr<VxPassage> AddPassage(VxTune& aSong, std::int64_t aTrack, std::int64_t aPartVariation,
                                             std::int64_t aVariation, const std::vector<TestNote>& aNotes,
                                             std::int64_t aSource = 0) {
  auto passage = aSong.CreatePassage(0, aTrack, aPartVariation, aVariation, aSource);
  for (const auto& note : aNotes) passage->AddNote(note[0], note[1], note[2], note[3]);
  return passage;
}

// A part model of the song and a slot playing it appended to the form.
inline std::shared_ptr<VxPartModel> AddPart(VxTune& aSong, std::int64_t aType, std::int64_t aVariation,
                                            const std::string& aName) {
  auto part = aSong.CreatePartModel(aType, aVariation, aName);
  aSong.AppendFormSlot(aSong.MakeFormSlot(part));
  return part;
}

// The saved text of a song written first in a new pass.
inline std::string SavedText(VxTune& aSong) {
  VxSavePass pass;
  return JsonSavedText(aSong.SaveToMap());
}

// A song that uses every saved field: two tracks sharing one instrument reference, a track without
// one, a part model played twice, a passage placed twice, an unplaced passage, two passages sharing a
// phrase, non-ASCII and escaped texts, a nested cover map.
inline std::shared_ptr<VxTune> MakeRichSong(int aSeed = 1, int aNotesPerPassage = 8) {
  auto song = std::make_shared<VxTune>();
  song->SetInAlbum(true);
  song->SetComposerBuild(VX_BUILD_NUMBER);
  song->SetCreationTime(1700000000 + aSeed);
  song->SetLastChangeTime(1700000500 + aSeed);
  song->SetOrigin(VX_SONG_ORIGIN_CATALOGUE);
  song->SetCommunityKind(VX_SONG_KIND_REMIX);
  song->SetCommunityId(4242);
  song->SetArtist("Zoë \"Q\" \\ Band\t漢 🎵");
  song->SetTitle("Song " + std::to_string(aSeed) + " – été");
  song->SetGenre(7);
  song->SetUsageRights(VX_RIGHTS_CC_BY);
  song->SetDescription("A line\nand another");
  song->SetCover(
      {{"IM1", "pic_3"}, {"IM1T", {1.5, -0.25, 3}}, {"AR_F", 12}, {"AL", "Title"}, {"deep", {{"x", nullptr}}}});
  song->SetValidationCode(987654321);
  song->SetSongId(920000000000000000LL + aSeed);
  song->SetTempo(128);

  auto instrument = std::make_shared<VxInstrumentRef>();
  instrument->SetFromPackEntry(
      {{"name", "Piano\\Grand"}, {"filename", "inst001_1.til"}, {"offset", 1024}, {"size", 2048}});
  instrument->SetFilters({{"role", "lead"}, {"kinds", {1, 2}}});
  auto lead = AddTrack(*song, "Lead é", 0, 100, 5, 120, 0);
  lead->SetInstrumentRef(instrument);
  auto bass = AddTrack(*song, "Bass", 1, 90, 0, 127, 0);
  bass->SetInstrumentRef(instrument);
  auto drums = AddTrack(*song, "Drums", 9, 110, 0, 100, 2);
  drums->SetTrackKind(VX_TRACK_KIND_PERCUSSION);

  std::vector<TestNote> leadNotes, bassNotes, drumNotes;
  for (int i = 0; i < aNotesPerPassage; ++i) {
    leadNotes.push_back({60 + (i * 7 + aSeed) % 24, i * 500, 400, 80 + i % 40});
    bassNotes.push_back({36 + (i * 5 + aSeed) % 12, i * 1000, 900, 100});
    drumNotes.push_back({36 + (i % 3) * 2, i * 250, 100, 127});
  }
  auto leadA = AddPassage(*song, 0, 1, 1, leadNotes);
  auto leadB = AddPassage(*song, 0, 1, 2, {{72, 0, 2000, 90}}, 1);  // shares leadA's phrase
  leadB->SetParameters({{"Type", VX_VARIATION_DOUBLE_VOICE}, {"Offset", 7}});
  leadA->GetSourcePhrase()->SetName("lead phrase");
  leadA->GetSourcePhrase()->AddNote(60, 0, 1000, 100);
  auto bassA = AddPassage(*song, 1, 1, 1, bassNotes);
  auto drumA = AddPassage(*song, 2, 1, 1, drumNotes);
  AddPassage(*song, 1, 2, 1, {{40, 0, 500, 70}});  // never placed

  auto verse = AddPart(*song, 5, 1, "Verse");
  song->Place(verse, leadA);
  song->Place(verse, leadA);  // one passage placed twice
  song->Place(verse, bassA, true);
  song->Place(verse, drumA);
  auto chorus = AddPart(*song, 2, 1, "Chorus");
  auto repeat = song->Place(chorus, leadB);
  repeat->SetFillState(VX_FILL_FIRST);
  song->Place(chorus, bassA, false, 1)->SetFillState(VX_FILL_REPEAT);
  song->AppendFormSlot(song->MakeFormSlot(verse));  // the verse plays twice
  song->GetForm()[0]->SetOrderNumber(3);
  return song;
}

// Runs a command and returns its standard output (empty when it could not run).
inline std::string RunCommand(const std::string& aCommand) {
  std::string out;
  FILE* pipe = popen(aCommand.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}
