// The track-header column of the song structure page, left of the arrangement grid: a coloured box per
// track with its name and its instrument, the selected track white, muted tracks dimmed.
//
// The widget only paints and reports presses; the state and every operation live in its model
// (Model(), VxTrackHeadersModel.h), which needs no widget:
//   show a song              Model().SetSong(song); Model().Redraw() after a track changed
//   a press                  Model().HitTest(x, y) -> VxTrackHeaderHit (selects the track it hit)
//   selection                Model().SelectTrack / ClearSelection / SelectedTrack
// Lay it out beside the grid at the same height and y, at its container's origin. Its model
// coordinates have their origin at the widget's lower-left corner with y upwards; Pressed reports
// every mouse press in them and the structure page decides what it does.
#pragma once

#include <QWidget>

#include "VxCanvasPainter.h"
#include "VxTrackHeadersModel.h"

class VxTrackHeaders : public QWidget {
  Q_OBJECT

 public:
  explicit VxTrackHeaders(QWidget* aParent = nullptr);

  VxTrackHeadersModel& Model() { return mModel; }
  const VxTrackHeadersModel& Model() const { return mModel; }

  QSize sizeHint() const override { return QSize(200, 540); }

 signals:
  // A mouse button was pressed at (aX, aY) in model coordinates.
  void Pressed(qint64 aX, qint64 aY, Qt::MouseButton aButton);

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void changeEvent(QEvent* aEvent) override;

 private:
  VxTrackHeadersModel mModel;
  VxTextImages mTexts;
};
