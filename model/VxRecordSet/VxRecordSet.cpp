/*
 * Manages songs and their copies as two lists matched by index, and moves them to and from an
 * album file. Adding and removing change both lists at the same position and mark the album as
 * changed. Saving builds the complete file in memory, a plain header followed by compressed text
 * with a masked start, before handing it to the installed writer or the default one. Loading
 * undoes those steps into a separate object and takes over its contents only on success. File and
 * data failures come back as status codes.
 */
#include "VxRecordSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "VxFileReplace.h"

namespace {

// Guards gWriter, which is shared by all albums in the process.
std::mutex gWriterMutex;
VxAlbumFileWriter gWriter;

void WriteAlbumBytes(const std::string& aPath, std::string_view aBytes) {
  VxAlbumFileWriter writer;
  {
    std::lock_guard<std::mutex> lock(gWriterMutex);
    // The writer is copied under the lock and called outside it, so a slow write doesn't block
    // SetAlbumFileWriter, and replacing the writer can't disturb a call in progress.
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
  // The size is checked before the buffer is sized from it, so an oversized file is refused
  // without allocating memory for it.
  if (good && static_cast<std::uint64_t>(info.st_size) > VX_ALBUM_SIZE_LIMIT + VX_ALBUM_HEADER_BYTES) {
    aError = "larger than an album file can be";
    good = false;
  }
  if (good) {
    aOut.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // One read may return fewer bytes than asked for, so the loop continues from the count
    // reached. An interrupted call is retried.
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
    // If the file shrank after fstat, reading ends early and the unread tail is cut off instead of
    // being passed on as zero bytes.
    aOut.resize(done);
  }
  ::close(fd);
  return good;
}

}  // namespace

// Installing an empty writer brings back WriteFileReplacing.
void SetAlbumFileWriter(VxAlbumFileWriter aWriter) {
  std::lock_guard<std::mutex> lock(gWriterMutex);
  gWriter = std::move(aWriter);
}

// ---------------------------------------------------------------------------------------------
// Songs

std::shared_ptr<VxTune> VxRecordSet::GetSong(std::int64_t aIndex) const {
  const bool inside = aIndex >= 0 && aIndex < static_cast<std::int64_t>(mSongs.size());
  ReportIfFalse(VX_SITE_ALBUM_SONG_INDEX, inside);
  return inside ? mSongs[static_cast<std::size_t>(aIndex)] : nullptr;
}

std::shared_ptr<VxTune> VxRecordSet::GetSongCopy(std::int64_t aIndex) const {
  const bool inside = aIndex >= 0 && aIndex < static_cast<std::int64_t>(mSongs.size());
  ReportIfFalse(VX_SITE_ALBUM_COPY_INDEX, inside);
  // The index is checked against the songs first and then against the copies, so a song without a
  // copy gives null without a report.
  if (!inside || aIndex >= static_cast<std::int64_t>(mSongCopies.size())) return nullptr;
  return mSongCopies[static_cast<std::size_t>(aIndex)];
}

// Returns the first match, or -1. Unlike HasSong, it also matches ids of 0 and below.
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
    // A duplicate needs the same positive id and the same unsaved-changes state. Thus an edited
    // song 7 can stand beside an unedited song 7, and songs with id 0 are never refused here.
    if (aSong->GetSongId() > 0 && aSong->GetSongId() == held->GetSongId() &&
        aSong->HasUnsavedChanges() == held->HasUnsavedChanges()) {
      ReportIfFalse(VX_SITE_ALBUM_ADD_IN_ALBUM, aSong->IsInAlbum());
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
  ReportIfFalse(VX_SITE_ALBUM_REMOVE_INDEX, inside);
  if (!inside) return static_cast<int>(VX_SITE_ALBUM_REMOVE_INDEX);
  // Both erasures use the same index; dropping only one entry would pair every later song with the
  // wrong copy.
  mSongCopies.erase(mSongCopies.begin() + aIndex);
  mSongs.erase(mSongs.begin() + aIndex);
  mUnsavedChanges = true;
  return VX_STATUS_ALLOK;
}

// ---------------------------------------------------------------------------------------------
// Saved map

void VxRecordSet::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Text("AX1", mArtist);
  aOut.Text("TX1", mTitle);
  // The copies first: an object a copy shares with its song is written in full under "SX0".
  aOut.Children("SX0", mSongCopies);
  aOut.Children("SX1", mSongs);
}

int VxRecordSet::ReadSavedEntries(VxSavedReader& aIn) {
  std::string artist = aIn.Text("AX1");
  std::string title = aIn.Text("TX1");
  VxTuneList copies = aIn.Children<VxTune>("SX0");
  VxTuneList songs = aIn.Children<VxTune>("SX1");
  if (copies.size() != songs.size()) {
    print_("The album holds " + std::to_string(copies.size()) + " song copies for " + std::to_string(songs.size()) +
               " songs; each copy is taken anew from its song",
           "FILE");
    // A song that stands several times gets one copy, so that the copies cost no more than the songs.
    copies.clear();
    std::unordered_map<const VxTune*, std::shared_ptr<VxTune>> made;
    for (const auto& song : songs) {
      auto& copy = made[song.get()];
      if (!copy) copy = song->DeepCopy();
      copies.push_back(copy);
    }
  }
  // Members change only after all four entries have been read and the copies matched, so an
  // exception before this point leaves the album untouched. The lists are appended to, not
  // replaced.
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
    // The text goes to the compressor in parts as it is written; the compressor works on a helper
    // thread meanwhile.
    const std::vector<std::uint8_t> filler = VxRandomBytes(VX_ALBUM_FILLER_BYTES);
    bytes.append(VX_ALBUM_MAGIC);
    bytes.push_back(static_cast<char>(VX_SONG_FORMAT_VERSION));
    bytes.append(filler.begin(), filler.end());
    {
      VxZstdFrameWriter compressor(true);
      {
        VxSavePass pass;
        std::string part = compressor.TakeBuffer();
        VxSavedTextWriter out(part);
        // Each full part is moved to the compressor and a buffer taken from it becomes the next
        // one to fill, so the whole text needn't be held at once.
        out.SetSink(VX_ZSTD_PART_BYTES, [&](std::string& aText) {
          compressor.Add(std::move(aText));
          aText = compressor.TakeBuffer();
        });
        WriteSaved(out);
        // Passes on the text still below the part size, which must reach the compressor before
        // FinishInto closes the frame.
        out.Flush();
        print_("Finished serializing", "FILE");
      }
      const std::size_t frame = compressor.FinishInto(bytes);
      // The frame's position in the file bytes marks where masking starts; the header before it
      // stays readable, as the load needs the version byte before unmasking.
      VxMaskStart(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()) + frame, bytes.size() - frame),
                  VX_ALBUM_MASKED_BYTES);
    }
  } catch (const std::exception& e) {
    LogError(std::string("The album cannot be written: ") + e.what(), VX_ALBUM_WRITE_FAILED, "FILE");
    return VX_ALBUM_WRITE_FAILED;
  }
  // Writing starts only once the bytes are complete, so a serialization failure never reaches the
  // target file.
  try {
    WriteAlbumBytes(aPath, bytes);
  } catch (const std::exception& e) {
    print_("Could not write the album file " + aPath + ": " + e.what(), "FILE");
    return VX_ALBUM_WRITE_FAILED;
  }
  // Path and unsaved mark change only after a successful write; a failed save leaves the album
  // marked as it was.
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
  // This minimum makes the version byte and the full masked range available to the steps below.
  if (content.size() < VX_ALBUM_HEADER_BYTES + VX_ALBUM_MASKED_BYTES) return defect("is too short for an album file");
  // The magic is not examined; the version byte reaches the load as the data's version.
  const int version = static_cast<std::uint8_t>(content[VX_ALBUM_MAGIC.size()]);
  const std::span<std::uint8_t> body(reinterpret_cast<std::uint8_t*>(content.data()) + VX_ALBUM_HEADER_BYTES,
                                     content.size() - VX_ALBUM_HEADER_BYTES);
  // Applying the same masking call as the save restores the start of the frame, which must happen
  // before decompression.
  VxMaskStart(body, VX_ALBUM_MASKED_BYTES);
  try {
    const VxJsonLimits limits = VxSavedTextLimits(body.size(), VX_ALBUM_SIZE_LIMIT, VX_ALBUM_DEPTH_LIMIT);
    // Decompressed on this thread, straight into the reader's window: a helper thread ahead of the
    // reader would save wall time on a free core, but costs a copy of the whole text.
    VxZstdFrameSource source(body, limits.mMaxTextBytes, false);
    VxJsonReader json(source, limits);
    int status = 0;
    // Parsing fills a temporary album, so damaged data found halfway leaves this one unchanged.
    const auto loaded = LoadSavedText<VxRecordSet>(json, version, &status);
    mArtist = loaded->mArtist;
    mTitle = loaded->mTitle;
    // Loaded songs and copies join those already held, whereas artist, title and path are
    // replaced.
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
