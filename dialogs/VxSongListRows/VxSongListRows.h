// The project page's widgets: the list of the songs of the open project, and the contents of the
// "Song Properties", "Project Settings" and "New Project Settings" popups.
//
// VxProjectSongList: one row per song of the project, in the project's order, with the keys
//   "cover"      the song's cover (QImage or QPixmap, 60 x 60)
//   "song_type"  path of the picture of the song's kind ("resources/" + file name); the project page
//                gives none, so the column stays empty: the row shows whatever the page gives
//   "artist", "title", "genre"   texts, shown as typed
//   "length"     play length (VxSongLengthText)      "bpm"  the tempo as decimal text
//   "status"     path of the song's status picture ("resources/status_ok.png", ...)
// A pick reports the row's position, which is also the song's position in the project, to the song
// pick handler; the list keeps no picked position (the main screen holds the selected song).
//
// VxSongPropertiesPane: artist, title and tempo of one song. OK checks the tempo first
// (VxCheckSongTempoText): a bad tempo goes to the invalid-tempo handler (the page shows it in an
// information box) and nothing else happens, the popup stays open with what the user typed; a good one
// calls ok with the artist, the title and the tempo text. With readonly set the three fields cannot be
// edited. Cancel calls cancel.
//
// VxProjectPropertiesPane: author (the project's artist) and title; OK calls ok with both, Cancel calls
// cancel. Neither pane closes its popup: the callbacks do.
//
// Object names: "artistField", "titleField", "tempoField", "authorField", "okButton", "cancelButton".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "VxRowList.h"

class QLineEdit;
class QPushButton;

// Tempos a song may be given, in beats per minute (a MIDI file cannot hold one below about 3.6).
inline constexpr std::int64_t VX_SONG_TEMPO_MIN = 4;
inline constexpr std::int64_t VX_SONG_TEMPO_MAX = 999;

// "mm:ss" of a play length: minutes at least two digits, seconds two digits (03:07, 125:00).
std::string VxSongLengthText(std::int64_t aMinutes, std::int64_t aSeconds);

// The check of a typed tempo: the tempo (a number, rounded to a whole one, within VX_SONG_TEMPO_MIN
// and VX_SONG_TEMPO_MAX; blanks around it are allowed), or the message that says what is wrong.
struct VxTempoCheck {
  std::optional<std::int64_t> mTempo;
  std::string mMessage;  // empty when the tempo is good
};
VxTempoCheck VxCheckSongTempoText(const std::string& aText);

class VxProjectSongList : public VxSelectableList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  using SongPickHandler = std::function<void(int aPosition)>;

  Q_INVOKABLE explicit VxProjectSongList(QWidget* aParent = nullptr);

  void SetSongPickHandler(SongPickHandler aHandler);
};

class VxSongPropertiesPane : public QWidget {
 public:
  using OkHandler =
      std::function<void(const std::string& aArtist, const std::string& aTitle, const std::string& aTempo)>;
  using InvalidTempoHandler = std::function<void(const std::string& aMessage)>;

  VxSongPropertiesPane(const std::string& aArtist, const std::string& aTitle, const std::string& aTempo, bool aReadOnly,
                       OkHandler aOk, std::function<void()> aCancel, InvalidTempoHandler aInvalidTempo,
                       QWidget* aParent = nullptr);

 private:
  void Confirm();

  QLineEdit* mArtist = nullptr;
  QLineEdit* mTitle = nullptr;
  QLineEdit* mTempo = nullptr;
  OkHandler mOk;
  std::function<void()> mCancel;
  InvalidTempoHandler mInvalidTempo;
};

class VxProjectPropertiesPane : public QWidget {
 public:
  using OkHandler = std::function<void(const std::string& aAuthor, const std::string& aTitle)>;

  VxProjectPropertiesPane(const std::string& aAuthor, const std::string& aTitle, OkHandler aOk,
                          std::function<void()> aCancel, QWidget* aParent = nullptr);

 private:
  QLineEdit* mAuthor = nullptr;
  QLineEdit* mTitle = nullptr;
  OkHandler mOk;
  std::function<void()> mCancel;
};
