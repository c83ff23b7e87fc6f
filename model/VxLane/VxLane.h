// A track: one voice of a song. It holds the MIDI channel, three controller levels (volume rendered as
// controller 7, modulation as controller 1, expression as controller 11), its instrument reference
// (shared, possibly with other tracks, or none), name, kind, group, its audible mark and its mute flag.
// -1 in the track number, kept number, channel, controller levels and reserved value means "not set".
//
// Saved keys: group "TG1", track number "NN1", kept number "ON1", instrument reference "II1"
// (only when present), MIDI channel "CC1", volume (CC 7) "VV1", modulation (CC 1) "MM1", expression
// (CC 11) "EE1", name "NA1", track kind "TY1", reserved value "TA1" (no accessor), audible mark "VI1",
// mute flag "MM2".
// Saved map: "ID" and these keys in this order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "VxInstrumentRef.h"
#include "VxPersistable.h"

// Largest MIDI channel a track may name (the channels of the system's largest synthesiser, 0..255),
// and largest controller level.
inline constexpr std::int64_t VX_TRACK_CHANNEL_MAX = 255;
inline constexpr std::int64_t VX_TRACK_CONTROLLER_MAX = 127;

class VxLane : public VxPersistable {
 public:
  VxLane();

  std::int64_t GetGroup() const { return mGroup; }
  void SetGroup(std::int64_t aGroup) { mGroup = aGroup; }
  std::int64_t GetTrackNumber() const { return mTrackNumber; }
  void SetTrackNumber(std::int64_t aTrackNumber) { mTrackNumber = aTrackNumber; }
  // The number the track was added under, which renumbering leaves alone (-1: none kept); it pairs a
  // track with itself across an edit.
  std::int64_t GetKeptNumber() const { return mKeptNumber; }
  void SetKeptNumber(std::int64_t aKeptNumber) { mKeptNumber = aKeptNumber; }
  // The instrument reference itself, or null.
  const std::shared_ptr<VxInstrumentRef>& GetInstrumentRef() const { return mInstrumentRef; }
  void SetInstrumentRef(std::shared_ptr<VxInstrumentRef> aInstrumentRef) { mInstrumentRef = std::move(aInstrumentRef); }
  std::int64_t GetChannel() const { return mChannel; }
  // The channel: -1 (not set) or 0..VX_TRACK_CHANNEL_MAX, else std::out_of_range and nothing changes.
  void SetChannel(std::int64_t aChannel);
  std::int64_t GetVolume() const { return mVolume; }
  // The three controller levels: -1 (not set) or 0..127, else std::out_of_range and nothing changes.
  void SetVolume(std::int64_t aVolume);
  std::int64_t GetModulation() const { return mModulation; }
  void SetModulation(std::int64_t aModulation);
  std::int64_t GetExpression() const { return mExpression; }
  void SetExpression(std::int64_t aExpression);
  const std::string& GetName() const { return mName; }
  void SetName(const std::string& aName) { mName = aName; }
  std::int64_t GetTrackKind() const { return mTrackKind; }
  void SetTrackKind(std::int64_t aTrackKind) { mTrackKind = aTrackKind; }
  // The audible mark: saved and loaded with the track, but nothing plays or renders by it; whether the
  // track sounds is the mute flag's alone.
  bool IsMarkedAudible() const { return mMarkedAudible; }
  void SetMarkedAudible(bool aMarkedAudible) { mMarkedAudible = aMarkedAudible; }
  bool IsMuted() const { return mMuted; }
  void SetMuted(bool aMuted) { mMuted = aMuted; }

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads every key ("II1" only when present); channel and controller levels must lie in their ranges.
  // A defect raises VxLoadError and leaves the track as it was.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  std::int64_t mGroup = 0;
  std::int64_t mTrackNumber = -1;
  std::int64_t mKeptNumber = -1;
  std::shared_ptr<VxInstrumentRef> mInstrumentRef;
  std::int64_t mChannel = -1;
  std::int64_t mVolume = -1;
  std::int64_t mModulation = -1;
  std::int64_t mExpression = -1;
  std::string mName;
  std::int64_t mTrackKind;
  std::int64_t mReservedValue = -1;
  bool mMarkedAudible = true;
  bool mMuted = false;
};
