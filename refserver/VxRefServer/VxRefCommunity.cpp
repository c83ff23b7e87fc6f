// The community's writes: uploads and information edits, plays, likes, comments, follows, and clearing
// notifications, each in one transaction with the counters and scores it changes.
#include "VxRefCommunity.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxRefAccounts.h"
#include "VxRefCommunityStore.h"
#include "VxRefDatabase.h"
#include "VxRefFields.h"
#include "VxTune.h"

namespace {

int NeedSongType(const VxJson& aData, std::string_view aKey) {
  const std::int64_t type = VxRefNeedInt(aData, aKey);
  if (type != VX_REF_DISCOVERY && type != VX_REF_REMIX) {
    throw VxRefFieldError("the field \"" + std::string(aKey) + "\" must be 1 (a discovery) or 2 (a remix)");
  }
  return static_cast<int>(type);
}

std::int64_t NeedInRange(const VxJson& aData, std::string_view aKey, std::int64_t aLow, std::int64_t aHigh) {
  const std::int64_t value = VxRefNeedInt(aData, aKey);
  if (value < aLow || value > aHigh) {
    throw VxRefFieldError("the field \"" + std::string(aKey) + "\" must lie in " + std::to_string(aLow) + " .. " +
                          std::to_string(aHigh));
  }
  return value;
}

// A song id: the program sends it as decimal text; a whole number is taken as well.
std::int64_t NeedSongId(const VxJson& aData) {
  if (aData.is_object() && aData.contains("song_id") && aData["song_id"].is_string()) {
    const std::int64_t id =
        VxRefIntItem(VxRefNeedText(aData, "song_id", VX_REF_SHORT_TEXT_MAX), "the field \"song_id\"");
    if (id < 0) throw VxRefFieldError("the field \"song_id\" must not be negative");
    return id;
  }
  return NeedInRange(aData, "song_id", 0, INT64_MAX);
}

void NeedTextSize(const std::string& aText, std::size_t aMax, const char* aWhat) {
  if (aText.size() > aMax) {
    throw VxRefFieldError(std::string("the ") + aWhat + " is longer than " + std::to_string(aMax) + " bytes");
  }
  if (aText.find('\0') != std::string::npos)
    throw VxRefFieldError(std::string("the ") + aWhat + " holds a NUL character");
}

void NeedSongFields(const VxRefNewSong& aSong) {
  if (aSong.mType != VX_REF_DISCOVERY && aSong.mType != VX_REF_REMIX)
    throw VxRefFieldError("the song type must be 1 or 2");
  if (aSong.mSongId < 0) throw VxRefFieldError("the song id must not be negative");
  if (aSong.mOriginType < 0 || aSong.mOriginType > VX_REF_REMIX)
    throw VxRefFieldError("the origin type must be 0, 1 or 2");
  if (aSong.mOriginId < 0) throw VxRefFieldError("the origin id must not be negative");
  if (aSong.mOriginType == VX_SONG_KIND_REGULAR && aSong.mOriginId != 0) {
    throw VxRefFieldError("an origin id needs an origin type");
  }
  if (aSong.mGenre < 0 || aSong.mGenre > VX_GENRE_LAST) throw VxRefFieldError("the genre must lie in 0 .. 78");
  if (aSong.mRemixLevel < 0 || aSong.mRemixLevel > 100) throw VxRefFieldError("the remix level must lie in 0 .. 100");
  NeedTextSize(aSong.mArtist, VX_REF_SONG_NAME_MAX, "artist");
  NeedTextSize(aSong.mTitle, VX_REF_SONG_NAME_MAX, "title");
  NeedTextSize(aSong.mCover, VX_REF_COVER_MAX, "cover");
  NeedTextSize(aSong.mDescription, VX_REF_DESCRIPTION_MAX, "description");
}

const char* FolderOfType(int aType) { return aType == VX_REF_DISCOVERY ? "discoveries" : "remixes"; }

VxRefSongRow NeedSong(VxRefDatabase& aDb, int aType, std::int64_t aId) {
  std::optional<VxRefSongRow> song = VxRefFindSong(aDb, aType, aId);
  if (!song) throw VxRefRefused(VX_REF_NO_SUCH_SONG, "there is no such song");
  return *song;
}

// The public name of a song file (where DownloadCommunitySong asks for it) names the file of the store
// that holds its bytes in this table: one row per type and "songfile" (a listed copy of another
// member's discovery shares its file).
void EnsureSongFileTable(VxRefDatabase& aDb) {
  aDb.MakeSchema(
      "CREATE TABLE IF NOT EXISTS song_files (type INTEGER NOT NULL, songfile TEXT NOT NULL, stored TEXT NOT NULL "
      "UNIQUE, PRIMARY KEY (type, songfile))");
}

void NameSongFile(VxRefDatabase& aDb, int aType, const std::string& aSongfile, const std::string& aStored) {
  VxRefStatement name(aDb, "INSERT INTO song_files (type, songfile, stored) VALUES (?1, ?2, ?3)");
  name.Bind(1, aType).Bind(2, aSongfile).Bind(3, aStored).Run();
}

bool SongFileIsNamed(VxRefConnection& aDb, const std::string& aStored) {
  VxRefStatement named(aDb, "SELECT 1 FROM song_files WHERE stored = ?1");
  return named.Bind(1, aStored).Step();
}

// The folder of the store that holds a type's song files.
std::string SongStoreFolder(int aType) { return std::string("community/") + FolderOfType(aType) + "/stored"; }

}  // namespace

VxRefCommunity::VxRefCommunity(VxRefDatabase& aDb, VxRefAccounts& aAccounts, const VxRefServerConfig& aConfig,
                               const VxRefFileStore& aFiles)
    : mDb(aDb),
      mAccounts(aAccounts),
      mConfig(aConfig),
      mFiles(aFiles),
      mUploads("song_upload", aConfig.mUploadsAllowed, aConfig.mUploadWindowSeconds),
      mComments("comment", aConfig.mCommentsAllowed, aConfig.mCommentWindowSeconds),
      mCommentsOnSong("comment_song", aConfig.mCommentsPerSongAllowed, aConfig.mCommentWindowSeconds),
      mSongReads(aConfig.mSongReadsAtOnce, aConfig.mSongReadsWaiting),
      mFeedNumbering(aDb) {
  // What a stop left unfinished: the followers of a share who were not notified yet. Song files that
  // no song names are swept by the server, at its start and from then on (SweepSongFiles).
  EnsureSongFileTable(mDb);
  mDb.BackEnd().MakeAfterCommitTables(mDb);
  VxRefNotifyFollowers(mDb, mFeedNumbering);
}

void VxRefCommunity::NotifyFollowersOf(std::int64_t aAnnouncement) {
  // A share that no follower waits for has only its own entries to be numbered (the shares that a stop
  // cut short are taken up at the start).
  if (aAnnouncement <= 0) {
    mFeedNumbering.NumberNewEntries();
    return;
  }
  try {
    VxRefNotifyFollowers(mDb, mFeedNumbering, aAnnouncement);
  } catch (const VxRefDatabaseUnreachable&) {
    // The share is stored (as below); the database logs that it cannot be reached.
    mFeedNumbering.NumberNewEntries();
  } catch (const VxRefDatabaseError& e) {
    // The share is stored, and its answer says so: a client told otherwise would share it again.
    LogError("The followers of a share were not all notified (the server's turn goes on with them): " +
                 std::string(e.what()),
             29340719, "SERVER");
    mFeedNumbering.NumberNewEntries();
  }
}

void VxRefCommunity::DropEndedCounters() {
  const VxRefWriteTurn turn = mDb.Lock();
  VxRefCounter::DropEnded(mDb, Now());
}

std::int64_t VxRefCommunity::Now() const {
  if (mConfig.mClock) return mConfig.mClock();
  return mDb.NowSeconds();
}

VxRefRequestSession VxRefCommunity::NeedSession(const VxJson& aData) {
  VxRefRequestSession session;
  session.mUser = VxRefNeedInt(aData, "user_id");
  session.mToken = VxRefNeedText(aData, "token", VX_REF_TOKEN_MAX);
  if (!mAccounts.HasSession(session.mUser, session.mToken)) {
    throw VxRefRefused(VX_REF_NOT_SIGNED_IN, "no live session of this user");
  }
  return session;
}

void VxRefCommunity::NeedSessionStill(const VxRefRequestSession* aSession, std::string_view aRequest) {
  if (!aSession) return;
  if (!mAccounts.HoldSessionInTheWrite(aSession->mUser, aSession->mToken)) {
    throw VxRefRefused(VX_REF_NOT_SIGNED_IN, "the session ended before the write");
  }
  if (mConfig.mBeforeCheckedCommit) mConfig.mBeforeCheckedCommit(aRequest);
}

void VxRefCommunity::BeforeWrite(std::string_view aRequest) const {
  if (mConfig.mBeforeCheckedWrite) mConfig.mBeforeCheckedWrite(aRequest);
}

std::int64_t VxRefCommunity::NeedSession(const std::vector<std::string>& aItems) {
  const std::int64_t user = VxRefIntItem(aItems.front(), "the user id");
  if (!mAccounts.HasSession(user, aItems.back()))
    throw VxRefRefused(VX_REF_NOT_SIGNED_IN, "no live session of this user");
  return user;
}

std::optional<std::string> VxRefCommunity::StoredSongFile(std::string_view aPublicName) const {
  // "community/<discoveries|remixes>/<last character>/<songfile>"
  constexpr std::string_view kCommunity = "community/";
  if (!aPublicName.starts_with(kCommunity)) return std::nullopt;
  std::string_view rest = aPublicName.substr(kCommunity.size());
  const std::size_t kindEnd = rest.find('/');
  if (kindEnd == std::string_view::npos) return std::nullopt;
  const std::string_view kind = rest.substr(0, kindEnd);
  const int type = kind == "discoveries" ? VX_REF_DISCOVERY : kind == "remixes" ? VX_REF_REMIX : 0;
  rest.remove_prefix(kindEnd + 1);
  const std::size_t slash = rest.find('/');
  if (type == 0 || slash != 1 || rest.size() < 3 || rest.back() != rest.front()) return std::nullopt;
  const std::string songfile(rest.substr(2));
  VxRefReader reader(mDb);
  VxRefStatement stored(reader, "SELECT stored FROM song_files WHERE type = ?1 AND songfile = ?2");
  if (!stored.Bind(1, type).Bind(2, songfile).Step()) return std::nullopt;
  return stored.Text(0);
}

std::size_t VxRefCommunity::SweepSongFiles() const {
  std::size_t removed = 0;
  for (const int type : {VX_REF_DISCOVERY, VX_REF_REMIX}) {
    VxRefReader reader(mDb);
    removed += mFiles.SweepOrphans(
        SongStoreFolder(type), [&reader](const std::string& aStored) { return SongFileIsNamed(reader, aStored); },
        std::chrono::seconds(mConfig.mOrphanFileAge));
  }
  if (removed > 0) print_("Removed " + std::to_string(removed) + " song files that no song names", "SERVER");
  return removed;
}

// ---- Songs ----

void VxRefCommunity::CountUpload(const std::string& aSubject, std::int64_t aTime) {
  if (mUploads.CountWithinLimit(mDb, aSubject, aTime)) return;
  const std::int64_t wait = std::max<std::int64_t>(1, mUploads.SecondsBlocked(mDb, aSubject, aTime));
  throw VxRefTryLater("too many songs were shared from this account: try again in " + VxRefWaitText(wait), wait);
}

std::int64_t VxRefCommunity::AddSong(std::int64_t aUser, const VxRefNewSong& aSong, std::span<const std::uint8_t> aFile,
                                     std::int64_t aTime, bool aCountUpload, const std::function<void()>& aStored,
                                     const VxRefRequestSession* aSession) {
  NeedSongFields(aSong);
  if (aFile.empty()) throw VxRefRefused(VX_REF_BAD_SONG, "the upload carries no song file");
  if (aFile.size() > mConfig.mMaxSongFile) {
    throw VxRefRefused(VX_REF_BAD_SONG,
                       "the song file is larger than " + std::to_string(mConfig.mMaxSongFile) + " bytes");
  }
  // The program reads song files of any version, but the server shares only the versions it knows:
  // a newer program's file would reach members whose program cannot make sense of it.
  if (aFile[0] < 1 || aFile[0] > VX_SONG_FORMAT_VERSION) {
    throw VxRefRefused(VX_REF_BAD_SONG,
                       "the song file has version " + std::to_string(aFile[0]) + ", which this server does not know");
  }
  // The file is read as the program reads it, before anything is stored (and outside the lock); the
  // text it unpacks to takes memory, so only a few are read at once.
  // A file of a few hundred kilobytes unpacks to megabytes of text, and its song takes a few times that.
  constexpr std::size_t kLargeSongFile = 256 * 1024;
  mSongReads.Run(
      [&] {
        const auto uploaded = std::make_shared<VxTune>();
        if (uploaded->LoadBlob(aFile, mConfig.mMaxSongText) != 0) {
          throw VxRefRefused(VX_REF_BAD_SONG, "the song file cannot be read");
        }
        // A song that the program would refuse to play (beyond the bounds of a rendering) is never shared.
        if (const std::string problem = uploaded->RenderBoundsProblem(); !problem.empty()) {
          throw VxRefRefused(VX_REF_BAD_SONG, "the song cannot be played: " + problem);
        }
      },
      aFile.size() >= kLargeSongFile);

  // The file is on disk, under a name of its own, before the lock is taken; inside it, the song's row
  // names it. When the song is not stored, its file goes again (or, after a crash, with the sweep).
  const std::string stored = mFiles.AddUnique(SongStoreFolder(aSong.mType), aFile);
  struct Unnamed {
    const VxRefFileStore& mFiles;
    const std::string& mStored;
    bool mNamed = false;
    ~Unnamed() {
      if (!mNamed) mFiles.Remove(mStored);
    }
  } unnamed{mFiles, stored};
  if (aStored) aStored();
  std::int64_t announcement = 0;
  const std::int64_t id = mDb.Write([&](VxRefTransaction& aTransaction) {
    announcement = 0;
    const std::string subject = VxRefAccountSubject(aUser);
    // The share is counted first; whatever refuses it afterwards takes the count back with the rest.
    if (aCountUpload) CountUpload(subject, aTime);
    if (!VxRefMemberExists(mDb, aUser)) throw VxRefRefused(VX_REF_UNKNOWN_USER, "no account with this user id");
    // A song of the catalogue is discovered once: a second discovery of its song id is refused (the
    // program asks with the check first and edits the information of an unlisted one instead).
    if (aSong.mType == VX_REF_DISCOVERY && aSong.mSongId > 0) {
      VxRefStatement shared(mDb, "SELECT 1 FROM songs WHERE song_id = ?1 AND type = 1");
      shared.Bind(1, aSong.mSongId);
      if (shared.Step()) throw VxRefRefused(VX_REF_ALREADY_SHARED, "this song has already been shared");
    }
    std::optional<VxRefSongRow> origin;
    if (aSong.mOriginType != VX_SONG_KIND_REGULAR && aSong.mOriginId > 0) {
      origin = VxRefFindSong(mDb, aSong.mOriginType, aSong.mOriginId);
      if (!origin) throw VxRefRefused(VX_REF_NO_SUCH_SONG, "the song it was made from does not exist");
    }

    VxRefSongRow row;
    row.mType = aSong.mType;
    row.mId = VxRefTakeNumber(mDb, VxRefSongsOfType(aSong.mType));
    row.mUser = aUser;
    row.mListed = aSong.mListed;
    row.mSongId = aSong.mSongId;
    if (origin) {
      row.mOriginType = origin->mType;
      row.mOriginId = origin->mId;
      // A remix of a remix names both: the discovery at the start of the line and the remix it was made from.
      row.mOriginDisc = origin->mType == VX_REF_DISCOVERY ? origin->mId : origin->mOriginDisc;
      row.mOriginRemix = origin->mType == VX_REF_REMIX ? origin->mId : 0;
    }
    row.mSongfile = std::string(aSong.mType == VX_REF_DISCOVERY ? "discovery_" : "remix_") + std::to_string(row.mId);

    VxRefStatement add(mDb,
                       "INSERT INTO songs (type, id, user_id, song_id, listed, origin_type, origin_id, origin_disc_id, "
                       "origin_remix_id, artist, title, cover, description, genre, remix_level, songfile, upload_time) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)");
    add.Bind(1, row.mType).Bind(2, row.mId).Bind(3, aUser).Bind(4, row.mSongId).Bind(5, row.mListed ? 1 : 0);
    add.Bind(6, row.mOriginType).Bind(7, row.mOriginId).Bind(8, row.mOriginDisc).Bind(9, row.mOriginRemix);
    add.Bind(10, aSong.mArtist).Bind(11, aSong.mTitle).Bind(12, aSong.mCover).Bind(13, aSong.mDescription);
    add.Bind(14, aSong.mGenre).Bind(15, aSong.mRemixLevel).Bind(16, row.mSongfile).Bind(17, aTime).Run();
    NameSongFile(mDb, row.mType, row.mSongfile, stored);
    if (row.mListed) {
      VxRefStatement count(mDb, row.mType == VX_REF_DISCOVERY
                                    ? "UPDATE users SET discoveries = discoveries + 1 WHERE id = ?1"
                                    : "UPDATE users SET remixes = remixes + 1 WHERE id = ?1");
      count.Bind(1, aUser).Run();
      if (origin) VxRefCountOnSong(mDb, *origin, VxRefSongCounter::Remixes);
      announcement = VxRefAnnounceShare(mDb, row, aTime);
    }

    NeedSessionStill(aSession, "share");
    aTransaction.Commit();
    return row.mId;
  });
  unnamed.mNamed = true;
  VxRefAddNewScores(mDb);
  NotifyFollowersOf(announcement);
  return id;
}

VxJson VxRefCommunity::Upload(const VxJson& aData, const std::string* aFile, const std::function<void()>& aStored) {
  VxRefNewSong song;
  song.mType = NeedSongType(aData, "type");
  song.mSongId = NeedSongId(aData);
  song.mListed = NeedInRange(aData, "listed", 0, 1) == 1;
  song.mOriginType = static_cast<int>(NeedInRange(aData, "origin", 0, VX_REF_REMIX));
  song.mOriginId = NeedInRange(aData, "origin_id", 0, INT64_MAX);
  song.mArtist = VxRefNeedText(aData, "artist", VX_REF_SONG_NAME_MAX);
  song.mTitle = VxRefNeedText(aData, "title", VX_REF_SONG_NAME_MAX);
  song.mCover = VxRefNeedText(aData, "cover", VX_REF_COVER_MAX);
  song.mDescription = VxRefNeedText(aData, "description", VX_REF_DESCRIPTION_MAX);
  song.mGenre = static_cast<int>(NeedInRange(aData, "genre", 0, VX_GENRE_LAST));
  song.mRemixLevel = static_cast<int>(NeedInRange(aData, "remix_level", 0, 100));
  const VxRefRequestSession session = NeedSession(aData);
  const std::int64_t user = session.mUser;
  const std::span<const std::uint8_t> file =
      aFile ? std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(aFile->data()), aFile->size())
            : std::span<const std::uint8_t>();
  BeforeWrite("share");
  const std::int64_t id = AddSong(user, song, file, Now(), true, aStored, &session);
  print_("Shared " + std::string(song.mType == VX_REF_DISCOVERY ? "discovery " : "remix ") + std::to_string(id) +
             " of user " + std::to_string(user),
         "SERVER");
  VxJson answer = VxRefStatus(VX_REF_OK);
  answer["new_id"] = id;
  return answer;
}

VxJson VxRefCommunity::Edit(const VxJson& aData) {
  const int type = NeedSongType(aData, "type");
  const std::int64_t id = NeedInRange(aData, "upload_id", 1, INT64_MAX);
  const std::string artist = VxRefNeedText(aData, "artist", VX_REF_SONG_NAME_MAX);
  const std::string title = VxRefNeedText(aData, "title", VX_REF_SONG_NAME_MAX);
  const std::string cover = VxRefNeedText(aData, "cover", VX_REF_COVER_MAX);
  const std::string description = VxRefNeedText(aData, "description", VX_REF_DESCRIPTION_MAX);
  const std::int64_t genre = NeedInRange(aData, "genre", 0, VX_GENRE_LAST);
  const VxRefRequestSession session = NeedSession(aData);
  const std::int64_t user = session.mUser;
  const std::int64_t now = Now();
  BeforeWrite("edit");

  std::int64_t announcement = 0;
  VxJson edited = mDb.Write([&](VxRefTransaction& aTransaction) {
    announcement = 0;
    const VxRefSongRow song = NeedSong(mDb, type, id);
    VxJson answer = VxRefStatus(VX_REF_OK);
    if (song.mUser == user) {
      VxRefStatement change(mDb,
                            "UPDATE songs SET artist = ?1, title = ?2, cover = ?3, description = ?4, genre = ?5 "
                            "WHERE type = ?6 AND id = ?7");
      change.Bind(1, artist)
          .Bind(2, title)
          .Bind(3, cover)
          .Bind(4, description)
          .Bind(5, genre)
          .Bind(6, type)
          .Bind(7, id)
          .Run();
      // The information of an unlisted song is edited when its uploader shares it: it is listed from now on.
      if (!song.mListed) {
        VxRefListSong(mDb, song, now);
        VxRefSongRow listed = song;
        listed.mListed = true;
        announcement = VxRefAnnounceShare(mDb, listed, now);
      }
    } else if (type == VX_REF_DISCOVERY && !song.mListed) {
      // Another member's unlisted discovery (uploaded as the origin of a remix) is the same catalogue song
      // this member discovered: it stays as it is, and the member's discovery becomes a listed song of its
      // own with the same song file, answered as "new_id". The copy is made once per member and song:
      // later edits change it.
      {
        VxRefStatement mine(mDb, "SELECT id FROM songs WHERE type = 1 AND user_id = ?1 AND songfile = ?2");
        mine.Bind(1, user).Bind(2, song.mSongfile);
        if (mine.Step()) {
          const std::int64_t copyId = mine.Int(0);
          VxRefStatement change(mDb,
                                "UPDATE songs SET artist = ?1, title = ?2, cover = ?3, description = ?4, genre = ?5 "
                                "WHERE type = 1 AND id = ?6");
          change.Bind(1, artist)
              .Bind(2, title)
              .Bind(3, cover)
              .Bind(4, description)
              .Bind(5, genre)
              .Bind(6, copyId)
              .Run();
          NeedSessionStill(&session, "edit");
          aTransaction.Commit();
          answer["new_id"] = copyId;
          return answer;
        }
      }
      // A song of the catalogue is discovered once: when someone shared it listed already, no copy is
      // made. The copy counts as a share against the member's uploads per window.
      if (song.mSongId > 0) {
        VxRefStatement shared(mDb, "SELECT 1 FROM songs WHERE song_id = ?1 AND type = 1 AND listed = 1");
        shared.Bind(1, song.mSongId);
        if (shared.Step()) throw VxRefRefused(VX_REF_ALREADY_SHARED, "this song has already been shared");
      }
      CountUpload(VxRefAccountSubject(user), now);
      VxRefSongRow copy = song;
      copy.mId = VxRefTakeNumber(mDb, VxRefNumbered::Discoveries);
      copy.mUser = user;
      copy.mListed = true;
      copy.mScore = 0;
      VxRefStatement add(
          mDb,
          "INSERT INTO songs (type, id, user_id, song_id, listed, origin_type, origin_id, origin_disc_id, "
          "origin_remix_id, artist, title, cover, description, genre, remix_level, songfile, upload_time) "
          "SELECT 1, ?1, ?2, song_id, 1, origin_type, origin_id, origin_disc_id, origin_remix_id, ?3, ?4, "
          "?5, ?6, ?7, remix_level, songfile, ?8 FROM songs WHERE type = 1 AND id = ?9");
      add.Bind(1, copy.mId).Bind(2, user).Bind(3, artist).Bind(4, title).Bind(5, cover).Bind(6, description);
      add.Bind(7, genre).Bind(8, now).Bind(9, id).Run();
      VxRefStatement count(mDb, "UPDATE users SET discoveries = discoveries + 1 WHERE id = ?1");
      count.Bind(1, user).Run();
      announcement = VxRefAnnounceShare(mDb, copy, now);
      answer["new_id"] = copy.mId;
    } else {
      throw VxRefRefused(VX_REF_NOT_OWNER, "only the member who shared the song edits its information");
    }
    NeedSessionStill(&session, "edit");
    aTransaction.Commit();
    return answer;
  });
  NotifyFollowersOf(announcement);
  return edited;
}

bool VxRefCommunity::AddPlay(std::int64_t aUser, int aType, std::int64_t aId, std::int64_t aTime,
                             const VxRefRequestSession* aSession) {
  return mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        const VxRefSongRow song = NeedSong(mDb, aType, aId);
        // A member's plays of a song count once per window: the play is stored only when the one before it
        // lies a window back, in the same statement that looks.
        VxRefStatement seen(mDb,
                            "INSERT INTO plays (user_id, type, song, time) VALUES (?1, ?2, ?3, ?4) "
                            "ON CONFLICT (user_id, type, song) DO UPDATE SET time = excluded.time "
                            "WHERE excluded.time - plays.time >= ?5");
        seen.Bind(1, aUser).Bind(2, aType).Bind(3, aId).Bind(4, aTime).Bind(5, mConfig.mPlayWindowSeconds).Run();
        if (mDb.Changes() == 0) return false;
        mDb.BackEnd().CountPlay(mDb, song);
        NeedSessionStill(aSession, "play");
        aTransaction.Commit();
        return true;
      },
      VxRefTransactionKind::LockedRows);
}

std::int64_t VxRefCommunity::SumLoggedPlays(VxRefPlayLogTurn aTurn) { return mDb.BackEnd().SumLoggedPlays(mDb, aTurn); }

VxJson VxRefCommunity::Event(const VxJson& aData) {
  const std::int64_t event = VxRefNeedInt(aData, "event");
  if (event != VX_COMMUNITY_EVENT_PLAYED) throw VxRefFieldError("the event " + std::to_string(event) + " is not known");
  const int type = NeedSongType(aData, "song_type");
  const std::int64_t id = VxRefNeedInt(aData, "id");
  const VxRefRequestSession session = NeedSession(aData);
  BeforeWrite("play");
  AddPlay(session.mUser, type, id, Now(), &session);
  return VxRefStatus(VX_REF_OK);
}

bool VxRefCommunity::AddLike(std::int64_t aUser, int aType, std::int64_t aId, std::int64_t aTime,
                             const VxRefRequestSession* aSession) {
  const bool liked = mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        const VxRefSongRow song = NeedSong(mDb, aType, aId);
        VxRefStatement like(
            mDb, "INSERT INTO likes (user_id, type, song, time) VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING");
        like.Bind(1, aUser).Bind(2, aType).Bind(3, aId).Bind(4, aTime).Run();
        if (mDb.Changes() == 0) return false;
        VxRefCountOnSong(mDb, song, VxRefSongCounter::Likes);
        NeedSessionStill(aSession, "like");
        aTransaction.Commit();
        return true;
      },
      VxRefTransactionKind::LockedRows);
  VxRefAddNewScores(mDb);
  return liked;
}

VxJson VxRefCommunity::Like(const VxJson& aData) {
  const int type = NeedSongType(aData, "type");
  const std::int64_t id = VxRefNeedInt(aData, "upload_id");
  // The time since the member's previous like, the member's score and the uploader are the program's
  // view; the server counts from its own records.
  for (const char* key : {"delta_t", "score", "liked_user"}) VxRefNeedInt(aData, key);
  const VxRefRequestSession session = NeedSession(aData);
  BeforeWrite("like");
  if (!AddLike(session.mUser, type, id, Now(), &session))
    throw VxRefRefused(VX_REF_ALREADY_LIKED, "the song was liked before");
  return VxRefStatus(VX_REF_OK);
}

std::int64_t VxRefCommunity::AddComment(std::int64_t aUser, int aType, std::int64_t aId, const std::string& aText,
                                        std::int64_t aTime, bool aCountComment, const VxRefRequestSession* aSession) {
  if (aText.empty()) throw VxRefFieldError("the comment is empty");
  NeedTextSize(aText, VX_REF_COMMENT_MAX, "comment");
  const std::int64_t added = mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        const VxRefSongRow song = NeedSong(mDb, aType, aId);
        const std::string member = VxRefAccountSubject(aUser);
        const std::string onSong = member + ":song:" + std::to_string(aType) + ":" + std::to_string(aId);
        if (aCountComment) {
          if (const std::int64_t wait = VxRefCountWithinBoth(mDb, mComments, member, mCommentsOnSong, onSong, aTime)) {
            throw VxRefTryLater("too many comments from this account: try again in " + VxRefWaitText(wait), wait);
          }
        }
        // The member's first comment on the song is the one that adds the member's row.
        VxRefStatement commenter(
            mDb, "INSERT INTO commenters (type, song, user_id) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING");
        commenter.Bind(1, aType).Bind(2, aId).Bind(3, aUser).Run();
        const bool first = mDb.Changes() > 0;
        VxRefStatement add(
            mDb, "INSERT INTO comments (type, song, user_id, comment, time) VALUES (?1, ?2, ?3, ?4, ?5) RETURNING id");
        add.Bind(1, aType).Bind(2, aId).Bind(3, aUser).Bind(4, aText).Bind(5, aTime);
        const std::int64_t comment = VxRefInsertedId(add);
        VxRefAddActivity(mDb, aUser, aTime, comment, aType, aId);
        VxRefNotify(mDb, song.mUser, aUser, aTime, VX_NOTIFY_COMMENT, comment, aType, aId);
        // The score counts members who commented, not comments: one member cannot raise it by talking.
        // The song's row comes last, so that the writes of one song wait for each other only from here to
        // the commit.
        VxRefCountOnSong(mDb, song, first ? VxRefSongCounter::FirstComment : VxRefSongCounter::Comments);
        NeedSessionStill(aSession, "comment");
        aTransaction.Commit();
        return comment;
      },
      VxRefTransactionKind::LockedRows);
  VxRefAddNewScores(mDb);
  mFeedNumbering.NumberNewEntries();
  return added;
}

VxJson VxRefCommunity::Comment(const VxJson& aData) {
  const int type = NeedSongType(aData, "type");
  const std::int64_t id = VxRefNeedInt(aData, "upload_id");
  // "uploader_id" is the program's view of the uploader; the server notifies the uploader it stored.
  VxRefNeedInt(aData, "uploader_id");
  const std::string text = VxRefNeedText(aData, "comment", VX_REF_COMMENT_MAX);
  const VxRefRequestSession session = NeedSession(aData);
  BeforeWrite("comment");
  AddComment(session.mUser, type, id, text, Now(), true, &session);
  return VxRefStatus(VX_REF_OK);
}

// ---- Follows and notifications ----

bool VxRefCommunity::AddFollow(std::int64_t aFollower, std::int64_t aFollowed, std::int64_t aTime,
                               const VxRefRequestSession* aSession) {
  if (aFollower == aFollowed) throw VxRefFieldError("a member does not follow themselves");
  // READ COMMITTED on PostgreSQL, as a like (VxRefTransactionKind::LockedRows): the follow's insert does
  // nothing where the follow is, and only the insert that added it raises the count in place, so that
  // follows of one member wait for each other at the member's row and then go on. (As SERIALIZABLE
  // writes they were refused again and again there, and once met a failure of PostgreSQL's own.)
  const bool followed = mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        if (!VxRefMemberExists(mDb, aFollowed)) {
          throw VxRefRefused(VX_REF_UNKNOWN_USER, "no account with this user id");
        }
        VxRefStatement follow(
            mDb, "INSERT INTO follows (follower_id, followed_id, time) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING");
        follow.Bind(1, aFollower).Bind(2, aFollowed).Bind(3, aTime).Run();
        if (mDb.Changes() == 0) return false;
        VxRefStatement count(mDb, "UPDATE users SET followers = followers + 1 WHERE id = ?1");
        count.Bind(1, aFollowed).Run();
        VxRefNotify(mDb, aFollowed, aFollower, aTime, VX_NOTIFY_FOLLOW, 0, 0, 0);
        NeedSessionStill(aSession, "follow");
        aTransaction.Commit();
        return true;
      },
      VxRefTransactionKind::LockedRows);
  if (followed) mFeedNumbering.NumberNewEntries();
  return followed;
}

VxJson VxRefCommunity::Follow(const VxJson& aData) {
  const std::int64_t followed = VxRefNeedInt(aData, "followed_user_id");
  // The artist's score as the program showed it; the server keeps its own.
  VxRefNeedInt(aData, "follower_score");
  const VxRefRequestSession session = NeedSession(aData);
  BeforeWrite("follow");
  VxJson answer = VxRefStatus(VX_REF_OK);
  answer["followed"] = AddFollow(session.mUser, followed, Now(), &session);
  return answer;
}

VxJson VxRefCommunity::Unfollow(const VxJson& aData) {
  const std::int64_t followed = VxRefNeedInt(aData, "followed_user_id");
  const VxRefRequestSession session = NeedSession(aData);
  const std::int64_t user = session.mUser;
  BeforeWrite("unfollow");
  // As a follow: only the delete that ended the follow lowers the count, in place.
  return mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        VxRefStatement drop(mDb, "DELETE FROM follows WHERE follower_id = ?1 AND followed_id = ?2");
        drop.Bind(1, user).Bind(2, followed).Run();
        if (mDb.Changes() > 0) {
          VxRefStatement count(mDb, "UPDATE users SET followers = followers - 1 WHERE id = ?1 AND followers > 0");
          count.Bind(1, followed).Run();
        }
        NeedSessionStill(&session, "unfollow");
        aTransaction.Commit();
        return VxRefStatus(VX_REF_OK);
      },
      VxRefTransactionKind::LockedRows);
}

VxJson VxRefCommunity::ClearNotifications(const VxJson& aData) {
  const VxRefRequestSession session = NeedSession(aData);
  const std::int64_t user = session.mUser;
  BeforeWrite("clear");
  // Decides nothing by a read: a unit of its own for the bound of its lock waits.
  mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        VxRefClearNotifications(mDb, user);
        NeedSessionStill(&session, "clear");
        aTransaction.Commit();
      },
      VxRefTransactionKind::LockedRows);
  return VxRefStatus(VX_REF_OK);
}
