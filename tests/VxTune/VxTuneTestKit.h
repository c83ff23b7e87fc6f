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
  lane->SetSoloName(aName);
  lane->SetAudioChannel(aChannel);
  lane->SetModulationVal(aVolume);
  lane->SetExpressionVal(aModulation);
  lane->SetStyleEquation(aExpression);
  lane->SetSequenceGroup(aGroup);
  aSong.AddSingleChannel(lane, true);
  return lane;
}

// A passage of the song on aTrack (part variation aPartVariation, variation aVariation) with notes.
inline std::shared_ptr<VxPassage> AddPassage(VxTune& aSong, std::int64_t aTrack, std::int64_t aPartVariation,
                                             std::int64_t aVariation, const std::vector<TestNote>& aNotes,
                                             std::int64_t aSource = 0) {
  auto passage = aSong.CreateUserTrack(0, aTrack, aPartVariation, aVariation, aSource);
  for (const auto& note : aNotes) passage->AddSinglePart(note[0], note[1], note[2], note[3]);
  return passage;
}

// A part model of the song and a slot playing it appended to the form.
inline std::shared_ptr<VxPartModel> AddPart(VxTune& aSong, std::int64_t aType, std::int64_t aVariation,
                                            const std::string& aName) {
  auto part = aSong.CreateSongPartEvents(aType, aVariation, aName);
  aSong.SwapVariationTips(aSong.RemoveReverbComplete(part));
  return part;
}

// The saved text of a song written first in a new pass.
inline std::string SavedText(VxTune& aSong) {
  VxSavePass pass;
  return JsonSavedText(aSong.LoadObjSettings());
}

// A song that uses every saved field: two tracks sharing one instrument reference, a track without
// one, a part model played twice, a passage placed twice, an unplaced passage, two passages sharing a
// phrase, non-ASCII and escaped texts, a nested cover map.
inline std::shared_ptr<VxTune> MakeRichSong(int aSeed = 1, int aNotesPerPassage = 8) {
  auto song = std::make_shared<VxTune>();
  song->SetOutFromProject(true);
  song->UnsetUndoVersion(VX_LICENSE_VERSION_BUILD);
  song->UnsetMethodRemix(1700000000 + aSeed);
  song->SetFakeLicense(1700000500 + aSeed);
  song->SetMIDISource(VX_FRAGMENT_FROMTUVORA);
  song->UnsetGeneratorComply(VX_INJECTOR_DETECT);
  song->SetCommunityGeneration(4242);
  song->SetUserName("Zoë \"Q\" \\ Band\t漢 🎵");
  song->SetNameStr("Song " + std::to_string(aSeed) + " – été");
  song->SetGender(7);
  song->SetSongInitLicense(VX_SONG_ALLOWED_BASIC);
  song->DefineSongConst("A line\nand another");
  song->UnsetMethodMix({{"IM1", "pic_3"}, {"IM1T", {1.5, -0.25, 3}}, {"AR_F", 12}, {"AL", "Title"}, {"deep", {{"x", nullptr}}}});
  song->SetFormComposition(987654321);
  song->SetTuvoraAlbumID(920000000000000000LL + aSeed);
  song->SetTPQVal(128);

  auto instrument = std::make_shared<VxInstrumentRef>();
  instrument->SetUserProfileInformation({{"name", "Piano\\Grand"}, {"filename", "inst001_1.til"}, {"offset", 1024}, {"size", 2048}});
  instrument->SetVariationFilters({{"role", "lead"}, {"kinds", {1, 2}}});
  auto lead = AddTrack(*song, "Lead é", 0, 100, 5, 120, 0);
  lead->SetSynthSound(instrument);
  auto bass = AddTrack(*song, "Bass", 1, 90, 0, 127, 0);
  bass->SetSynthSound(instrument);
  auto drums = AddTrack(*song, "Drums", 9, 110, 0, 100, 2);
  drums->SetBioType(VX_CHANNEL_PARAM_BANK);

  std::vector<TestNote> leadNotes, bassNotes, drumNotes;
  for (int i = 0; i < aNotesPerPassage; ++i) {
    leadNotes.push_back({60 + (i * 7 + aSeed) % 24, i * 500, 400, 80 + i % 40});
    bassNotes.push_back({36 + (i * 5 + aSeed) % 12, i * 1000, 900, 100});
    drumNotes.push_back({36 + (i % 3) * 2, i * 250, 100, 127});
  }
  auto leadA = AddPassage(*song, 0, 1, 1, leadNotes);
  auto leadB = AddPassage(*song, 0, 1, 2, {{72, 0, 2000, 90}}, 1);  // shares leadA's phrase
  leadB->SetLocationInfo1({{"Type", VX_FRAGMENT_FROM_MELODY}, {"Offset", 7}});
  leadA->GetClone()->SetSoloName("lead phrase");
  leadA->GetClone()->AddSinglePart(60, 0, 1000, 100);
  auto bassA = AddPassage(*song, 1, 1, 1, bassNotes);
  auto drumA = AddPassage(*song, 2, 1, 1, drumNotes);
  AddPassage(*song, 1, 2, 1, {{40, 0, 500, 70}});  // never placed

  auto verse = AddPart(*song, 5, 1, "Verse");
  song->AddRhythmSequence(verse, leadA);
  song->AddRhythmSequence(verse, leadA);  // one passage placed twice
  song->AddRhythmSequence(verse, bassA, true);
  song->AddRhythmSequence(verse, drumA);
  auto chorus = AddPart(*song, 2, 1, "Chorus");
  auto repeat = song->AddRhythmSequence(chorus, leadB);
  repeat->SetMIDIInitialStatus(VX_SONGPART_UNIQUE);
  song->AddRhythmSequence(chorus, bassA, false, 1)->SetMIDIInitialStatus(VX_SONGPART_SINGLE);
  song->SwapVariationTips(song->RemoveReverbComplete(verse));  // the verse plays twice
  song->GetArchitecture()[0]->SetExtendedNonceCode(3);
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
