#include "VxRecordSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "VxFileReplace.h"

namespace {

std::mutex gWriterMutex;
VxAlbumFileWriter gWriter;

void WriteAlbumBytes(const std::string& aPath, std::string_view aBytes) {
  VxAlbumFileWriter writer;
  {
    std::lock_guard<std::mutex> lock(gWriterMutex);
    writer = gWriter;
  }
  if (writer) {
    writer(aPath, aBytes);
  } else {
    WriteFileReplacing(aPath, aBytes);
  }
}

// The whole content of a regular file; false on any operating-system error.
bool ReadWholeFile(const std::string& aPath, std::string& aOut, std::string& aError) {
  const int fd = ::open(aPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    aError = std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool good = ::fstat(fd, &info) == 0;
  if (good && !S_ISREG(info.st_mode)) {
    aError = "not a regular file";
    good = false;
  }
  if (good && static_cast<std::uint64_t>(info.st_size) > VX_ALBUM_SIZE_LIMIT + VX_ALBUM_HEADER_BYTES) {
    aError = "larger than an album file can be";
    good = false;
  }
  if (good) {
    aOut.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < aOut.size()) {
      const ssize_t got = ::read(fd, aOut.data() + done, aOut.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        aError = std::strerror(errno);
        good = false;
        break;
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    aOut.resize(done);
  }
  ::close(fd);
  return good;
}


// ---- Writing the album's text ----
//
// The text equals JsonSavedText(SaveToMap()) of the album. The songs' maps are built one after
// another on the calling thread (the save pass numbers them in that order); each map is written to
// text and destroyed on a helper thread while the next one is built.

class SongTextPipeline {
 public:
  explicit SongTextPipeline(std::string& aOut) : mOut(aOut) {}
  ~SongTextPipeline() {
    for (auto& pending : mPending) {
      if (pending.text.valid()) pending.text.wait();
    }
  }

  void Add(VxJson aMap) {
    if (mPending.size() >= kInFlight) Drain(1);
    // The map is written on a helper thread but destroyed here: memory is freed by the thread that
    // allocated it, so the threads do not contend for the allocator.
    auto map = std::make_shared<const VxJson>(std::move(aMap));
    auto write = [map] { return JsonSavedText(*map); };
    Pending pending{map, {}};
    try {
      pending.text = std::async(std::launch::async, write);
    } catch (const std::system_error&) {
      // No thread to be had: write it here.
      std::promise<std::string> done;
      done.set_value(write());
      pending.text = done.get_future();
    }
    mPending.push_back(std::move(pending));
  }

  // Appends every pending text, in order.
  void Finish() { Drain(mPending.size()); }

 private:
  static constexpr std::size_t kInFlight = 4;

  struct Pending {
    std::shared_ptr<const VxJson> map;
    std::future<std::string> text;
  };

  void Drain(std::size_t aCount) {
    for (std::size_t i = 0; i < aCount && !mPending.empty(); ++i) {
      std::string text = mPending.front().text.get();
      mPending.pop_front();
      if (!mFirst) mOut += ", ";
      mFirst = false;
      mOut += text;
    }
  }

  std::string& mOut;
  std::deque<Pending> mPending;
  bool mFirst = true;
};

// ---- Reading the album's text ----
//
// The song entries of "SX0" and "SX1" are parsed on several threads. The text is cut at the commas
// between the entries (found outside strings, at the entries' own nesting level); the remaining
// skeleton, with both lists empty, and every entry are each parsed strictly, so the parts are valid
// exactly when the whole text is. A text whose shape the cutting does not recognise is parsed whole.

struct AlbumTextCuts {
  bool complete = false;  // both lists were found
  std::string skeleton;
  std::vector<std::string_view> copies;
  std::vector<std::string_view> songs;
};

bool IsSpace(char aChar) { return aChar == ' ' || aChar == '\t' || aChar == '\n' || aChar == '\r'; }

// The end (one past) of the JSON value that starts at aPos, found by nesting and strings only.
std::optional<std::size_t> ValueEnd(std::string_view aText, std::size_t aPos) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = aPos; i < aText.size(); ++i) {
    const char c = aText[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
        if (depth == 0) return i + 1;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 0) return i;
      if (--depth == 0) return i + 1;
    } else if (c == ',' && depth == 0) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<AlbumTextCuts> CutAlbumText(std::string_view aText) {
  AlbumTextCuts cuts;
  bool seenCopies = false;
  bool seenSongs = false;
  std::size_t i = 0;
  std::size_t copied = 0;  // aText[copied..] is not yet in the skeleton
  const auto skip = [&] {
    while (i < aText.size() && IsSpace(aText[i])) ++i;
  };
  skip();
  if (i >= aText.size() || aText[i] != '{') return std::nullopt;
  ++i;
  for (;;) {
    skip();
    if (i >= aText.size() || aText[i] != '"') return std::nullopt;
    const auto keyEnd = ValueEnd(aText, i);
    if (!keyEnd) return std::nullopt;
    const std::string_view key = aText.substr(i, *keyEnd - i);
    i = *keyEnd;
    skip();
    if (i >= aText.size() || aText[i] != ':') return std::nullopt;
    ++i;
    skip();
    std::vector<std::string_view>* list = nullptr;
    if (key == "\"SX0\"") {
      if (seenCopies) return std::nullopt;
      seenCopies = true;
      list = &cuts.copies;
    } else if (key == "\"SX1\"") {
      if (seenSongs) return std::nullopt;
      seenSongs = true;
      list = &cuts.songs;
    }
    if (list) {
      if (i >= aText.size() || aText[i] != '[') return std::nullopt;
      cuts.skeleton.append(aText.substr(copied, i - copied));
      cuts.skeleton += "[]";
      ++i;
      skip();
      if (i < aText.size() && aText[i] == ']') {
        ++i;
      } else {
        for (;;) {
          const auto end = ValueEnd(aText, i);
          if (!end || *end >= aText.size()) return std::nullopt;
          list->push_back(aText.substr(i, *end - i));
          i = *end;
          skip();
          if (i >= aText.size()) return std::nullopt;
          if (aText[i] == ']') {
            ++i;
            break;
          }
          if (aText[i] != ',') return std::nullopt;
          ++i;
          skip();
        }
      }
      copied = i;
    } else {
      const auto end = ValueEnd(aText, i);
      if (!end) return std::nullopt;
      i = *end;
    }
    skip();
    if (i >= aText.size()) return std::nullopt;
    if (aText[i] == '}') break;
    if (aText[i] != ',') return std::nullopt;
    ++i;
  }
  cuts.skeleton.append(aText.substr(copied));
  cuts.complete = seenCopies && seenSongs;
  return cuts;
}

// Runs aWork(index) for every index below aCount on a few threads; the first failure is raised after
// all have finished.
void ForEachParallel(std::size_t aCount, const std::function<void(std::size_t)>& aWork) {
  const std::size_t threads =
      std::min<std::size_t>({aCount, std::max(1u, std::thread::hardware_concurrency()), 8});
  if (threads <= 1) {
    for (std::size_t i = 0; i < aCount; ++i) aWork(i);
    return;
  }
  std::vector<std::exception_ptr> failures(threads);
  std::vector<std::thread> workers;
  const auto run = [&](std::size_t aFirst) {
    try {
      for (std::size_t i = aFirst; i < aCount; i += threads) aWork(i);
    } catch (...) {
      failures[aFirst] = std::current_exception();
    }
  };
  try {
    for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(run, t);
  } catch (const std::system_error&) {
    // Fewer threads than planned: this thread takes over the indexes of the missing ones.
    for (std::size_t t = workers.size() + 1; t < threads; ++t) run(t);
  }
  run(0);
  for (auto& worker : workers) worker.join();
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// The album's map from its text (VxLoadError on any defect).
VxJson ParseAlbumText(std::string_view aText) {
  const auto cuts = CutAlbumText(aText);
  if (!cuts || !cuts->complete || cuts->copies.size() + cuts->songs.size() < 2) {
    return ParseJsonText(aText, VX_ALBUM_DEPTH_LIMIT);
  }
  VxJson map = ParseJsonText(cuts->skeleton, VX_ALBUM_DEPTH_LIMIT);
  std::vector<VxJson> parsed(cuts->copies.size() + cuts->songs.size());
  ForEachParallel(parsed.size(), [&](std::size_t aIndex) {
    const std::string_view item = aIndex < cuts->copies.size() ? cuts->copies[aIndex]
                                                                 : cuts->songs[aIndex - cuts->copies.size()];
    // Each entry sits two levels deep in the album's text.
    parsed[aIndex] = ParseJsonText(item, VX_ALBUM_DEPTH_LIMIT - 2);
  });
  VxJson& copies = map["SX0"];
  VxJson& songs = map["SX1"];
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    (i < cuts->copies.size() ? copies : songs).push_back(std::move(parsed[i]));
  }
  return map;
}

}  // namespace

void SetAlbumFileWriter(VxAlbumFileWriter aWriter) {
  std::lock_guard<std::mutex> lock(gWriterMutex);
  gWriter = std::move(aWriter);
}

// ---------------------------------------------------------------------------------------------
// Songs

std::shared_ptr<VxTune> VxRecordSet::GetSong(std::int64_t aIndex) const {
  const bool inside = aIndex >= 0 && aIndex < static_cast<std::int64_t>(mSongs.size());
  assert_(VX_SITE_ALBUM_SONG_INDEX, inside);
  return inside ? mSongs[static_cast<std::size_t>(aIndex)] : nullptr;
}

std::shared_ptr<VxTune> VxRecordSet::GetSongCopy(std::int64_t aIndex) const {
  const bool inside = aIndex >= 0 && aIndex < static_cast<std::int64_t>(mSongs.size());
  assert_(VX_SITE_ALBUM_COPY_INDEX, inside);
  if (!inside || aIndex >= static_cast<std::int64_t>(mSongCopies.size())) return nullptr;
  return mSongCopies[static_cast<std::size_t>(aIndex)];
}

std::int64_t VxRecordSet::FindSongIndex(std::int64_t aSongId) const {
  for (std::size_t i = 0; i < mSongs.size(); ++i) {
    if (mSongs[i]->GetSongId() == aSongId) return static_cast<std::int64_t>(i);
  }
  return -1;
}

bool VxRecordSet::HasSong(std::int64_t aSongId) const {
  for (const auto& song : mSongs) {
    if (song->GetSongId() > 0 && song->GetSongId() == aSongId) return true;
  }
  return false;
}

int VxRecordSet::AddSong(const std::shared_ptr<VxTune>& aSong, const std::shared_ptr<VxTune>& aCopy) {
  if (!aSong) {
    LogError("No song to add to the project", VX_ALBUM_NO_SONG, "PROJECT");
    return VX_ALBUM_NO_SONG;
  }
  for (const auto& held : mSongs) {
    if (aSong->GetSongId() > 0 && aSong->GetSongId() == held->GetSongId() &&
        aSong->HasUnsavedChanges() == held->HasUnsavedChanges()) {
      assert_(VX_SITE_ALBUM_ADD_IN_ALBUM, aSong->IsInAlbum());
      print_("Song already in project!", "PROJECT");
      return VX_SONG_ALREADY_IN_ALBUM;
    }
  }
  // The copy list must stay in step: without a copy, the song's present state serves as its copy.
  std::shared_ptr<VxTune> copy = aCopy ? aCopy : aSong->DeepCopy();
  aSong->SetInAlbum(true);
  mSongs.push_back(aSong);
  copy->SetInAlbum(true);
  mSongCopies.push_back(std::move(copy));
  print_("Song added to project!", "PROJECT");
  mUnsavedChanges = true;
  return VX_STATUS_ALLOK;
}

int VxRecordSet::RemoveSong(std::int64_t aIndex) {
  const bool inside = aIndex >= 0 && aIndex < static_cast<std::int64_t>(mSongs.size());
  assert_(VX_SITE_ALBUM_REMOVE_INDEX, inside);
  if (!inside) return static_cast<int>(VX_SITE_ALBUM_REMOVE_INDEX);
  mSongCopies.erase(mSongCopies.begin() + aIndex);
  mSongs.erase(mSongs.begin() + aIndex);
  mUnsavedChanges = true;
  return VX_STATUS_ALLOK;
}

// ---------------------------------------------------------------------------------------------
// Saved map

VxJson VxRecordSet::SaveToMap() {
  VxJson map = VxPersistable::SaveToMap();
  if (IsBackReference(map)) return map;
  map["AX1"] = mArtist;
  map["TX1"] = mTitle;
  // The copies first: an object a copy shares with its song is written in full under "SX0".
  map["SX0"] = SaveChildren(mSongCopies);
  map["SX1"] = SaveChildren(mSongs);
  return map;
}

int VxRecordSet::LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) {
  const int status = VxPersistable::LoadFromMap(aFormatVersion, aObjectTable, aMap);
  if (status > 0) return status;
  std::string artist = ReadJsonText(aMap, "AX1");
  std::string title = ReadJsonText(aMap, "TX1");
  VxTuneList copies = LoadChildren<VxTune>(aFormatVersion, aObjectTable, ReadJsonList(aMap, "SX0"));
  VxTuneList songs = LoadChildren<VxTune>(aFormatVersion, aObjectTable, ReadJsonList(aMap, "SX1"));
  if (copies.size() != songs.size()) {
    print_("The album holds " + std::to_string(copies.size()) + " song copies for " + std::to_string(songs.size()) +
               " songs; each copy is taken anew from its song",
           "FILE");
    copies.clear();
    for (const auto& song : songs) copies.push_back(song->DeepCopy());
  }
  mArtist = std::move(artist);
  mTitle = std::move(title);
  mSongCopies.insert(mSongCopies.end(), copies.begin(), copies.end());
  mSongs.insert(mSongs.end(), songs.begin(), songs.end());
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Album file

int VxRecordSet::SaveAlbumFile(const std::string& aPath) {
  std::string bytes;
  try {
    std::string text;
    {
      VxSavePass pass;
      // The album's own entries, then the copies and the songs (as SaveToMap orders them).
      const VxJson identity = VxPersistable::SaveToMap();
      text = "{\"ID\": " + JsonSavedText(identity.at("ID")) + ", \"AX1\": " + JsonSavedText(VxJson(mArtist)) +
             ", \"TX1\": " + JsonSavedText(VxJson(mTitle));
      for (const auto* list : {&mSongCopies, &mSongs}) {
        text += list == &mSongCopies ? ", \"SX0\": [" : ", \"SX1\": [";
        SongTextPipeline pipeline(text);
        for (const auto& song : *list) pipeline.Add(SaveChild(song));
        pipeline.Finish();
        text += "]";
      }
      text += "}";
      print_("Finished serializing", "FILE");
    }
    std::vector<std::uint8_t> compressed = VxZstdCompress(text);
    VxMaskStart(compressed, VX_ALBUM_MASKED_BYTES);
    const std::vector<std::uint8_t> filler = VxRandomBytes(VX_ALBUM_FILLER_BYTES);
    bytes.reserve(VX_ALBUM_HEADER_BYTES + compressed.size());
    bytes.append(VX_ALBUM_MAGIC);
    bytes.push_back(static_cast<char>(VX_SONG_FORMAT_VERSION));
    bytes.append(filler.begin(), filler.end());
    bytes.append(compressed.begin(), compressed.end());
  } catch (const std::exception& e) {
    LogError(std::string("The album cannot be written: ") + e.what(), VX_ALBUM_WRITE_FAILED, "FILE");
    return VX_ALBUM_WRITE_FAILED;
  }
  try {
    WriteAlbumBytes(aPath, bytes);
  } catch (const std::exception& e) {
    print_("Could not write the album file " + aPath + ": " + e.what(), "FILE");
    return VX_ALBUM_WRITE_FAILED;
  }
  mPath = aPath;
  mUnsavedChanges = false;
  return 0;
}

int VxRecordSet::LoadAlbumFile(const std::string& aPath) {
  std::string content;
  std::string error;
  if (!ReadWholeFile(aPath, content, error)) {
    print_("Could not read the album file " + aPath + ": " + error, "FILE");
    return VX_ALBUM_READ_FAILED;
  }
  const auto defect = [&](const std::string& aWhy) {
    print_("The file " + aPath + " " + aWhy, "FILE");
    return VX_ALBUM_DATA_DEFECT;
  };
  if (content.size() < VX_ALBUM_HEADER_BYTES + VX_ALBUM_MASKED_BYTES) return defect("is too short for an album file");
  if (std::string_view(content).substr(0, VX_ALBUM_MAGIC.size()) != VX_ALBUM_MAGIC) {
    return defect("is not an album file");
  }
  const int version = static_cast<std::uint8_t>(content[VX_ALBUM_MAGIC.size()]);
  if (version != VX_SONG_FORMAT_VERSION) {
    return defect("is an album file of version " + std::to_string(version) + ", which this program cannot read");
  }
  std::vector<std::uint8_t> body(content.begin() + static_cast<std::ptrdiff_t>(VX_ALBUM_HEADER_BYTES), content.end());
  content.clear();
  content.shrink_to_fit();
  VxMaskStart(body, VX_ALBUM_MASKED_BYTES);
  const auto text = VxZstdDecompress(body, VX_ALBUM_SIZE_LIMIT);
  if (!text) return defect("holds damaged compressed data");
  try {
    VxJson map = ParseAlbumText(*text);
    if (!map.is_object()) return defect("does not hold an album");
    int status = 0;
    const auto loaded = LoadRoot<VxRecordSet>(version, map, &status);
    mArtist = loaded->mArtist;
    mTitle = loaded->mTitle;
    mSongCopies.insert(mSongCopies.end(), loaded->mSongCopies.begin(), loaded->mSongCopies.end());
    mSongs.insert(mSongs.end(), loaded->mSongs.begin(), loaded->mSongs.end());
    mPath = aPath;
    return status;
  } catch (const VxLoadError& e) {
    return defect(std::string("holds a damaged album: ") + e.what());
  } catch (const std::exception& e) {
    return defect(std::string("cannot be loaded: ") + e.what());
  }
}
