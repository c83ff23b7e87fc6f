/*
 * Fills an empty server with made-up members, songs and reactions drawn from the plan's seed. Run
 * opens the server's stores and then the content library, registers the members at once, prepares
 * discoveries and remixes in memory, and turns shares, follows, plays, likes and comments into a
 * list of dated closures. That list is sorted by time and applied last, so a remix finds the
 * upload id of its origin and a reaction that of its song. Members and songs refer to one another
 * by index into vectors that stop growing before the closures run. A refused event is counted and
 * passed over; other failures end the run.
 */
#include "VxRefSeeding.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "VxAlbumPlan.h"
#include "VxAvatarMaker.h"
#include "VxComposer.h"
#include "VxConstants.h"
#include "VxLog.h"
#include "VxMediaShelf.h"
#include "VxNameForge.h"
#include "VxPhrasePacks.h"
#include "VxRandom.h"
#include "VxRefAccounts.h"
#include "VxRefCommunity.h"
#include "VxRefDatabase.h"
#include "VxRefDatabaseCopy.h"
#include "VxRefFields.h"
#include "VxRefMailDrop.h"
#include "VxRefMailOutbox.h"
#include "VxRefOwnFiles.h"
#include "VxRefOwnFolders.h"
#include "VxRefReadFolders.h"
#include "VxRefSecrets.h"
#include "VxRefServer.h"
#include "VxRefServices.h"
#include "VxToolbox.h"
#include "VxTune.h"
#include "VxVoiceBanks.h"

namespace fs = std::filesystem;

namespace {

// In seconds, the unit of mNow and of the times derived from it.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// Texts of the members and their songs, in the catalogue generator's pattern language.
constexpr const char* kBios[] = {
    "$A music from $C.",
    "Making $A $p in $C.",
    "Songs about $p and $A $p.",
    "{Producer,Songwriter,Drummer,Pianist,Bass player} from $C.",
    "Listening to $A $p since $n.",
    "{Late,Early} {nights,mornings} and $A $p.",
};
constexpr const char* kDescriptions[] = {
    "Found this one on a {rainy,quiet,long,sunny} {night,morning,afternoon}.",
    "A $A song about $p.",
    "Sounds like $A $p to me.",
    "For everyone in $C.",
    "{Turn it up,Play it loud,Headphones on}!",
    "",
};
constexpr const char* kComments[] = {
    "Love the {groove,melody,bass line,drums,mood}!",
    "This is $A.",
    "{Great,Nice,Lovely,Wild} {track,tune,song}!",
    "Reminds me of $C.",
    "{Wow,Yes,Again}!",
    "The {intro,ending,middle part} is $A.",
};

// N is deduced from the array, so a list can grow without a count to keep in step. The upper bound
// of this Integers call is exclusive: a list of 6 gives indexes 0 to 5.
template <std::size_t N>
const char* Pick(VxPcg64& aRandom, const char* const (&aList)[N]) {
  return aList[static_cast<std::size_t>(aRandom.Integers(0, static_cast<std::int64_t>(N)))];
}

// A draw in [aLow, aHigh] that favours the low end (a few members and songs draw most of the attention).
std::int64_t Skewed(VxPcg64& aRandom, std::int64_t aLow, std::int64_t aHigh) {
  // Squaring a draw from 0 up to but not including 1 pushes it towards 0. For the range 0 to 40, r
  // = 0.5 gives 0.25 * 41 = 10.25, so 10, where an even draw would give 20. The + 1 makes aHigh
  // reachable.
  const double r = aRandom.Random();
  return aLow + static_cast<std::int64_t>(std::floor(r * r * static_cast<double>(aHigh - aLow + 1)));
}

// An even draw with both ends included. An empty or reversed range gives aLow and takes nothing
// from the generator, so the result can then lie above aHigh.
std::int64_t Between(VxPcg64& aRandom, std::int64_t aLow, std::int64_t aHigh) {
  return aHigh <= aLow ? aLow : aRandom.Integers(aLow, aHigh, true);
}

// A registered member. Its position in mMembers is what songs and closures store, so the vector
// must not be reordered or shortened after MakeMembers.
struct Member {
  std::int64_t mId = 0;
  std::string mDisplayName;
  std::int64_t mJoined = 0;
};

// A song held in memory until its share is applied. mId stays 0 until then, and the closures read
// 0 as "not shared". An mOrigin of -1 marks a discovery; a remix has the index of a song made
// before it.
struct Song {
  int mType = 0;
  std::int64_t mId = 0;  // the upload id once shared
  std::size_t mUploader = 0;
  std::int64_t mTime = 0;
  VxRefNewSong mFields;
  std::shared_ptr<VxTune> mTune;
  std::int64_t mOrigin = -1;  // index of the song it was made from (remixes)
};

// One thing that happens in the community, applied in time order (then in the order made).
struct Happening {
  std::int64_t mTime;
  std::size_t mOrder;
  // Runs long after the function that made it has returned, so it must hold indexes and values,
  // never references to that function's locals.
  std::function<void()> mApply;
};

// Holds the state of one seeding run. The steps build on one another: members before songs,
// discoveries before remixes, and all songs before the interactions.
class Seeder {
 public:
  Seeder(const VxRefSeedPlan& aPlan, VxRefSeedReport& aReport) : mPlan(aPlan), mReport(aReport), mRandom(aPlan.mSeed) {}

  bool Run(std::string& aError);

 private:
  bool OpenServer(std::string& aError);
  bool OpenLibrary(std::string& aError);
  void MakeMembers();
  void ComposeDiscoveries();
  void MakeRemixes();
  void MakeInteractions();
  std::string Text(const char* aPattern);
  std::size_t OtherMember(std::size_t aNot);
  // The list's size before the push serves as the order number: the first event gets 0, the next
  // 1. Events of the same second are thereby applied in the order they were made.
  void Later(std::int64_t aTime, std::function<void()> aApply) {
    mHappenings.push_back({aTime, mHappenings.size(), std::move(aApply)});
  }

  // The plan and the report are held by reference, so both must outlive the Seeder.
  const VxRefSeedPlan& mPlan;
  VxRefSeedReport& mReport;
  // Shared by the drawing steps, so the order of draws is part of the result. One more or one
  // fewer draw anywhere shifts what follows and gives another community for the same seed.
  VxPcg64 mRandom;
  std::int64_t mNow = 0;

  std::string mLibrary;  // the library folder, taken (OpenServer)
  VxRefServerConfig mConfig;
  // Members are destroyed in reverse order of declaration, so the community goes before the
  // accounts, files, outbox, mail drop and database it was built from. Keep that order when adding
  // a store.
  VxRefDatabase mDb;
  VxRefMailDrop mMail;
  std::unique_ptr<VxRefMailOutbox> mOutbox;
  std::unique_ptr<VxRefFileStore> mFiles;
  std::unique_ptr<VxRefAccounts> mAccounts;
  std::unique_ptr<VxRefCommunity> mCommunity;

  std::shared_ptr<VxMediaShelf> mShelf;
  std::shared_ptr<VxPhrasePacks> mPhrases;
  std::shared_ptr<VxVoiceBanks> mInstruments;
  std::unique_ptr<VxNameForge> mNames;
  VxAvatarMaker mAvatars;
  VxComposer mComposer;
  std::unique_ptr<VxRefServices> mServices;

  std::vector<Member> mMembers;
  std::vector<Song> mSongs;
  std::vector<Happening> mHappenings;
};

bool Seeder::OpenServer(std::string& aError) {
  // The server's data folder by the server's own rule (VxRefOwnFolders.h), with its database as the
  // server looks at it (VxRefLookAtDatabaseFile), the folders the seeding writes in and the library it
  // reads, all judged before anything is changed or made there.
  const auto lookAtNames = [this](const std::string& aData) {
    // Gives back the reason for a refusal as text. The database path found here is dropped; it is
    // looked up again below, once the folder has been taken.
    std::string refusal;
    std::string database;
    if (!VxRefLookAtDatabaseFile((fs::path(aData) / VX_REF_DATABASE_FILE).string(), database, refusal)) return refusal;
    for (const auto& [what, folder] :
         {std::pair{"the public folder", VX_REF_PUBLIC_DIR}, std::pair{"the mail-drop folder", VX_REF_MAILDROP_DIR}}) {
      // Only OtherEntry refuses here. Any other finding passes, since both folders are made or
      // opened further down.
      if (VxRefLookAtOwnEntry(what, (fs::path(aData) / folder).string(), true, refusal) == VxRefFound::OtherEntry) {
        return refusal;
      }
    }
    return VxRefJudgeReadFolderOutside(mPlan.mLibraryFolder, aData, "the library folder");
  };
  std::string taken;
  if (VxRefTakeOwnFolder(mPlan.mDataFolder, VxRefFolderPlace::DataFolder, VxRefWhenMissing::Make, "the data folder",
                         taken, aError, lookAtNames) != VxRefFolderTaken::Taken) {
    return false;
  }
  // From here on the path handed back by the call is used, not the plan's own spelling. The same
  // goes for mLibrary, which OpenLibrary reads in place of mPlan.mLibraryFolder.
  const fs::path data = taken;
  // The content library and everything in it by the rule for the folders read (VxRefReadFolders.h),
  // before anything is made in the data folder: the songs composed from it are published to everyone,
  // so nothing there is another user's or read through his link.
  switch (VxRefTakeReadFolder(mPlan.mLibraryFolder, VxRefReadReach::EverythingBelow, "the library folder", mLibrary,
                              aError)) {
    case VxRefFolderTaken::Refused:
      return false;
    case VxRefFolderTaken::Missing:
      // This case writes its own message, while Refused relies on the one the call left in aError.
      aError = "the library folder " + mPlan.mLibraryFolder + " does not exist";
      return false;
    case VxRefFolderTaken::Taken:
      break;
  }
  std::string database;
  if (!VxRefLookAtDatabaseFile((data / VX_REF_DATABASE_FILE).string(), database, aError)) return false;
  // EEXIST counts as success, so a public folder left from an earlier start is used again.
  if (::mkdir((data / VX_REF_PUBLIC_DIR).c_str(), VX_REF_FOLDER_MODE) != 0 && errno != EEXIST) {
    aError = "the folder cannot be made: " + (data / VX_REF_PUBLIC_DIR).string() + " (" + std::strerror(errno) + ")";
    return false;
  }
  // Must be set before the accounts and the community are built, as both are given mConfig.
  mConfig.mDataFolder = data.string();
  // Readable by the server's user only, and never reached through a link (VxRefMailDrop::Open).
  if (!mMail.Open((data / VX_REF_MAILDROP_DIR).string(), aError)) return false;
  if (!mDb.Open(database, aError, &VxRefAccounts::UpgradeSchema)) return false;
  // The seeding mails nothing: its outbox is never sealed with a key of the server's.
  mOutbox = std::make_unique<VxRefMailOutbox>(mDb, mMail, VxRefRandomHex(VX_REF_SEAL_KEY_BYTES / 2));
  mOutbox->Open();
  mAccounts = std::make_unique<VxRefAccounts>(mDb, *mOutbox, mConfig);
  mFiles = std::make_unique<VxRefFileStore>((data / VX_REF_PUBLIC_DIR).string());
  mCommunity = std::make_unique<VxRefCommunity>(mDb, *mAccounts, mConfig, *mFiles);
  // Can be asked only once the database is open, so by now the folders and the database may have
  // been made. A refusal here leaves them in place but adds no member.
  if (mAccounts->MemberCount() > 0) {
    aError = "the server in " + data.string() + " has members already: only a fresh server is filled";
    return false;
  }
  return true;
}

bool Seeder::OpenLibrary(std::string& aError) {
  const std::string& folder = mLibrary;
  mShelf = std::make_shared<VxMediaShelf>();
  mShelf->SetFolder(folder);
  if (const int status = mShelf->OpenLibraries(); status != 0) {
    aError = "the media libraries in " + folder + " cannot be read (" + std::to_string(status) + ")";
    return false;
  }
  mPhrases = VxRefLoadPhraseLibrary(folder);
  if (mPhrases->GetPackCount() == 0) {
    aError = "the library folder " + folder + " holds no readable phrase pack";
    return false;
  }
  mInstruments = std::make_shared<VxVoiceBanks>();
  mInstruments->SetFolder(folder);
  if (const int status = mInstruments->LoadPacks(); status != 0) {
    aError = "the instrument packs in " + folder + " cannot be read (" + std::to_string(status) + ")";
    return false;
  }
  mNames = std::make_unique<VxNameForge>();
  // The catalogue's own unseeded draws come from the seed as well.
  auto general = std::make_shared<VxPcg64>(mPlan.mSeed + 1);
  mNames->SetGeneralRandom([general](std::int64_t aLow, std::int64_t aHigh) { return general->Integers(aLow, aHigh); });
  // The time is copied here, so Run must set mNow before OpenLibrary. A fixed clock keeps the
  // result independent of when the seeding runs.
  mNames->SetClock([now = mNow] { return now; });
  if (const int status = mNames->Prepare(mShelf, mPhrases->ListGenresWithPhrases(VX_REPORTED_GENRE_MIN_PHRASES));
      status != 0) {
    aError = "the word lists in " + folder + " cannot be read (" + std::to_string(status) + ")";
    return false;
  }
  mAvatars.Prepare(mShelf);
  mComposer.SetPacks(mInstruments, mPhrases);
  // The service is given the same phrase packs as the composer, so the request, the fragments and
  // the finished tune rest on one library.
  mServices = std::make_unique<VxRefServices>(mPhrases);
  return true;
}

// A pattern that cannot be expanded becomes an empty text instead of ending the run. Biographies
// and descriptions then stay empty, and a comment is not made at all.
std::string Seeder::Text(const char* aPattern) {
  try {
    return mNames->ExpandPattern(mRandom, aPattern);
  } catch (const VxNameForgeError&) {
    return "";
  }
}

// Draws again until the index differs from aNot. It needs at least two members, since with one the
// loop would never end; MakeRemixes checks that first.
std::size_t Seeder::OtherMember(std::size_t aNot) {
  const auto count = static_cast<std::int64_t>(mMembers.size());
  std::size_t other = aNot;
  while (other == aNot) other = static_cast<std::size_t>(mRandom.Integers(0, count));
  return other;
}

void Seeder::MakeMembers() {
  const auto& first = mNames->FirstNames();
  const auto& last = mNames->LastNames();
  std::set<std::int64_t> ids;
  // The loop counts members gained, not tries, so a name that is left out is replaced by the next
  // number. With a named account the names run: that name, member_2, member_3.
  for (int i = 0; static_cast<int>(mMembers.size()) < mPlan.mMembers; ++i) {
    const std::string name =
        i == 0 && !mPlan.mAccountName.empty() ? mPlan.mAccountName : "member_" + std::to_string(i + 1);
    const std::int64_t id = UserIdOfName(name);
    Member member;
    member.mId = id;
    member.mDisplayName =
        first[static_cast<std::size_t>(mRandom.Integers(0, static_cast<std::int64_t>(first.size())))] + " " +
        last[static_cast<std::size_t>(mRandom.Integers(0, static_cast<std::int64_t>(last.size())))];
    // Joining at least 30 days before the end leaves room for what follows: a first share comes a
    // day after joining at the earliest, and discoveries stop two days before the end.
    member.mJoined = mNow - Between(mRandom, 30 * kDay, 400 * kDay);
    const std::string bio = Text(Pick(mRandom, kBios));
    if (!ids.insert(id).second) continue;  // two names of one id: the later one is left out
    std::string error;
    // Registered at once instead of through Later, so that accounts exist before any event refers
    // to them. The top-level domain "invalid" is reserved, so these mail addresses reach nobody.
    if (!mAccounts->AddMember(name, name + "@members.invalid", member.mDisplayName, bio,
                              mAvatars.MakeAvatarDescription(id, member.mDisplayName), member.mJoined, error)) {
      print_red("A member is left out: " + error, "SERVER");
      ++mReport.mLeftOut;
      continue;
    }
    // A password that is not accepted is reported, but the member still joins the list below.
    if (i == 0 && !mPlan.mAccountName.empty() && !mAccounts->SetMemberPassword(name, mPlan.mAccountPassword, error)) {
      print_red("The account cannot sign in: " + error, "SERVER");
      ++mReport.mLeftOut;
    }
    mMembers.push_back(std::move(member));
  }
  mReport.mMembers = static_cast<int>(mMembers.size());
}

void Seeder::ComposeDiscoveries() {
  if (mPlan.mDiscoveries <= 0 || mMembers.empty()) return;
  // A failure here, or in storing the seeds below, leaves mSongs empty without an error.
  // MakeRemixes then adds nothing, and the community has members and follows only.
  if (mNames->DrawSeededCatalogue(mPlan.mSeed, mPlan.mDiscoveries) != 0) return;
  const std::vector<VxAlbumPlanPtr> plans = mNames->GetCatalogue();
  // The seeds and keys of the albums, from the server's seeds service as the catalogue page asks for them.
  VxJson albums = VxJson::array();
  // The list is flat, an id as text followed by its track count: albums 17 and 23 with 10 and 8
  // tracks give "17", 10, "23", 8.
  for (const VxAlbumPlanPtr& plan : plans) {
    albums.push_back(std::to_string(plan->GetId()));
    albums.push_back(static_cast<std::int64_t>(plan->GetPlannedTracks().size()));
  }
  const VxJson seeds = mServices->Seeds(VxJson{{"albums", albums}});
  // Must come before the loop below, which reads track.seed to form the song ids.
  if (mNames->StoreCatalogueSeeds(seeds["seeds"]) != 0) return;

  for (const VxAlbumPlanPtr& plan : plans) {
    const auto& tracks = plan->GetPlannedTracks();
    if (tracks.empty()) continue;
    // One track is taken from each album that has any. Positions count from 1, so an album of 10
    // tracks gives 1 to 10, both included.
    const std::int64_t position = mRandom.Integers(1, static_cast<std::int64_t>(tracks.size()), true);
    const VxPlannedTrack& track = tracks.at(position);
    // An album id of 5000 and a track seed of 37 give song 5037. Two albums can reach the same
    // sum; what the community then refuses is caught in Run.
    const std::int64_t songId = plan->GetId() + track.seed;
    const std::int64_t genre = plan->GetGenre();
    // Step one, the composition service, step two: the program's own road for a catalogue song.
    const VxCompositionResult request = mComposer.StartComposition(songId, genre);
    std::shared_ptr<VxTune> tune;
    // The tune stays null when the request fails, when the service answers with a status other
    // than 0 or with none (read as -1), or when the composer returns no tune. All three are
    // counted as not composed.
    if (request.mStatus == 0) {
      const VxJson answer = mServices->Compose(VxJson{{"song_id", std::to_string(songId)},
                                                      {"seeds", request.mSeeds},
                                                      {"structure", request.mStructure},
                                                      {"sections", request.mSections}});
      if (answer.value("status", -1) == 0) tune = mComposer.FinishComposition(answer["fragments"]).second;
    }
    if (!tune) {
      ++mReport.mNotComposed;
      continue;
    }
    Song song;
    song.mType = VX_SONG_KIND_DISCOVERY;
    // The low indexes are favoured, so the members registered first share the most songs. Follows
    // are skewed the same way, which gives the busiest members the most followers.
    song.mUploader = static_cast<std::size_t>(Skewed(mRandom, 0, static_cast<std::int64_t>(mMembers.size()) - 1));
    const Member& uploader = mMembers[song.mUploader];
    song.mTime = Between(mRandom, uploader.mJoined + kDay, mNow - 2 * kDay);
    tune->SetArtist(plan->GetArtistName());
    tune->SetTitle(track.title);
    tune->SetSongId(songId);
    tune->SetKey(track.key.value_or(0));
    tune->SetOrigin(VX_SONG_ORIGIN_CATALOGUE);
    tune->SetUsageRights(VX_RIGHTS_CC_BY);
    tune->SetComposerBuild(VX_BUILD_NUMBER);
    tune->SetCreationTime(song.mTime);
    // An album without a cover starts from an empty object. The entry is changed before the cover
    // goes to the tune and, as text, to mFields, so both carry the same one.
    VxJson cover =
        mNames->CoverOfAlbum(plan->GetId(), plan->GetArtistName(), plan->GetTitle()).value_or(VxJson::object());
    cover["AL"] = track.title;
    tune->SetCover(cover);
    tune->SetCommunityKind(VX_SONG_KIND_DISCOVERY);
    // AddSong later receives mFields beside the saved tune. Title, artist, cover and description
    // are therefore set in both and must stay in step.
    song.mFields.mType = VX_SONG_KIND_DISCOVERY;
    song.mFields.mSongId = songId;
    song.mFields.mArtist = plan->GetArtistName();
    song.mFields.mTitle = track.title;
    song.mFields.mCover = mShelf->CoverText(cover);
    song.mFields.mDescription = Text(Pick(mRandom, kDescriptions));
    song.mFields.mGenre = static_cast<int>(genre);
    tune->SetDescription(song.mFields.mDescription);
    song.mTune = std::move(tune);
    mSongs.push_back(std::move(song));
  }
}

void Seeder::MakeRemixes() {
  // Fixed before any remix is added: indexes below this number are discoveries, those from it
  // upwards are remixes.
  const std::size_t discoveries = mSongs.size();
  if (discoveries == 0 || mMembers.size() < 2) return;
  // The named account makes the first remix of a song that another member shared, so that each of its
  // own lists has a song.
  bool accountRemixed = mPlan.mAccountName.empty();
  // Counts tries, not results: an origin that is too recent uses up a try, so fewer remixes than
  // planned can come out.
  for (int i = 0; i < mPlan.mRemixes; ++i) {
    // Mostly discoveries, sometimes a remix of a remix.
    const std::size_t origin = static_cast<std::size_t>(
        mSongs.size() > discoveries && mRandom.Integers(0, 4) == 0
            ? mRandom.Integers(static_cast<std::int64_t>(discoveries), static_cast<std::int64_t>(mSongs.size()))
            : Skewed(mRandom, 0, static_cast<std::int64_t>(discoveries) - 1));
    const Song& from = mSongs[origin];
    // Discoveries end two days before mNow, so only a remix can be too recent. The day's margin
    // also keeps the time range below from being empty.
    if (from.mTime >= mNow - kDay) continue;
    Song song;
    song.mType = VX_SONG_KIND_REMIX;
    song.mOrigin = static_cast<std::int64_t>(origin);
    song.mUploader = OtherMember(from.mUploader);
    // Index 0 is the first registered member. An origin of its own is passed by, and the next one
    // shared by somebody else is taken.
    if (!accountRemixed && from.mUploader != 0) {
      song.mUploader = 0;
      accountRemixed = true;
    }
    const Member& remixer = mMembers[song.mUploader];
    // At least an hour after both the origin's share and the remixer's joining, so in the sorted
    // list the origin is shared first and its id is known.
    song.mTime = Between(mRandom, std::max(from.mTime, remixer.mJoined) + kHour, mNow - kHour);
    // The remix plays at another tempo.
    auto tune = from.mTune->DeepCopy();
    // Gives 0.80 to 1.20 in steps of 0.05. At tempo 120 a draw of 2 gives 0.9 and so 108; the
    // result never falls below 40.
    const double factor = 0.8 + 0.05 * static_cast<double>(mRandom.Integers(0, 9));
    tune->SetTempo(std::max<std::int64_t>(40, std::llround(tune->GetTempo() * factor)));
    // Up to the first space: "Ann Lee" gives "Ann". Without a space find returns npos and the
    // whole name is taken.
    const std::string firstName = remixer.mDisplayName.substr(0, remixer.mDisplayName.find(' '));
    tune->SetTitle(from.mFields.mTitle + " (" + firstName + " Remix)");
    tune->SetLastChangeTime(song.mTime);
    tune->SetCommunityKind(VX_SONG_KIND_REMIX);
    // Song id, artist, cover and genre stay those of the origin. The origin's upload id does not
    // exist yet and is filled in when the share is applied.
    song.mFields = from.mFields;
    song.mFields.mType = VX_SONG_KIND_REMIX;
    song.mFields.mTitle = tune->GetTitle();
    song.mFields.mOriginType = from.mType;
    song.mFields.mRemixLevel = static_cast<int>(mRandom.Integers(5, 60, true));
    song.mFields.mDescription = Text(Pick(mRandom, kDescriptions));
    tune->SetDescription(song.mFields.mDescription);
    song.mTune = std::move(tune);
    // May move the vector's storage, after which the reference "from" is no longer valid. Keep
    // every use of it above this line.
    mSongs.push_back(std::move(song));
  }
}

void Seeder::MakeInteractions() {
  // The shares, each with its file made now.
  for (std::size_t i = 0; i < mSongs.size(); ++i) {
    Later(mSongs[i].mTime, [this, i] {
      Song& song = mSongs[i];
      if (song.mOrigin >= 0) {
        const Song& from = mSongs[static_cast<std::size_t>(song.mOrigin)];
        if (from.mId == 0) return;  // its origin was not shared
        song.mFields.mOriginId = from.mId;
      }
      // When AddSong throws, mId stays 0. The song's plays, likes and comments then do nothing,
      // and neither do the shares of its remixes.
      song.mId = mCommunity->AddSong(mMembers[song.mUploader].mId, song.mFields, song.mTune->SaveBlob(), song.mTime);
      ++(song.mType == VX_SONG_KIND_DISCOVERY ? mReport.mDiscoveries : mReport.mRemixes);
    });
  }
  // Follows: a few members draw most of the followers.
  const auto members = static_cast<std::int64_t>(mMembers.size());
  for (std::size_t m = 0; m < mMembers.size() && members > 1; ++m) {
    const std::int64_t count = Between(mRandom, 0, 8);
    for (std::int64_t k = 0; k < count; ++k) {
      // With 300 members, index 0 is drawn when r * r * 300 is below 1, about 6 times in 100
      // instead of once in 300. A draw of the member itself is dropped, not repeated.
      const auto followed = static_cast<std::size_t>(Skewed(mRandom, 0, members - 1));
      if (followed == m) continue;
      // Neither side can be part of a follow before both have joined.
      const std::int64_t time = Between(mRandom, std::max(mMembers[m].mJoined, mMembers[followed].mJoined), mNow);
      Later(time, [this, m, followed, time] {
        if (mCommunity->AddFollow(mMembers[m].mId, mMembers[followed].mId, time)) ++mReport.mFollows;
      });
    }
  }
  // Plays, likes and comments after each share.
  for (std::size_t i = 0; i < mSongs.size(); ++i) {
    const Song& song = mSongs[i];
    const std::int64_t plays = Skewed(mRandom, 0, 40);
    // Never more likes than plays: with 0 plays the range is 0 to 0 and the result 0.
    const std::int64_t likes = Skewed(mRandom, 0, std::min<std::int64_t>(plays, 15));
    const std::int64_t comments = Skewed(mRandom, 0, 4);
    const auto act = [&](std::int64_t aCount, const std::function<void(std::size_t, std::int64_t)>& aMake) {
      for (std::int64_t k = 0; k < aCount; ++k) {
        // The earliest reaction comes 60 seconds after the share, so the share is applied first.
        // Shares end an hour before mNow, which keeps the range from being empty.
        aMake(static_cast<std::size_t>(mRandom.Integers(0, members)), Between(mRandom, song.mTime + 60, mNow));
      }
    };
    act(plays, [&](std::size_t aMember, std::int64_t aTime) {
      // Captures by value, unlike the lambda around it, which runs at once and may use references.
      Later(aTime, [this, i, aMember, aTime] {
        if (mSongs[i].mId > 0 && mCommunity->AddPlay(mMembers[aMember].mId, mSongs[i].mType, mSongs[i].mId, aTime))
          ++mReport.mPlays;
      });
    });
    act(likes, [&](std::size_t aMember, std::int64_t aTime) {
      Later(aTime, [this, i, aMember, aTime] {
        if (mSongs[i].mId > 0 && mCommunity->AddLike(mMembers[aMember].mId, mSongs[i].mType, mSongs[i].mId, aTime))
          ++mReport.mLikes;
      });
    });
    act(comments, [&](std::size_t aMember, std::int64_t aTime) {
      std::string text = Text(Pick(mRandom, kComments));
      if (text.empty()) return;
      Later(aTime, [this, i, aMember, aTime, text = std::move(text)] {
        if (mSongs[i].mId == 0) return;
        mCommunity->AddComment(mMembers[aMember].mId, mSongs[i].mType, mSongs[i].mId, text, aTime);
        ++mReport.mComments;
      });
    });
  }
}

// Returns false with the reason in aError. mNow is set first because the later steps, the
// catalogue's clock among them, take their times from it.
bool Seeder::Run(std::string& aError) {
  mNow = mPlan.mNow;
  if (!OpenServer(aError) || !OpenLibrary(aError)) return false;
  MakeMembers();
  ComposeDiscoveries();
  MakeRemixes();
  MakeInteractions();
  std::stable_sort(mHappenings.begin(), mHappenings.end(), [](const Happening& aLeft, const Happening& aRight) {
    return aLeft.mTime != aRight.mTime ? aLeft.mTime < aRight.mTime : aLeft.mOrder < aRight.mOrder;
  });
  for (const Happening& happening : mHappenings) {
    // What the community refuses (a song id shared twice, a title too long) is left out; a failure of
    // the database or of a song file ends the seeding.
    try {
      // Each event stands alone, so a later failure does not take back those already applied.
      happening.mApply();
    } catch (const VxRefFieldError& e) {
      print_red("Left out: " + std::string(e.what()), "SERVER");
      ++mReport.mLeftOut;
    } catch (const VxRefRefused& e) {
      print_red("Left out: " + std::string(e.what()), "SERVER");
      ++mReport.mLeftOut;
    } catch (const std::exception& e) {
      // Caught after the two kinds of refusal, so that those are counted and only other errors end
      // the run.
      aError = std::string("the community cannot be stored: ") + e.what();
      return false;
    }
  }
  return true;
}

}  // namespace

// The report is cleared first, so counts from an earlier call do not add up. After a failure it
// holds what was counted until then.
bool VxRefSeedCommunity(const VxRefSeedPlan& aPlan, VxRefSeedReport& aReport, std::string& aError) {
  aReport = VxRefSeedReport();
  Seeder seeder(aPlan, aReport);
  return seeder.Run(aError);
}
