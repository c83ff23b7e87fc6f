// The help pane beside the main screen: the rows of the help topic on display, top to bottom, each as
// wide as the pane (VxHelpViewer::BuildRows gives them):
//   gap      an empty row 10 pixels high
//   text     a label (margins 10 left and right, 5 above and below) with the row's marked-up text,
//            wrapped at the pane's width, in the row's font size and colour
//   head     the 20 x 20 icon ("icon-info.png", "icon-action.png") and then the label, as a text row
//   picture  the picture centred (margins 5): "tuvoran" a character picture whose name begins with
//            "pose", drawn anew each time, at 128 x 128; any other name the help library's picture at
//            its own size, scaled down in its proportions to 180 pixels wide when it is wider (a
//            missing one is a transparent square as wide)
// Show asks the help port for the topic of a key; only when it puts another topic on display is the
// pane cleared and drawn again. Help texts are the program's own: their markup is interpreted,
// anything else in them shows as typed.
//
// The pane needs Qt Widgets (the model in VxHelpViewer.h does not). The layout file creates it by class
// name (object name "helpPane") inside a scroll area; the main screen hands it the help port, whose
// topic listener it is.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <QWidget>

#include "VxHelpPort.h"

class QVBoxLayout;

class VxHelpPane : public QWidget {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit VxHelpPane(QWidget* aParent = nullptr);

  // The help port the pane draws from (it must outlive the pane's use; null: nothing is drawn).
  void SetHelp(VxHelpPort* aHelp) { mHelp = aHelp; }

  // Shows the topic of a key (transient: not remembered for "!restore"); redraws only when the viewer
  // put another topic on display. Returns whether it did.
  bool Show(std::string_view aKey, bool aTransient = false);
  // Draws the rows of a topic (the viewer's PutOnDisplay gave its name); an unknown name clears the pane.
  void DrawTopic(const std::string& aTopic);

  // The row widgets, top to bottom (tests).
  int RowCount() const;
  QWidget* Row(int aIndex) const;

 private:
  void Clear();
  void AddRow(const VxHelpRow& aRow);

  VxHelpPort* mHelp = nullptr;
  QVBoxLayout* mLayout = nullptr;
};
