// The piano roll without its widget: what it shows (a library phrase or a passage), the vertical
// scroll, the time and pitch scales, the selected note with the pending touch point, the playhead, the
// live MIDI recording with its count-in, and the two drawing layers (VxCanvasItems.h) that the widget
// VxPianoRoll paints.
//
// Content coordinates (pixels, y upwards): the content is 132 pitch rows of VX_PIANO_ROLL_ROW_HEIGHT (7)
// pixels, 924 pixels: two rows below pitch 0, the 128 pitches, two rows above pitch 127. Pitch p lies
// on row y = 7 * p + 14 - ScrollOffset(). The shown item's whole length fills the width less 60
// pixels: tick 0 at x = 50 (right of the keyboard column), the item's end at x = width - 10.
//
// Threads: everything runs on the GUI thread except RecordMidiMessage, which the MIDI-input thread
// calls. That call, GrowHeldNotes, ShowItem and the redraw's reading of the note list share one lock
// and each keeps it only for a few table entries or one copy of the note values; other GUI code that
// reads the shown phrase's notes while a recording runs takes the same lock through LockNotes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "VxCanvasItems.h"
#include "VxConstants.h"
#include "VxPassage.h"
#include "VxPhrase.h"
#include "VxPitchEvent.h"

// What the piano roll shows: nothing, a library phrase or a passage.
using VxRollItem = std::variant<std::monostate, std::shared_ptr<VxPhrase>, std::shared_ptr<VxPassage>>;

// Height of the content: 132 rows of VX_PIANO_ROLL_ROW_HEIGHT pixels.
inline constexpr std::int64_t VX_ROLL_CONTENT_HEIGHT = 924;
// x of tick 0 (the right side of the keyboard column) and the margin right of the item's end.
inline constexpr std::int64_t VX_ROLL_GRID_LEFT = 50;
inline constexpr std::int64_t VX_ROLL_GRID_RIGHT_MARGIN = 10;
// The count-in value that a recording starts from (30 ticks of the 0.05 s clock).
inline constexpr std::int64_t VX_ROLL_COUNT_IN_START = 30;
// Site codes of the checks that the shown item is at least one measure long (drawing, time scale).
inline constexpr std::int64_t VX_SITE_ROLL_DRAW_LENGTH = 54186755;
inline constexpr std::int64_t VX_SITE_ROLL_SCALE_LENGTH = 90995513;

// MIDI message kinds (status byte without the channel).
inline constexpr std::int64_t VX_MIDI_NOTE_OFF = 128;
inline constexpr std::int64_t VX_MIDI_NOTE_ON = 144;
inline constexpr std::int64_t VX_MIDI_CONTROL_CHANGE = 176;
inline constexpr std::int64_t VX_MIDI_PITCH_BEND = 224;

// The selected note. The model hands out its own record (SelectedNote): the phrase editor changes
// pitch, velocity and barRow in place after it edited the note, so that the selection follows the
// edit. Later redraws mark the bar at `index` and the key of `pitch`, and put the label from the
// stored bar position.
struct VxSelectedNote {
  std::int64_t index = 0;  // position in the shown item's note list, from 0
  std::int64_t pitch = 0;
  std::int64_t tick = 0;  // start tick
  std::int64_t velocity = 0;
  std::int64_t length = 0;    // in ticks
  std::int64_t track = 0;     // track number of the shown item
  std::int64_t barLeft = 0;   // x of the bar's left end when it was selected
  std::int64_t barRight = 0;  // x of the bar's right end
  std::int64_t barRow = 0;    // y of the bar's row; moved with every later scroll
  bool operator==(const VxSelectedNote&) const = default;
};

// One live MIDI message. RecordMidiMessage sets `channel` to the recording channel for the note
// messages it records.
struct VxLiveMidiMessage {
  std::int64_t type = 0;   // VX_MIDI_NOTE_ON, VX_MIDI_NOTE_OFF, VX_MIDI_CONTROL_CHANGE, VX_MIDI_PITCH_BEND, ...
  std::int64_t key = 0;    // note messages: the key 0..127; others: the first data value
  std::int64_t value = 0;  // note messages: the velocity; others: the second data value
  std::int64_t channel = 0;
};

class VxPianoRollModel {
 public:
  VxPianoRollModel();

  // ---- What is shown ----

  // Shows the item (or nothing): hides the playhead, clears the selection and the touch point, redraws.
  void ShowItem(VxRollItem aItem);
  VxRollItem ShownItem() const { return mShown; }
  // The shown item's length in measures (0 when nothing is shown).
  std::int64_t ShownMeasures() const;
  // Rebuilds both layers from the shown item (after its notes were edited or it changed elsewhere).
  // A pending touch point is resolved here: while no note is selected, the first note in list order
  // whose bar box holds the point becomes the selection.
  void Redraw();
  // Rebuilds only the playhead layer.
  void RedrawPlayhead();

  // ---- Size and scrolling ----

  // The view's new size: centres the content vertically, (924 - height) / 2 truncated towards zero
  // (negative in a view taller than the content), and redraws. An earlier scroll is dropped.
  void SetViewSize(std::int64_t aWidth, std::int64_t aHeight);
  std::int64_t ViewWidth() const { return mWidth; }
  std::int64_t ViewHeight() const { return mHeight; }
  // Scrolls the content by aDelta pixels (positive: towards the lower pitches), held within
  // 0 .. 924 - height; the selected note's row moves with it. Nothing happens in a view at least as
  // tall as the content. Redraws.
  void ScrollBy(std::int64_t aDelta);
  // The scroll offset: a content point at height h is drawn at h - ScrollOffset(). -1 before the
  // first SetViewSize.
  std::int64_t ScrollOffset() const { return mScrollOffset; }

  // ---- Scales ----

  // Offset of pitch row p from the lowest row: 7 * p.
  static std::int64_t PitchOffset(std::int64_t aPitch);
  // Offset from x = 50 of tick t in an item of aMeasures measures: trunc((width - 60) / (4000 *
  // aMeasures) * t), in fractions. aMeasures must be above 0 (reported with VX_SITE_ROLL_SCALE_LENGTH;
  // the offset is then 0).
  std::int64_t TickOffset(std::int64_t aTick, std::int64_t aMeasures) const;
  // Row position of a pitch and column of a tick, as drawn.
  std::int64_t PitchRow(std::int64_t aPitch) const;
  std::int64_t TickColumn(std::int64_t aTick, std::int64_t aMeasures) const;

  // ---- Selection ----

  // A touch at (aX, aY) in content coordinates: clears the selection, keeps the point, redraws (which
  // resolves the point) and returns the selected note, or null when no note lies there. Logged as
  // "Selected at <x>, <y>".
  VxSelectedNote* SelectNoteAt(std::int64_t aX, std::int64_t aY);
  // The selected note (empty when none); see VxSelectedNote.
  std::optional<VxSelectedNote>& SelectedNote() { return mSelected; }
  const std::optional<VxSelectedNote>& SelectedNote() const { return mSelected; }
  // Drops the selection together with the touch point when a note is selected; otherwise nothing.
  // Does not redraw (the caller redraws after its edit).
  void ClearNoteSelection();
  // The pending touch point [x, y]; negative when there is none.
  std::array<std::int64_t, 2> TouchPoint() const { return mTouchPoint; }

  // ---- Playhead ----

  // Moves the playhead to the tick and repaints only its strip; nothing when the tick is unchanged.
  void MovePlayhead(std::int64_t aTick);
  // Moves the playhead to the tick and redraws everything (while recording, the notes grow as well).
  void MovePlayheadAndRedraw(std::int64_t aTick);
  // Hides the playhead.
  void HidePlayhead();
  // The playhead tick; -1 when hidden.
  std::int64_t PlayheadTick() const { return mPlayheadTick; }

  // ---- Live recording ----

  // Enters the recording display: empty held-note tables, the track's MIDI channel, the corner of the
  // visible region (anchor of the count-in digit and the recording mark), count-in 30; redraws.
  void StartRecording(std::int64_t aChannel, std::int64_t aAnchorX, std::int64_t aAnchorY);
  // The count-in value: above 0 counting in (the digit shown is value / 10 rounded up), 0 recording
  // (the recording mark), below 0 not recording. Redraws.
  void SetCountIn(std::int64_t aValue);
  std::int64_t CountIn() const { return mCountIn; }
  std::int64_t RecordingChannel() const { return mRecordingChannel; }
  // Brings every held note's length up to the tick (the clock's tick while recording). No redraw.
  void GrowHeldNotes(std::int64_t aTick);
  // Records one live message at the tick into the shown phrase; any thread. A note-on with a velocity
  // adds a one-tick note and holds it; a note-off, or a note-on with velocity 0, fixes the held note's
  // length; both set the message's channel to the recording channel. A held note at the same key is
  // replaced in the table and keeps the length it reached. Other messages, keys outside 0..127, a
  // shown passage or nothing shown, and messages before StartRecording change nothing. No redraw.
  void RecordMidiMessage(std::int64_t aTick, VxLiveMidiMessage& aMessage);
  // The start tick of the note held at the key, -1 when none.
  std::int64_t HeldNoteStart(std::int64_t aKey) const;
  // The lock that guards the shown phrase's notes during a recording.
  std::unique_lock<std::mutex> LockNotes() const { return std::unique_lock<std::mutex>(mNotesLock); }

  // ---- Drawing ----

  // The main layer and the playhead layer (drawn above it) of the last redraw.
  const VxCanvasLayer& MainLayer() const { return mMainLayer; }
  const VxCanvasLayer& PlayheadLayer() const { return mPlayheadLayer; }
  // Measures the texts (the widget gives its font's measure; a model without widget estimates).
  void SetTextMeasure(VxTextMeasure aMeasure);
  // Told after each redraw what to repaint.
  void SetRepaintListener(VxRepaintListener aListener) { mRepaintListener = std::move(aListener); }

 private:
  struct NoteCopy {
    std::int64_t type;
    std::int64_t pitch;
    std::int64_t tick;
    std::int64_t length;
    std::int64_t velocity;
  };

  std::int64_t BaseRow() const { return 2 * VX_PIANO_ROLL_ROW_HEIGHT - mScrollOffset; }
  void BuildPlayheadLayer();
  void DrawCountIn();
  void DrawTimeLines(std::int64_t aMeasures);
  void DrawNotes(std::int64_t aMeasures, std::int64_t aTrack);
  void DrawSelectedLabel();
  void DrawKeyboard();
  void Repaint(const VxRepaintRequest& aRequest);

  VxRollItem mShown;
  std::int64_t mPlayheadTick = -1;
  std::int64_t mScrollOffset = -1;
  std::optional<VxSelectedNote> mSelected;
  std::array<std::int64_t, 2> mTouchPoint{-1, -1};
  std::int64_t mCountIn = -1;
  std::array<std::int64_t, 2> mCountInAnchor{0, 0};
  std::int64_t mRecordingChannel = -1;
  bool mRecordingTablesReady = false;
  std::array<std::int64_t, 128> mHeldStart{};
  std::array<std::shared_ptr<VxPitchEvent>, 128> mHeldNote{};
  std::int64_t mWidth = 0;
  std::int64_t mHeight = 0;

  mutable std::mutex mNotesLock;
  std::vector<NoteCopy> mNoteCopies;
  VxCanvasLayer mMainLayer;
  VxCanvasLayer mPlayheadLayer;
  VxTextMeasure mMeasure;
  VxRepaintListener mRepaintListener;
};
