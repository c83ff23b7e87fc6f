// The album (project): artist name, title, a note text, the songs in album order each paired with the
// copy of it that the caller handed over, the path of its file and an unsaved-changes flag. It writes
// and reads the album file.
//
// The album assigns no song ids: every song carries its own (VxTune::GetSongId, 0 = none), and the
// album refuses a song only when it already holds one with the same positive id and the same
// unsaved-changes state. The song list and the copy list always have the same length: the copy of song
// i is copy i.
//
// Saved keys: artist "AX1", title "TX1", songs "SX1" (the copies "SX0", written first); the comments,
// the path and the unsaved-changes flag are not saved.
//
// Album file ("*.tuvora"): "TUVORA", version byte VX_SONG_FORMAT_VERSION, 73 random bytes, then
// one Zstandard frame (with the content checksum) of the album's saved map as one line of JSON text,
// its first 20 bytes XOR-ed with VX_BLOB_MASK_BYTE. Writing goes through one save pass: the text is
// written straight from the objects and compressed as it grows, into a temporary file that replaces
// the old file only when it is complete. Reading decompresses and parses the text straight into new
// objects (on the caller's thread), within the limits of VxSavedTextLimits; the
// magic is not examined and the version byte reaches the load as the data's version.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "VxPersistable.h"
#include "VxTune.h"

// Results of the album file operations.
inline constexpr int VX_ALBUM_WRITE_FAILED = 21432657;  // the file could not be written (old file kept)
inline constexpr int VX_ALBUM_READ_FAILED = 35191878;   // the file could not be opened or read
inline constexpr int VX_ALBUM_DATA_DEFECT = 76128010;   // too short, or its data is damaged or beyond the limits
// AddSong without a song.
inline constexpr int VX_ALBUM_NO_SONG = 61844203;

// Site codes of the consistency checks; RemoveSong returns its own when refused.
inline constexpr std::int64_t VX_SITE_ALBUM_ADD_IN_ALBUM = 37679996;
inline constexpr std::int64_t VX_SITE_ALBUM_REMOVE_INDEX = 26640707;
inline constexpr std::int64_t VX_SITE_ALBUM_SONG_INDEX = 88543216;
inline constexpr std::int64_t VX_SITE_ALBUM_COPY_INDEX = 53774320;

// Album file layout.
inline constexpr std::string_view VX_ALBUM_MAGIC = "TUVORA";
inline constexpr std::size_t VX_ALBUM_FILLER_BYTES = 73;
inline constexpr std::size_t VX_ALBUM_HEADER_BYTES = 80;  // magic, version, filler
inline constexpr std::size_t VX_ALBUM_MASKED_BYTES = 20;
// Largest album file and largest JSON text it may hold (within it, at most VX_SAVED_TEXT_RATIO times
// the compressed data: VxSavedTextLimits); deepest nesting of its text.
inline constexpr std::size_t VX_ALBUM_SIZE_LIMIT = std::size_t{512} << 20;
inline constexpr std::size_t VX_ALBUM_DEPTH_LIMIT = 128;

using VxTuneList = std::vector<std::shared_ptr<VxTune>>;

// Writes the complete bytes of an album file to a path (replacing the file); raises on failure.
using VxAlbumFileWriter = std::function<void(const std::string& aPath, std::string_view aBytes)>;
// Replaces the writer of album files (tests inject failures here); an empty function restores the
// default, WriteFileReplacing.
void SetAlbumFileWriter(VxAlbumFileWriter aWriter);

class VxRecordSet : public VxPersistable {
 public:
  VxRecordSet() = default;

  const std::string& GetArtist() const { return mArtist; }
  void SetArtist(const std::string& aArtist) { mArtist = aArtist; }
  const std::string& GetTitle() const { return mTitle; }
  void SetTitle(const std::string& aTitle) { mTitle = aTitle; }
  // The note text (not saved).
  const std::string& GetComments() const { return mComments; }
  void SetComments(const std::string& aComments) { mComments = aComments; }
  const std::string& GetPath() const { return mPath; }
  void SetPath(const std::string& aPath) { mPath = aPath; }
  // The song list itself (read-only: songs come and go through AddSong and
  // RemoveSong, which keep the copies in step).
  const VxTuneList& GetSongs() const { return mSongs; }
  bool HasUnsavedChanges() const { return mUnsavedChanges; }
  void SetUnsavedChanges(bool aUnsaved) { mUnsavedChanges = aUnsaved; }

  // The song and its copy at an index; an index outside the list is reported (ReportIfFalse) and gives null.
  std::shared_ptr<VxTune> GetSong(std::int64_t aIndex) const;
  std::shared_ptr<VxTune> GetSongCopy(std::int64_t aIndex) const;
  // The index of the first song whose id is aSongId (0 included), or -1.
  std::int64_t FindSongIndex(std::int64_t aSongId) const;
  // True when a song with this id, above 0, is in the album.
  bool HasSong(std::int64_t aSongId) const;
  // Adds the song with its copy: VX_STATUS_ALLOK, or VX_SONG_ALREADY_IN_ALBUM when a song with the same
  // id above 0 and the same unsaved-changes state is held ("Song already in project!"; nothing
  // changes). Both get their in-album flag set and the album becomes unsaved. Without a copy, a deep
  // copy of the song is stored in its place; without a song, VX_ALBUM_NO_SONG and nothing changes.
  int AddSong(const std::shared_ptr<VxTune>& aSong, const std::shared_ptr<VxTune>& aCopy);
  // Removes the song and its copy at an index: VX_STATUS_ALLOK, or VX_SITE_ALBUM_REMOVE_INDEX
  // (reported) for an index outside the list.
  int RemoveSong(std::int64_t aIndex);

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads "AX1", "TX1" (texts), the copies "SX0" and the songs "SX1" (back-references shared). When the
  // file does not hold one copy per song, every copy is made as a deep copy of its song (logged; a song
  // that stands several times gets one copy). A defect raises VxLoadError and leaves the album as it
  // was; loaded songs are appended.
  int ReadSavedEntries(VxSavedReader& aIn) override;

  // Writes the album file: 0 (path set, album saved), or VX_ALBUM_WRITE_FAILED with the old file, the
  // path and the flag unchanged.
  [[nodiscard]] int SaveAlbumFile(const std::string& aPath);
  // Reads an album file into this album (meant to be new): the load result (0), VX_ALBUM_READ_FAILED
  // or VX_ALBUM_DATA_DEFECT (too short, truncated, damaged, a wrong checksum, beyond the limits, not
  // JSON, a map that does not load); on any failure the album is unchanged.
  [[nodiscard]] int LoadAlbumFile(const std::string& aPath);

 private:
  std::string mArtist = "(Unnamed)";
  std::string mTitle = "(Unnamed)";
  std::string mComments;
  VxTuneList mSongCopies;
  VxTuneList mSongs;
  bool mUnsavedChanges = false;
  std::string mPath;
};
