// The widget side that the canvases (VxArrangeGrid, VxTrackHeaders, VxPianoRoll) share over their
// models: the model measures its texts in the widget's font and asks for repaints, the widget paints
// the model's layers and follows changes of its font. A press is reported in content coordinates
// (VxContentRow) by each canvas's own signal.
#pragma once

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "VxCanvasPainter.h"

// Binds aModel to aWidget: the model measures its texts in the widget's font, and a repaint request of
// the model repaints the whole widget or, when aContentHeight is given, only the strips of the boxes it
// names (content coordinates of that height). The main layer paints a background over the whole view,
// so the widget is opaque.
template <class Model>
void VxBindCanvasModel(QWidget& aWidget, Model& aModel, const std::function<std::int64_t()>& aContentHeight = {}) {
  aWidget.setAttribute(Qt::WA_OpaquePaintEvent);
  aModel.SetTextMeasure(VxQtTextMeasure(aWidget.font()));
  aModel.SetRepaintListener([&aWidget, aContentHeight](const VxRepaintRequest& aRequest) {
    if (aRequest.whole || !aContentHeight) {
      aWidget.update();
      return;
    }
    const std::int64_t height = aContentHeight();
    QRegion strips;
    for (const VxCanvasBox& box : aRequest.boxes) strips += VxWidgetRect(box, height).adjusted(-1, -1, 1, 1);
    aWidget.update(strips);
  });
}

// Paints aLayers, in order, where aEvent asks for it.
inline void VxPaintCanvasLayers(QWidget& aWidget, std::initializer_list<const VxCanvasLayer*> aLayers,
                                std::int64_t aContentHeight, const QPaintEvent& aEvent, VxTextImages& aTexts) {
  QPainter painter(&aWidget);
  for (const VxCanvasLayer* layer : aLayers) {
    VxPaintLayer(painter, *layer, aContentHeight, aEvent.rect(), aWidget.font(), aTexts);
  }
}

// After aEvent of aWidget: on a change of its font the rendered texts go, the model measures its texts
// in the new font and redraws.
template <class Model>
void VxFollowCanvasFont(const QWidget& aWidget, const QEvent& aEvent, Model& aModel, VxTextImages& aTexts) {
  if (aEvent.type() != QEvent::FontChange) return;
  aTexts.Clear();
  aModel.SetTextMeasure(VxQtTextMeasure(aWidget.font()));
  aModel.Redraw();
}
