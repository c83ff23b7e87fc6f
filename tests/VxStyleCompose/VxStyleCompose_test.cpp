// Every genre style composes on the full default content library (the 269 phrase packs of `tvphrase
// build` with its default seed, the instrument packs that tvinstr builds from TimGM6mb) with the test
// answer of the composition service: 50 seeds per genre, each without an error code or error report, a
// complete song (every track with an instrument of the packs, every passage with notes, a song form, a
// valid MIDI rendering) and the same bytes when the seed is composed again. Besides: every instrument
// role of every style finds instruments of its kind, the phrase pack builder's table of the styles says
// what the styles in code say, and `tvphrase verify` (which reads the styles in code) passes on the
// library.
//
// One test per genre (named after its style group and display name), so that ctest runs them side by
// side; the library is built once per build folder and shared between the test processes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LibraryBuilder.h"
#include "StyleCatalog.h"
#include "StyleCode.h"
#include "VxComposerDigest.h"
#include "VxComposerTestKit.h"
#include "VxGenreFactory.h"
#include "VxLog.h"
#include "VxSmfFile.h"

namespace {

constexpr std::int64_t kFirstSeed = 1;
constexpr std::int64_t kLastSeed = 50;
// Seeds at the ends of the range, composed once each besides 1..50.
constexpr std::int64_t kEdgeSeeds[] = {0, -1, std::numeric_limits<std::int64_t>::max()};

// The recorded digests of every styled genre's compositions: one line per genre and seed, "genre seed
// status text-hash text-length midi-hash midi-length" (FNV-1a 64 of the song's saved text and of its MIDI
// rendering). A change of any composition shows here. With VX_RECORD_DIGESTS set to a file name, each
// genre test appends its lines to that file instead of comparing and fails (sort the file into the recorded
// one, then run again without the variable).
constexpr const char* kDigestFile = VX_SOURCE_DIR "/tests/VxStyleCompose/composition-digests.txt";

std::string DigestLine(std::int64_t aGenre, std::int64_t aSeed, const VxComposedSong& aComposed) {
  std::string text, midi;
  if (aComposed.mStatus == 0 && aComposed.mSong) {
    text = VxSongSavedText(*aComposed.mSong);
    if (aComposed.mSong->RenderSong() == 0 && aComposed.mSong->GetRenderedMidi()) {
      const auto& bytes = *aComposed.mSong->GetRenderedMidi();
      midi.assign(bytes.begin(), bytes.end());
    }
  }
  std::ostringstream line;
  line << aGenre << ' ' << aSeed << ' ' << aComposed.mStatus << ' ' << std::hex << VxFnv1a64(text) << std::dec << ' '
       << text.size() << ' ' << std::hex << VxFnv1a64(midi) << std::dec << ' ' << midi.size();
  return line.str();
}

// The recorded lines of one genre, in seed order as recorded.
std::vector<std::string> RecordedDigests(std::int64_t aGenre) {
  std::vector<std::string> lines;
  std::ifstream in(kDigestFile);
  const std::string prefix = std::to_string(aGenre) + " ";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

const VxTestLibrary& FullLibrary() {
  static const std::unique_ptr<VxTestLibrary> library = VxTestLibrary::Shared(VX_PHRASE_LIBRARY_PACKS);
  return *library;
}

// The error reports (ReportError, failed consistency checks) made while an object lives.
class ErrorReports {
 public:
  ErrorReports() {
    VxQuietLog();
    SetLogSwitches({false, true, false});  // a failed check is reported, not raised
    SetMessageCallback([this](const std::string& aKind, const std::string& aText, std::int64_t aCode,
                              const std::string& aTag, const std::string&, std::int64_t) {
      std::lock_guard<std::mutex> guard(mLock);
      mReports.push_back(aKind + " " + std::to_string(aCode) + " " + aTag + ": " + aText);
    });
  }
  ~ErrorReports() {
    SetMessageCallback(nullptr);
    ResetLogSeams();
  }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> guard(mLock);
    return std::exchange(mReports, {});
  }

 private:
  std::mutex mLock;
  std::vector<std::string> mReports;
};

struct GenreCase {
  int mGenre;
  int mGroup;
  std::string mName;
};

// Every genre with a style, in the factory's order.
std::vector<GenreCase> StyledGenres() {
  std::vector<GenreCase> out;
  for (const VxGenreStyleRow& row : VxGenreStyleTable()) {
    if (row.mMake) out.push_back({row.mGenre, StyleGroupOfGenre(row.mGenre), std::string(row.mShownName)});
  }
  return out;
}

void PrintTo(const GenreCase& aCase, std::ostream* aOut) {
  *aOut << aCase.mName << " (genre " << aCase.mGenre << ", group " << aCase.mGroup << ")";
}

// "G02_Latin", "G09_DrumBass": the test name of a genre.
std::string CaseName(const ::testing::TestParamInfo<GenreCase>& aInfo) {
  char group[8];
  std::snprintf(group, sizeof group, "G%02d_", aInfo.param.mGroup);
  std::string name = group;
  for (char c : aInfo.param.mName) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

// Styles with sections that place only a track that an arrangement line may leave out (or that no
// line names): in a song without that track, such a section becomes a part model without placements,
// which the song form plays as a part of length 0. Country and Experimental may leave out the bass,
// Classical the second wind track, and Game never arranges its bass (its intro sections hold bass only).
bool EmptyPartsByDesign(std::int64_t aGenre) {
  return aGenre == VX_GENRE_COUNTRY || aGenre == VX_GENRE_EXPERIMENTAL || aGenre == VX_GENRE_CLASSICAL ||
         aGenre == VX_GENRE_GAME;
}

// The names of every instrument of the library's instrument packs.
const std::set<std::string>& PackInstruments() {
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    for (const VxJson& entry :
         FullLibrary().mInstruments->ListMatchingInstruments(VxJson::parse(R"({"path": ["*"]})"))) {
      out.insert(entry["name"].get<std::string>());
    }
    return out;
  }();
  return names;
}

// What keeps a composed song from being complete; empty when nothing does.
std::vector<std::string> SongProblems(VxTune& aSong, std::int64_t aGenre) {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& aText) { problems.push_back(aText); };
  if (aSong.GetGenre() != aGenre) problem("the song's genre is " + std::to_string(aSong.GetGenre()));

  const auto& tracks = aSong.GetTracks();
  if (tracks.empty() || tracks.size() > 16) problem(std::to_string(tracks.size()) + " tracks");
  std::set<std::int64_t> channels;
  for (const auto& track : tracks) {
    const std::int64_t channel = track->GetChannel();
    if (channel < 0 || channel > 15 || !channels.insert(channel).second) {
      problem("track " + track->GetName() + " on channel " + std::to_string(channel));
    }
    const auto& instrument = track->GetInstrumentRef();
    if (!instrument || instrument->GetSourceKind() != VX_INSTRUMENT_SOURCE_PACK ||
        !PackInstruments().count(instrument->GetName())) {
      problem("track " + track->GetName() + " has no instrument of the packs");
    }
  }

  for (const auto& passage : aSong.GetPassages()) {
    if (!passage->HasNotes()) {
      problem("passage of track " + std::to_string(passage->GetTrackNumber()) + ", phrase " +
              std::to_string(passage->GetModelNumber()) + ", variation " + std::to_string(passage->GetVariation()) +
              " has no notes");
    }
    if (!aSong.FindTrackByNumber(passage->GetTrackNumber())) {
      problem("passage of track " + std::to_string(passage->GetTrackNumber()) + " without its track");
    }
  }

  if (aSong.GetForm().empty()) problem("no song form");
  std::size_t playingSlots = 0;
  for (const auto& slot : aSong.GetForm()) {
    const std::string which = "song-form slot " + std::to_string(slot->GetOrderNumber());
    if (!slot->GetPartModel()) {
      problem(which + " without its part model");
      continue;
    }
    if (slot->GetPartModel()->GetPlacements().empty()) {
      if (!EmptyPartsByDesign(aGenre)) problem(which + " plays no placed passage");
      continue;
    }
    ++playingSlots;
    for (const auto& placement : slot->GetPartModel()->GetPlacements()) {
      if (placement->IsFull()) problem("a placement is left to be filled");
    }
  }
  if (playingSlots == 0) problem("no song-form slot plays a passage");
  if (aSong.GetFormLength() <= 0) problem("the song has no length");

  if (aSong.RenderSong() != 0) {
    problem("the MIDI rendering fails");
    return problems;
  }
  try {
    const VxSmfFile midi = VxReadSmf(*aSong.GetRenderedMidi());
    std::size_t noteOns = 0;
    for (const auto& track : midi.mTracks) {
      for (const auto& event : track.mEvents) {
        if (event.IsChannelMessage() && event.Kind() == VX_SMF_NOTE_ON && event.mData2 > 0) {
          ++noteOns;
          if (!channels.count(event.Channel())) problem("a note on channel " + std::to_string(event.Channel()));
        }
      }
    }
    if (midi.mDivision != VX_RESOLUTION) problem("MIDI division " + std::to_string(midi.mDivision));
    if (noteOns == 0) problem("the MIDI rendering plays no note");
  } catch (const std::exception& e) {
    problem(std::string("the MIDI rendering does not read back: ") + e.what());
  }
  return problems;
}

std::string Joined(const std::vector<std::string>& aLines, std::size_t aMost = 6) {
  std::string out;
  for (std::size_t i = 0; i < aLines.size() && i < aMost; ++i) out += "\n    " + aLines[i];
  if (aLines.size() > aMost) out += "\n    ... " + std::to_string(aLines.size() - aMost) + " more";
  return out;
}

class StyleCompose : public ::testing::TestWithParam<GenreCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(FullLibrary().Ok()) << FullLibrary().Error(); }
};

TEST_P(StyleCompose, FiftySeedsComposeCompleteSongsThatRepeatByteForByte) {
  const GenreCase& genre = GetParam();
  const VxTestLibrary& library = FullLibrary();
  ErrorReports reports;
  // One composer composes the seeds one after another; a fresh one composes each seed again.
  VxComposer composer;
  composer.SetPacks(library.mInstruments, library.mPhrases);
  std::vector<std::string> failures;
  std::set<std::string> texts;
  std::vector<std::string> digests;
  for (std::int64_t seed : kEdgeSeeds) {
    digests.push_back(
        DigestLine(genre.mGenre, seed, VxComposeWithFake(composer, *library.mPhrases, seed, genre.mGenre)));
    reports.Take();
  }
  for (std::int64_t seed = kFirstSeed; seed <= kLastSeed; ++seed) {
    const std::string which = "seed " + std::to_string(seed) + ": ";
    const VxComposedSong first = VxComposeWithFake(composer, *library.mPhrases, seed, genre.mGenre);
    digests.push_back(DigestLine(genre.mGenre, seed, first));
    const std::vector<std::string> firstReports = reports.Take();
    if (first.mStatus != 0 || !first.mSong) {
      failures.push_back(which + "status " + std::to_string(first.mStatus) + Joined(firstReports));
      continue;
    }
    if (!firstReports.empty()) failures.push_back(which + "error reports" + Joined(firstReports));
    const std::string text = VxSongSavedText(*first.mSong);
    const std::vector<std::string> problems = SongProblems(*first.mSong, genre.mGenre);
    if (!problems.empty()) failures.push_back(which + "incomplete song" + Joined(problems));

    VxComposer fresh;
    fresh.SetPacks(library.mInstruments, library.mPhrases);
    const VxComposedSong again = VxComposeWithFake(fresh, *library.mPhrases, seed, genre.mGenre);
    reports.Take();
    if (again.mStatus != 0 || !again.mSong) {
      failures.push_back(which + "status " + std::to_string(again.mStatus) + " when composed again");
    } else if (VxSongSavedText(*again.mSong) != text) {
      failures.push_back(which + "composed again, the saved song differs");
    }
    if (!texts.insert(text).second) failures.push_back(which + "the same song as an earlier seed");
  }
  if (const char* record = std::getenv("VX_RECORD_DIGESTS")) {
    std::string all;
    for (const std::string& line : digests) all += line + "\n";
    std::ofstream(record, std::ios::app) << all << std::flush;
    // A run that records the digests compares nothing, so it never counts as passed.
    ADD_FAILURE() << "VX_RECORD_DIGESTS is set: the digests of " << genre.mName << " were recorded, not compared";
  } else {
    std::vector<std::string> recorded = RecordedDigests(genre.mGenre);
    std::sort(recorded.begin(), recorded.end());
    std::vector<std::string> sorted = digests;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> changed;
    std::set_symmetric_difference(sorted.begin(), sorted.end(), recorded.begin(), recorded.end(),
                                  std::back_inserter(changed));
    EXPECT_TRUE(changed.empty()) << genre.mName << ": compositions differ from the recorded digests (lines that are "
                                 << "only on one side)" << Joined(changed, 12);
  }
  EXPECT_TRUE(failures.empty()) << genre.mName << " (genre " << genre.mGenre << ", group " << genre.mGroup
                                << "): " << failures.size() << " of " << (kLastSeed - kFirstSeed + 1) << " seeds fail"
                                << Joined(failures, 12);
}

INSTANTIATE_TEST_SUITE_P(Genres, StyleCompose, ::testing::ValuesIn(StyledGenres()), CaseName);

// The check above sees what the composer reports: a composition that stops is reported with its code.
TEST(StyleComposeReports, AStoppedCompositionIsReportedWithItsCode) {
  ErrorReports reports;
  VxComposer bare;
  EXPECT_EQ(bare.StartComposition(1, VX_GENRE_LATIN).mStatus, VX_COMPOSER_NO_PACKS);
  const std::vector<std::string> seen = reports.Take();
  ASSERT_EQ(seen.size(), 1u) << Joined(seen);
  EXPECT_NE(seen[0].find(std::to_string(VX_COMPOSER_NO_PACKS)), std::string::npos) << seen[0];
}

// ---------------------------------------------------------------------------------------------
// Instrument roles, read from the styles themselves

TEST(StyleRoles, EveryRoleOfEveryStyleFindsInstrumentsOfItsKind) {
  ASSERT_TRUE(FullLibrary().Ok()) << FullLibrary().Error();
  const VxVoiceBanks& banks = *FullLibrary().mInstruments;
  std::size_t roles = 0;
  for (const GenreCase& genre : StyledGenres()) {
    const auto style = VxNewGenreStyle(genre.mGenre);
    ASSERT_TRUE(style);
    ASSERT_EQ(style->Build(), VxBuildResult(0, "")) << genre.mName;
    // Every declared role, with the kinds of the tracks that play it (percussion or not).
    std::map<std::string, std::set<std::int64_t>> trackKinds;
    for (const auto& [role, filters] : style->GetRoles().items()) trackKinds[role];
    for (const auto& [name, track] : style->GetTracks().items()) {
      const std::string role = track.at("instrument").get<std::string>();
      EXPECT_TRUE(trackKinds.count(role)) << genre.mName << " track " << name << " plays the undeclared role " << role;
      trackKinds[role].insert(track.at("type").get<std::int64_t>());
    }
    for (const auto& [role, kinds] : trackKinds) {
      SCOPED_TRACE(genre.mName + " role " + role);
      if (!style->GetRoles().contains(role)) continue;
      ++roles;
      const VxJson filters = style->CopyRoleFilters(role);
      ASSERT_TRUE(filters.contains("type") && !filters["type"].empty()) << "the role names no instrument kind";
      ASSERT_TRUE(filters.contains("path") && !filters["path"].empty()) << "the role names no instrument path";
      // A percussion track plays drum kits, every other track anything but drum kits.
      std::set<std::int64_t> roleKinds;
      for (const VxJson& kind : filters["type"]) roleKinds.insert(kind.get<std::int64_t>());
      if (kinds.count(VX_TRACK_KIND_PERCUSSION)) {
        EXPECT_EQ(kinds.size(), 1u) << "percussion and other tracks share the role";
        EXPECT_EQ(roleKinds, std::set<std::int64_t>{VX_TYPE_DRUM_KIT}) << filters.dump();
      } else {
        EXPECT_EQ(roleKinds.count(VX_TYPE_DRUM_KIT), 0u) << filters.dump();
      }
      const VxJson entries = banks.ListMatchingInstruments(filters);
      EXPECT_FALSE(entries.empty()) << filters.dump();
      for (const VxJson& entry : entries) {
        EXPECT_EQ(roleKinds.count(entry["type"].get<std::int64_t>()), 1u) << entry["name"];
      }
      // Every path pattern of the role stands for some instrument of the packs.
      for (const VxJson& pattern : filters["path"]) {
        VxJson one = VxJson::object();
        one["type"] = filters["type"];
        one["path"] = VxJson::array({pattern});
        EXPECT_FALSE(banks.ListMatchingInstruments(one).empty()) << pattern.get<std::string>();
      }
    }
  }
  EXPECT_GT(roles, 200u);
}

// ---------------------------------------------------------------------------------------------
// The phrase models of the styles against the library

// The phrase pack builder generates its content from its own table of the styles' phrase rules; the
// table must say what the styles in code say, or the library aims at filters nobody searches with.
TEST(StyleLibrary, TheBuilderTableAgreesWithTheStyleCode) {
  StyleCatalog code, table;
  std::string error;
  ASSERT_TRUE(CatalogFromStyleCode(code, error)) << error;
  ASSERT_TRUE(StyleCatalog::FromEmbedded(table, error)) << error;
  std::map<int, const StyleInfo*> byGenre;
  for (const StyleInfo& style : table.mStyles) byGenre[style.mGenre] = &style;
  EXPECT_EQ(code.mStyles.size(), table.mStyles.size());
  auto slots = [](const StyleInfo& aStyle) {
    std::vector<std::string> out;
    for (const StyleSlot& s : aStyle.mSlots) {
      out.push_back(s.mTrack + " " + s.mModel + " kind " + std::to_string(s.mTrackKind) + " grouped " +
                    std::to_string(s.mGroup > 0) + " keys " + std::to_string(s.mLow) + ".." + std::to_string(s.mHigh));
    }
    return out;
  };
  for (const StyleInfo& style : code.mStyles) {
    SCOPED_TRACE(style.mDisplay);
    const auto found = byGenre.find(style.mGenre);
    ASSERT_NE(found, byGenre.end()) << "the builder's table has no style of genre " << style.mGenre;
    const StyleInfo& other = *found->second;
    EXPECT_EQ(style.mTempos, other.mTempos);
    // Filter keys compare in any order.
    std::map<std::string, nlohmann::json> models, otherModels;
    for (const StyleModel& m : style.mModels) models[m.mName] = nlohmann::json::parse(m.mFilterJson.dump());
    for (const StyleModel& m : other.mModels) otherModels[m.mName] = nlohmann::json::parse(m.mFilterJson.dump());
    EXPECT_EQ(models, otherModels);
    EXPECT_EQ(slots(style), slots(other));
  }
}

TEST(StyleLibrary, VerifyPassesOnTheFullLibrary) {
  ASSERT_TRUE(FullLibrary().Ok()) << FullLibrary().Error();
  const std::string command = std::string(VX_TVPHRASE) + " verify '" + FullLibrary().Folder() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  const int status = pclose(pipe);
  std::printf("%s", out.c_str());
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find(" styles: passed"), std::string::npos);
}

}  // namespace
