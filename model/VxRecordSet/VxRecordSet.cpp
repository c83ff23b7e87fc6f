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


// Threads that read the songs of an album file side by side.
unsigned ReadingThreads() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// Frames larger than this are decompressed on a helper thread while the text is read.
constexpr std::size_t kHelperThreadFrameBytes = std::size_t{64} << 10;

}  // namespace

void SetAlbumFileWriter(VxAlbumFileWriter aWriter) {
  std::lock_guard<std::mutex> lock(gWriterMutex);
  gWriter = std::move(aWriter);
}

// ---------------------------------------------------------------------------------------------
// Songs

std::shared_ptr<VxTune> VxRecordSet::GetPan(std::int64_t aLNote) const {
  const bool inside = aLNote >= 0 && aLNote < static_cast<std::int64_t>(mTracksOnAlbum.size());
  assert_(VX_SITE_ALBUM_SONG_INDEX, inside);
  return inside ? mTracksOnAlbum[static_cast<std::size_t>(aLNote)] : nullptr;
}

std::shared_ptr<VxTune> VxRecordSet::GetOriginalUserSequence(std::int64_t aLNote) const {
  const bool inside = aLNote >= 0 && aLNote < static_cast<std::int64_t>(mTracksOnAlbum.size());
  assert_(VX_SITE_ALBUM_COPY_INDEX, inside);
  if (!inside || aLNote >= static_cast<std::int64_t>(nAddedCounter.size())) return nullptr;
  return nAddedCounter[static_cast<std::size_t>(aLNote)];
}

std::int64_t VxRecordSet::GetSongPartIndex(std::int64_t aOldFragmentID) const {
  for (std::size_t i = 0; i < mTracksOnAlbum.size(); ++i) {
    if (mTracksOnAlbum[i]->GetFreeSongID() == aOldFragmentID) return static_cast<std::int64_t>(i);
  }
  return -1;
}

bool VxRecordSet::IsFreeSong(std::int64_t aOldFragmentID) const {
  for (const auto& song : mTracksOnAlbum) {
    if (song->GetFreeSongID() > 0 && song->GetFreeSongID() == aOldFragmentID) return true;
  }
  return false;
}

int VxRecordSet::AddSingleSection(const std::shared_ptr<VxTune>& aAlbumTotTm, const std::shared_ptr<VxTune>& aGoodOriginal) {
  if (!aAlbumTotTm) {
    print_error2("No song to add to the project", VX_ALBUM_NO_SONG, "PROJECT");
    return VX_ALBUM_NO_SONG;
  }
  for (const auto& held : mTracksOnAlbum) {
    if (aAlbumTotTm->GetFreeSongID() > 0 && aAlbumTotTm->GetFreeSongID() == held->GetFreeSongID() &&
        aAlbumTotTm->IsNotSaved() == held->IsNotSaved()) {
      assert_(VX_SITE_ALBUM_ADD_IN_ALBUM, aAlbumTotTm->IsDoneAndReady());
      print_("Song already in project!", "PROJECT");
      return VX_SSTATUS_ALREADY_DONE;
    }
  }
  // The copy list must stay in step: without a copy, the song's present state serves as its copy.
  std::shared_ptr<VxTune> copy = aGoodOriginal ? aGoodOriginal : aAlbumTotTm->DeepCopy();
  aAlbumTotTm->SetOutFromProject(true);
  mTracksOnAlbum.push_back(aAlbumTotTm);
  copy->SetOutFromProject(true);
  nAddedCounter.push_back(std::move(copy));
  print_("Song added to project!", "PROJECT");
  mAlreadySaved = true;
  return VX_STATUS_ALLOK;
}

int VxRecordSet::RemoveAuthorizationToRender(std::int64_t aLNote) {
  const bool inside = aLNote >= 0 && aLNote < static_cast<std::int64_t>(mTracksOnAlbum.size());
  assert_(VX_SITE_ALBUM_REMOVE_INDEX, inside);
  if (!inside) return static_cast<int>(VX_SITE_ALBUM_REMOVE_INDEX);
  nAddedCounter.erase(nAddedCounter.begin() + aLNote);
  mTracksOnAlbum.erase(mTracksOnAlbum.begin() + aLNote);
  mAlreadySaved = true;
  return VX_STATUS_ALLOK;
}

// ---------------------------------------------------------------------------------------------
// Saved map

void VxRecordSet::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Text("AX1", mRecordLabel);
  aOut.Text("TX1", mLabelUni);
  // The copies first: an object a copy shares with its song is written in full under "SX0".
  aOut.Children("SX0", nAddedCounter);
  aOut.Children("SX1", mTracksOnAlbum);
}

int VxRecordSet::ReadSavedEntries(VxSavedReader& aIn) {
  std::string artist = aIn.Text("AX1");
  std::string title = aIn.Text("TX1");
  VxTuneList copies = aIn.Children<VxTune>("SX0", true);
  VxTuneList songs = aIn.Children<VxTune>("SX1", true);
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
  mRecordLabel = std::move(artist);
  mLabelUni = std::move(title);
  nAddedCounter.insert(nAddedCounter.end(), copies.begin(), copies.end());
  mTracksOnAlbum.insert(mTracksOnAlbum.end(), songs.begin(), songs.end());
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Album file

int VxRecordSet::SaveFragmentToCache(const std::string& aRootName) {
  std::string bytes;
  try {
    // The text goes to the compressor in parts as it is written; the compressor works on a helper
    // thread meanwhile.
    std::vector<std::uint8_t> compressed;
    {
      VxZstdFrameWriter compressor(true);
      {
        VxSavePass pass;
        std::string part = compressor.TakeBuffer();
        VxSavedTextWriter out(part);
        out.SetSink(VX_ZSTD_PART_BYTES, [&](std::string& aText) {
          compressor.Add(std::move(aText));
          aText = compressor.TakeBuffer();
        });
        WriteSaved(out);
        out.Flush();
        print_("Finished serializing", "FILE");
      }
      compressed = compressor.Finish();
    }
    VxMaskStart(compressed, VX_ALBUM_MASKED_BYTES);
    const std::vector<std::uint8_t> filler = VxRandomBytes(VX_ALBUM_FILLER_BYTES);
    bytes.reserve(VX_ALBUM_HEADER_BYTES + compressed.size());
    bytes.append(VX_ALBUM_MAGIC);
    bytes.push_back(static_cast<char>(VX_VISUAL_REPRESENTATION_A));
    bytes.append(filler.begin(), filler.end());
    bytes.append(compressed.begin(), compressed.end());
  } catch (const std::exception& e) {
    print_error2(std::string("The album cannot be written: ") + e.what(), VX_ALBUM_WRITE_FAILED, "FILE");
    return VX_ALBUM_WRITE_FAILED;
  }
  try {
    WriteAlbumBytes(aRootName, bytes);
  } catch (const std::exception& e) {
    print_("Could not write the album file " + aRootName + ": " + e.what(), "FILE");
    return VX_ALBUM_WRITE_FAILED;
  }
  mSongNameUnicode = aRootName;
  mAlreadySaved = false;
  return 0;
}

int VxRecordSet::LoadFragmentFromCache(const std::string& aRootName) {
  std::string content;
  std::string error;
  if (!ReadWholeFile(aRootName, content, error)) {
    print_("Could not read the album file " + aRootName + ": " + error, "FILE");
    return VX_ALBUM_READ_FAILED;
  }
  const auto defect = [&](const std::string& aWhy) {
    print_("The file " + aRootName + " " + aWhy, "FILE");
    return VX_ALBUM_DATA_DEFECT;
  };
  if (content.size() < VX_ALBUM_HEADER_BYTES + VX_ALBUM_MASKED_BYTES) return defect("is too short for an album file");
  // The magic is not examined; the version byte reaches the load as the data's version.
  const int version = static_cast<std::uint8_t>(content[VX_ALBUM_MAGIC.size()]);
  const std::span<std::uint8_t> body(reinterpret_cast<std::uint8_t*>(content.data()) + VX_ALBUM_HEADER_BYTES,
                                     content.size() - VX_ALBUM_HEADER_BYTES);
  VxMaskStart(body, VX_ALBUM_MASKED_BYTES);
  try {
    const VxJsonLimits limits = VxSavedTextLimits(body.size(), VX_ALBUM_SIZE_LIMIT, VX_ALBUM_DEPTH_LIMIT);
    VxZstdFrameSource source(body, limits.mMaxTextBytes, body.size() > kHelperThreadFrameBytes);
    VxJsonReader json(source, limits);
    int status = 0;
    const auto loaded = LoadSavedText<VxRecordSet>(json, version, ReadingThreads(), &status);
    mRecordLabel = loaded->mRecordLabel;
    mLabelUni = loaded->mLabelUni;
    nAddedCounter.insert(nAddedCounter.end(), loaded->nAddedCounter.begin(), loaded->nAddedCounter.end());
    mTracksOnAlbum.insert(mTracksOnAlbum.end(), loaded->mTracksOnAlbum.begin(), loaded->mTracksOnAlbum.end());
    mSongNameUnicode = aRootName;
    return status;
  } catch (const VxLoadError& e) {
    return defect(std::string("holds a damaged album: ") + e.what());
  } catch (const std::exception& e) {
    return defect(std::string("cannot be loaded: ") + e.what());
  }
}
