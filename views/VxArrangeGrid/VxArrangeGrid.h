// The arrangement grid of the song structure page: the current song's form as a timeline of parts and
// placed passages over sixteen track rows, with the selection and the playhead.
//
// The widget only paints and reports presses; the state and every operation live in its model
// (Model(), VxArrangeGridModel.h), which needs no widget:
//   show a song              Model().SetSong(song); Model().Redraw() after an edit
//   a press                  Model().HitTest(x, y) -> VxGridHit (selects what it hit)
//   selection                Model().SelectSlot / SelectPlacement / SelectTrack / ClearSelection and
//                            SelectedSlot / SelectedPlacement / SelectedTrack; LastHit()
//   playhead                 Model().MovePlayhead(tick) repaints only the playhead's strip
// The grid belongs in a QScrollArea (widgetResizable): it asks for a minimum width of the song's length
// x 50 pixels and takes the viewport's height, so that its rows fill it and the song scrolls
// horizontally. Its model coordinates have their origin at the widget's lower-left corner with y
// upwards; Pressed reports every mouse press in them and the structure page decides what it does.
#pragma once

#include <QWidget>

#include "VxArrangeGridModel.h"
#include "VxCanvasPainter.h"

class VxArrangeGrid : public QWidget {
  Q_OBJECT

 public:
  explicit VxArrangeGrid(QWidget* aParent = nullptr);

  VxArrangeGridModel& Model() { return mModel; }
  const VxArrangeGridModel& Model() const { return mModel; }

  QSize sizeHint() const override;

 signals:
  // A mouse button was pressed at (aX, aY) in model coordinates.
  void Pressed(qint64 aX, qint64 aY, Qt::MouseButton aButton);

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void changeEvent(QEvent* aEvent) override;

 private:
  VxArrangeGridModel mModel;
  VxTextImages mTexts;
};
