// Composing over HTTP on loopback: for every genre of the first style group the composer's three lists
// go to the reference server's composition service, whose answer is exactly what the composer's own
// fake service builds from the same packs, and the composer completes the song with it. The composed
// songs then go through the MIDI, render, validation and fragment services: the MIDI export that the song
// writes from the MIDI service's events holds the song's own rendering, and the render file is made from
// the same events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "VxComposerTestKit.h"
#include "VxLog.h"
#include "VxRandom.h"
#include "VxRefServerKit.h"
#include "VxSmfFile.h"

namespace fs = std::filesystem;

namespace {

// The library is built with this many packs and the server must count the same. Pack numbers run
// from 0 to 11, so the number 12 itself serves below as the first pack outside the library.
constexpr int kPhrasePacks = 12;
constexpr std::int64_t kSeeds = 4;

// Builds the pack library once for the whole test program. Its state is static because the fixture
// and the free function Library() reach it without holding the environment object.
class LibraryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    VxQuietLog();
    // The folder comes first, since the library is made at its path. TearDown deletes in the
    // reverse order, so the library goes while its folder still exists.
    sFolder = new VxScratchFolder("vxrefserver-library");
    sLibrary = new VxTestLibrary(sFolder->Path(), kPhrasePacks);
  }
  void TearDown() override {
    delete sLibrary;
    delete sFolder;
    ResetLogSeams();
  }
  static VxScratchFolder* sFolder;
  static VxTestLibrary* sLibrary;
};
VxScratchFolder* LibraryEnvironment::sFolder = nullptr;
VxTestLibrary* LibraryEnvironment::sLibrary = nullptr;
// Registration happens during static initialization, before the tests run. googletest takes
// ownership of the environment, so nothing here may delete it. The variable exists only to make
// the call.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);

// Valid only between the environment's SetUp and TearDown. Outside that span the pointer is null
// or dangling, so no static initializer may call this.
const VxTestLibrary& Library() { return *LibraryEnvironment::sLibrary; }

// The note events of every track of a MIDI file, without a closing marker note (note 60 at velocity 1
// and its note-off, the last two note events).
std::vector<VxJson> NoteEventsOf(const std::vector<std::uint8_t>& aFile) {
  std::vector<VxJson> tracks;
  const VxSmfFile file = VxReadSmf(aFile);
  for (const VxSmfTrack& track : file.mTracks) {
    VxJson events = VxJson::array();
    for (const VxSmfEvent& event : track.mEvents) {
      if (event.Kind() == VX_SMF_NOTE_ON) {
        // Each event becomes tick, on flag, note and velocity. The channel is left out, so
        // comparisons of these lists don't see it.
        events.push_back(VxJson::array({event.mTick, 1, event.mData1, event.mData2}));
      } else if (event.Kind() == VX_SMF_NOTE_OFF) {
        // The velocity of a note-off is written as 0 whatever the file holds, so two files that
        // differ only in release velocity compare equal.
        events.push_back(VxJson::array({event.mTick, 0, event.mData1, 0}));
      }
    }
    // The size is tested first because the index is unsigned: with no events, size() - 2 would
    // wrap around. An ending of [960,1,60,1], [961,0,60,0] has on flag 1 and velocity 1 in its
    // second-last entry, so both entries go.
    if (events.size() >= 2 && events[events.size() - 2][1] == 1 && events[events.size() - 2][3] == 1) {
      events.erase(events.end() - 2, events.end());
    }
    // A track without notes still adds an empty list, which keeps each index equal to the track's
    // index in the file.
    tracks.push_back(std::move(events));
  }
  return tracks;
}

// Gives each test its own server, signed-in client and composer over the one shared library.
class RefComposeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Needed again for each test, because the TearDown of the test before it reset the log seams.
    VxQuietLog();
    // The environment doesn't check how the library came out, so a failed build is reported here,
    // before a server is started on its folder.
    ASSERT_TRUE(Library().Ok()) << Library().Error();
    mServer = std::make_unique<VxRefTestServer>(Library().Folder());
    ASSERT_EQ(mServer->Server().PhrasePackCount(), kPhrasePacks);
    mLink = std::make_unique<VxServerLink>(mServer->ClientConfig());
    ASSERT_EQ(
        VxRefRegisterAndSignIn(*mLink, mServer->Server().MailDropFolder(), "composer", "composer@example.org", "pw"),
        0);
    // The composer gets the packs whose folder the server reads. The comparisons with the fake
    // service's answers rest on this.
    mComposer.SetPacks(Library().mInstruments, Library().mPhrases);
  }
  void TearDown() override { ResetLogSeams(); }
  const VxPhrasePacks& Packs() const { return *Library().mPhrases; }

  // Declared before the link so that it is destroyed after it: the client goes first, then the
  // server it talks to.
  std::unique_ptr<VxRefTestServer> mServer;
  std::unique_ptr<VxServerLink> mLink;
  VxComposer mComposer;
};

}  // namespace

TEST_F(RefComposeTest, EveryGroupOneGenreComposesOverHttp) {
  for (const int genre : VX_GROUP1_GENRES) {
    for (std::int64_t seed = 1; seed <= kSeeds; ++seed) {
      SCOPED_TRACE("genre " + std::to_string(genre) + " seed " + std::to_string(seed));
      const VxCompositionResult request = mComposer.StartComposition(seed, genre);
      ASSERT_EQ(request.mStatus, 0);
      const VxJson answer = mLink->RequestComposition(seed, request.mSeeds, request.mStructure, request.mSections);
      ASSERT_EQ(VxServerLink::ResultCode(answer), 0) << JsonPayloadText(answer).substr(0, 300);
      // The service's answer is the fake service's answer for the same request.
      EXPECT_EQ(answer, VxFakeComposeAnswer(Packs(), request.mSeeds));
      // Only the fragments are handed over; the rest of the request is what the composer kept
      // since StartComposition. Each start must therefore be finished before the next one begins.
      const auto [status, song] = mComposer.FinishComposition(answer["fragments"]);
      ASSERT_EQ(status, 0);
      ASSERT_TRUE(song);
      EXPECT_EQ(song->GetGenre(), genre);
      EXPECT_FALSE(song->GetPassages().empty());
    }
  }
}

TEST_F(RefComposeTest, ComposedSongsExportRenderAndValidateThroughTheServices) {
  VxScratchFolder out("vxrefserver-export");
  for (const int genre : VX_GROUP1_GENRES) {
    SCOPED_TRACE("genre " + std::to_string(genre));
    const VxCompositionResult request = mComposer.StartComposition(7, genre);
    ASSERT_EQ(request.mStatus, 0);
    const VxJson answer = mLink->RequestComposition(7, request.mSeeds, request.mStructure, request.mSections);
    auto [status, song] = mComposer.FinishComposition(answer["fragments"]);
    ASSERT_EQ(status, 0);

    // MIDI: the export written from the service's events holds the song's own rendering, track by track.
    const VxJson midi = mLink->RequestMidi(song->GetSongId(), song->DescribeSongBrief());
    ASSERT_EQ(VxServerLink::ResultCode(midi), 0) << JsonPayloadText(midi).substr(0, 300);
    // Must come before GetRenderedMidi, whose result is dereferenced on the next line.
    ASSERT_EQ(song->RenderSong(), 0);
    const std::vector<VxJson> rendered = NoteEventsOf(*song->GetRenderedMidi());
    ASSERT_EQ(rendered.size(), song->GetTracks().size());
    // These size checks are assertions because the loop below uses one index for the rendered,
    // exported and answered tracks.
    ASSERT_EQ(midi["midi"].size(), rendered.size());
    const std::string path = out.Path() + "/song_" + std::to_string(genre) + ".mid";
    EXPECT_EQ(song->ExportMidiFromAnswer(path, midi["midi"]), 0);
    std::ifstream file(path, std::ios::binary);
    // Stream buffer iterators take every byte as it is, while formatted reading would skip bytes
    // that look like white space.
    const std::vector<std::uint8_t> exportedBytes((std::istreambuf_iterator<char>(file)), {});
    const std::vector<VxJson> exported = NoteEventsOf(exportedBytes);
    ASSERT_EQ(exported.size(), rendered.size());
    for (std::size_t i = 0; i < rendered.size(); ++i) {
      EXPECT_EQ(exported[i], rendered[i]) << "track " << i;
      // The list "t" names the track of each note list, and here it must count 0, 1, 2 and so on.
      EXPECT_EQ(midi["t"][i], static_cast<std::int64_t>(i));
    }

    // Render: the song builds the MIDI of the audio export from the answer.
    const VxJson render =
        mLink->RequestRender(song->GetSongId(), song->DescribeSong(), song->GetValidationCode(), "wav");
    ASSERT_EQ(VxServerLink::ResultCode(render), 0) << JsonPayloadText(render).substr(0, 300);
    EXPECT_EQ(render["render"], midi["midi"]);
    const auto [renderStatus, bytes] = song->RenderNoteListsFromAnswer(render["t"], render["render"]);
    EXPECT_EQ(renderStatus, 0);
    EXPECT_TRUE(bytes);

    // Validation: a whole number the song keeps.
    const VxJson validation = mLink->RequestValidation(song->GetSongId(), song->DescribeSong(), song->GetKey());
    ASSERT_EQ(VxServerLink::ResultCode(validation), 0);
    // The type is checked before the conversion, since get would quietly cut a real such as 1.5
    // down to 1.
    ASSERT_TRUE(validation["validation"].is_number_integer());
    song->SetValidationCode(validation["validation"].get<std::int64_t>());
  }
}

TEST_F(RefComposeTest, FragmentServiceReplacesAPhrase) {
  const VxCompositionResult request = mComposer.StartComposition(5, VX_GENRE_HOUSE);
  ASSERT_EQ(request.mStatus, 0);
  const VxJson answer = mLink->RequestComposition(5, request.mSeeds, request.mStructure, request.mSections);
  auto [status, song] = mComposer.FinishComposition(answer["fragments"]);
  ASSERT_EQ(status, 0);
  std::shared_ptr<VxPhrase> melody;
  for (const auto& passage : song->GetPassages()) {
    if (song->FindTrackByNumber(passage->GetTrackNumber())->GetTrackKind() == VX_TRACK_KIND_MELODIC) {
      melody = passage->GetSourcePhrase();
      break;
    }
  }
  // Stays null when no passage lies on a melodic track, and the refits below need a phrase.
  ASSERT_TRUE(melody);
  // One engine with a fixed seed serves all three refits, so the run is repeatable.
  VxPcg64 engine(424242);
  for (int refit = 0; refit < 3; ++refit) {
    SCOPED_TRACE(refit);
    const auto [refitStatus, replacement] = refit == 0   ? mComposer.RefitFirstSource(melody, engine)
                                            : refit == 1 ? mComposer.RefitSecondSource(melody, engine)
                                                         : mComposer.RefitBothSources(melody, engine);
    ASSERT_EQ(refitStatus, 0);
    // The service is asked for the notes of the replacement, and its record is then applied to the
    // melody itself.
    const VxJson fragment = mLink->RequestPhraseNotes(replacement);
    ASSERT_EQ(VxServerLink::ResultCode(fragment), 0);
    EXPECT_EQ(fragment, VxFakeFragmentAnswer(Packs(), replacement));
    EXPECT_EQ(mComposer.ApplyRefitRecord(melody, fragment["fragment"]), 0);
  }
}

TEST_F(RefComposeTest, RequestsTheLibraryCannotServe) {
  const VxCompositionResult request = mComposer.StartComposition(3, VX_GENRE_DEEP_HOUSE);
  ASSERT_EQ(request.mStatus, 0);
  ASSERT_FALSE(request.mSeeds.empty());
  struct Case {
    const char* name;
    std::size_t index;
    VxJson value;
    std::int64_t status;
  };
  // Each case overwrites one field of the first seed entry. Whole numbers that lead to no record
  // in the library fail in the service, while a wrong type, measure count or mode is refused as a
  // bad field.
  const Case cases[] = {
      {"pack outside the library", 3, kPhrasePacks, VX_REF_SERVICE_FAILED},
      {"negative pack", 3, -1, VX_REF_SERVICE_FAILED},
      {"offset of no record", 4, 3, VX_REF_SERVICE_FAILED},
      {"size of another record", 5, 1, VX_REF_SERVICE_FAILED},
      {"no measures", 9, 0, VX_REF_BAD_FIELD},
      {"too many measures", 9, 100000, VX_REF_BAD_FIELD},
      {"unknown mode", 10, 1, VX_REF_BAD_FIELD},
      {"a real", 0, 1.5, VX_REF_BAD_FIELD},
      {"a text", 4, "0", VX_REF_BAD_FIELD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that a refusal can only come from the one field changed in
    // it.
    VxJson seeds = request.mSeeds;
    seeds[0][c.index] = c.value;
    const VxJson answer = mLink->RequestComposition(3, seeds, request.mStructure, request.mSections);
    EXPECT_EQ(VxServerLink::ResultCode(answer), c.status) << JsonPayloadText(answer).substr(0, 200);
    EXPECT_FALSE(answer.contains("fragments"));
  }
  VxJson shortEntry = request.mSeeds;
  // Removes the element at index 10, the field of the mode case, so the entry is one field short
  // rather than holding a wrong value.
  shortEntry[0].erase(10);
  EXPECT_EQ(VxServerLink::ResultCode(mLink->RequestComposition(3, shortEntry, request.mStructure, request.mSections)),
            VX_REF_BAD_FIELD);
  // Without a session nothing is composed.
  VxServerLink stranger(mServer->ClientConfig());
  // The lists are the unchanged ones from StartComposition, so the missing sign-in is the only
  // reason left for a refusal.
  EXPECT_EQ(
      VxServerLink::ResultCode(stranger.RequestComposition(3, request.mSeeds, request.mStructure, request.mSections)),
      VX_REF_NOT_SIGNED_IN);
}
