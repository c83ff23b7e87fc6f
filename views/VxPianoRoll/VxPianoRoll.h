// The piano roll of the phrase page: the notes of one library phrase or passage as bars over 128 pitch
// rows, with a keyboard column at the left, measure and beat lines, the selected note with its label,
// a playhead, and during a live MIDI recording the count-in digit or the recording mark.
//
// The widget only paints and reports presses; the state and every operation live in its model
// (Model(), VxPianoRollModel.h), which needs no widget:
//   show an item             Model().ShowItem(phrase or passage or {})
//   redraw after an edit     Model().Redraw()
//   a touch selects a note   Model().SelectNoteAt(x, y) -> the selected note or null
//   the selected note        Model().SelectedNote(), Model().ClearNoteSelection()
//   scroll                   Model().ScrollBy(pixels); the mouse wheel scrolls by three rows a notch
//   playhead                 Model().MovePlayhead(tick) repaints only its strip; MovePlayheadAndRedraw(tick)
//                            while recording; HidePlayhead()
//   recording                StartRecording, SetCountIn, CountIn, GrowHeldNotes (GUI thread) and
//                            RecordMidiMessage (MIDI-input thread)
// The view fills its container; its model coordinates have their origin at the widget's lower-left
// corner with y upwards. Pressed reports every mouse press in those coordinates; the phrase page
// decides what it does (a left press selects a note through SelectNoteAt).
#pragma once

#include <QWidget>

#include "VxCanvasPainter.h"
#include "VxPianoRollModel.h"

class VxPianoRoll : public QWidget {
  Q_OBJECT

 public:
  explicit VxPianoRoll(QWidget* aParent = nullptr);

  VxPianoRollModel& Model() { return mModel; }
  const VxPianoRollModel& Model() const { return mModel; }

 signals:
  // A mouse button was pressed at (aX, aY) in model coordinates.
  void Pressed(qint64 aX, qint64 aY, Qt::MouseButton aButton);

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void wheelEvent(QWheelEvent* aEvent) override;
  void changeEvent(QEvent* aEvent) override;

 private:
  VxPianoRollModel mModel;
  VxTextImages mTexts;
  // Wheel movement not yet turned into whole scroll steps (eighths of a degree).
  int mWheelRest = 0;
};
