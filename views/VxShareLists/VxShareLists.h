// The lists of the library page: the installed library packs (one list for the instrument packs,
// named "FragmentLibraryList", one for the phrase packs, "InstrumentLibraryList"), the user's SoundFont
// files ("GeneratedMIDIFileFolder") and the presets of the selected SoundFont file
// ("GeneratedMIDIFilePresets"). The main screen fills them and sets their pick handlers; a pick reports
// the row's position and the list's name.
//
//   list               class                  row keys                          remembers its pick
//   library packs      VxLibraryPackList      name, items, version, date        no
//   SoundFont files    VxSoundfontFileList    filename, name, instruments       after the handler
//   SoundFont presets  VxSoundfontPresetList  preset, name                      after the handler
//
// Every value is a text, shown as typed. The module loads no other module of the program.
#pragma once

#include <cstdint>
#include <string>

#include <QString>

#include "VxRowList.h"

// The names the lists report their picks with.
inline constexpr const char* VX_LIST_INSTRUMENT_PACKS = "FragmentLibraryList";
inline constexpr const char* VX_LIST_PHRASE_PACKS = "InstrumentLibraryList";
inline constexpr const char* VX_LIST_SOUNDFONT_FILES = "GeneratedMIDIFileFolder";
inline constexpr const char* VX_LIST_SOUNDFONT_PRESETS = "GeneratedMIDIFilePresets";

// The "date" of a pack row from the pack's three date numbers (day, month, year since 2000):
// "YYYY-MM-DD" with the year 2000 + aYear at least four wide, month and day two digits.
std::string VxPackDateText(std::int64_t aDay, std::int64_t aMonth, std::int64_t aYear);
// The "preset" of a preset row: bank and preset number, each at least three digits, joined by ":".
std::string VxPresetNumberText(std::int64_t aBank, std::int64_t aPreset);

class VxLibraryPackList : public VxSelectableList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxLibraryPackList(QWidget* aParent = nullptr);
};

class VxSoundfontFileList : public VxSelectableList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxSoundfontFileList(QWidget* aParent = nullptr);
};

class VxSoundfontPresetList : public VxSelectableList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxSoundfontPresetList(QWidget* aParent = nullptr);
};
