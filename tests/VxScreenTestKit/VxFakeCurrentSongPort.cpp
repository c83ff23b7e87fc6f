/*
 * Works on the one song in mSong, which may be null: edits and adding change its flags in place,
 * and dropping releases it.
 */
#include "VxFakeCurrentSongPort.h"

#include "VxConstants.h"
#include "VxFakePlayerLog.h"
#include "VxFakeProjectPort.h"
#include "VxTune.h"

void VxFakeCurrentSongPort::MarkCurrentSongChanged() {
  ++mSongChangeMarks;
  if (!mSong) return;
  mSong->SetUnsavedChanges(true);
  if (mSong->IsInAlbum()) mProject.mProjectUnsaved = true;
}

void VxFakeCurrentSongPort::SetCurrentSongChangeTime(std::int64_t aSeconds) {
  if (mSong) mSong->SetLastChangeTime(aSeconds);
}

std::optional<int> VxFakeCurrentSongPort::AddCurrentSongToProject() {
  mPlayer.Record("add", 0);
  if (!mSong) return std::nullopt;
  // A preset answer returns before the song is flagged, so its album membership stays as it was.
  if (mAddResult) return mAddResult;
  mSong->SetInAlbum(true);
  return VX_STATUS_ALLOK;
}

void VxFakeCurrentSongPort::DropCurrentSong() {
  mPlayer.Record("drop", 0);
  mSong.reset();
  mLength = VxSongLength{};
}
