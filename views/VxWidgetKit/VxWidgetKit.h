// The small reusable widgets of the main window and its dialogs. Each class has its own header:
//   VxDropDownList.h         a column of text entries opened below a button; a pick reports its position
//   VxPayloadTree.h          a tree whose nodes carry a value; selecting another such node reports it
//   VxInstrumentTextList.h   a one-column list of texts (the instruments of the track settings)
//   VxByteLimitedLineEdit.h  a text box whose text never grows past a number of UTF-8 bytes
//   VxPageTabs.h             tabbed pages that report every change of the current tab by name
//   VxElidedLabel.h          a one-line label that ends a text too wide for it with "…"
//   VxRowButton.h            a flat button covering a row, drawn with the label it holds
//   VxTextView.h             a read-only text that wraps and scrolls within its place, never widening it
//   VxAccessibleNames.h      fills the accessible names of controls from their tool tips and labels
// The layout file creates the widgets by class name (VxWidgetFactory.h); their owners find them by
// object name and give them their handlers. The module loads no other module of the program.
#pragma once

#include "VxAccessibleNames.h"
#include "VxByteLimitedLineEdit.h"
#include "VxDropDownList.h"
#include "VxElidedLabel.h"
#include "VxInstrumentTextList.h"
#include "VxPageTabs.h"
#include "VxPayloadTree.h"
#include "VxRowButton.h"
#include "VxTextView.h"
