// The actions of the layout's controls. A button or menu item of app/layout names the action it runs in
// its dynamic property "action" (VX_LAYOUT_ACTION_PROPERTY); the main screen registers every one of them
// with the page handler of the same name. A test checks both ways that the layout and the registered
// actions agree, so a control never stays disabled for want of a handler.
#pragma once

#include <array>
#include <string_view>

inline constexpr const char* VX_LAYOUT_ACTION_PROPERTY = "action";

// catalogue.ui
inline constexpr std::string_view VX_ACTION_SHOW_PREVIOUS_ALBUM = "showPreviousAlbum";
inline constexpr std::string_view VX_ACTION_SHOW_NEXT_ALBUM = "showNextAlbum";
inline constexpr std::string_view VX_ACTION_ADD_CURRENT_SONG_TO_PROJECT = "addCurrentSongToProject";
inline constexpr std::string_view VX_ACTION_DRAW_RANDOM_ALBUM_PACK = "drawRandomAlbumPack";
inline constexpr std::string_view VX_ACTION_DRAW_ARTIST_ALBUM_PACK = "drawArtistAlbumPack";
inline constexpr std::string_view VX_ACTION_DRAW_GENRE_ALBUM_PACK = "drawGenreAlbumPack";

// community.ui
inline constexpr std::string_view VX_ACTION_REFRESH_ACTIVITY_LIST = "refreshActivityList";
inline constexpr std::string_view VX_ACTION_CLEAR_NOTIFICATIONS = "clearNotifications";
inline constexpr std::string_view VX_ACTION_OPEN_DISCOVERIES_GENRE_FILTER = "openDiscoveriesGenreFilter";
inline constexpr std::string_view VX_ACTION_SHOW_SUGGESTED_DISCOVERIES = "showSuggestedDiscoveries";
inline constexpr std::string_view VX_ACTION_SHOW_LATEST_DISCOVERIES = "showLatestDiscoveries";
inline constexpr std::string_view VX_ACTION_SHOW_MOST_LIKED_DISCOVERIES = "showMostLikedDiscoveries";
inline constexpr std::string_view VX_ACTION_SHOW_OWN_DISCOVERIES = "showOwnDiscoveries";
inline constexpr std::string_view VX_ACTION_PLAY_DISCOVERY = "playDiscovery";
inline constexpr std::string_view VX_ACTION_SHOW_DISCOVERY_ARTIST = "showDiscoveryArtist";
inline constexpr std::string_view VX_ACTION_LIKE_DISCOVERY = "likeDiscovery";
inline constexpr std::string_view VX_ACTION_ADD_DISCOVERY_COMMENT = "addDiscoveryComment";
inline constexpr std::string_view VX_ACTION_OPEN_REMIXES_GENRE_FILTER = "openRemixesGenreFilter";
inline constexpr std::string_view VX_ACTION_SHOW_SUGGESTED_REMIXES = "showSuggestedRemixes";
inline constexpr std::string_view VX_ACTION_SHOW_LATEST_REMIXES = "showLatestRemixes";
inline constexpr std::string_view VX_ACTION_SHOW_MOST_LIKED_REMIXES = "showMostLikedRemixes";
inline constexpr std::string_view VX_ACTION_SHOW_OWN_REMIXES = "showOwnRemixes";
inline constexpr std::string_view VX_ACTION_PLAY_REMIX = "playRemix";
inline constexpr std::string_view VX_ACTION_SHOW_REMIX_ARTIST = "showRemixArtist";
inline constexpr std::string_view VX_ACTION_OPEN_REMIX_ORIGIN = "openRemixOrigin";
inline constexpr std::string_view VX_ACTION_LIKE_REMIX = "likeRemix";
inline constexpr std::string_view VX_ACTION_ADD_REMIX_COMMENT = "addRemixComment";
inline constexpr std::string_view VX_ACTION_OPEN_CHARTS_GENRE_FILTER = "openChartsGenreFilter";
inline constexpr std::string_view VX_ACTION_SHOW_GLOBAL_CHART = "showGlobalChart";
inline constexpr std::string_view VX_ACTION_SHOW_DISCOVERY_CHART = "showDiscoveryChart";
inline constexpr std::string_view VX_ACTION_SHOW_REMIX_CHART = "showRemixChart";
inline constexpr std::string_view VX_ACTION_SHOW_OWN_CHART = "showOwnChart";
inline constexpr std::string_view VX_ACTION_OPEN_CHART_SONG_ORIGIN = "openChartSongOrigin";
inline constexpr std::string_view VX_ACTION_PLAY_CHART_SONG = "playChartSong";
inline constexpr std::string_view VX_ACTION_SHOW_CHART_ARTIST = "showChartArtist";
inline constexpr std::string_view VX_ACTION_LIKE_CHART_SONG = "likeChartSong";
inline constexpr std::string_view VX_ACTION_ADD_CHART_COMMENT = "addChartComment";
inline constexpr std::string_view VX_ACTION_SHOW_SUGGESTED_ARTISTS = "showSuggestedArtists";
inline constexpr std::string_view VX_ACTION_SHOW_NEWEST_ARTISTS = "showNewestArtists";
inline constexpr std::string_view VX_ACTION_SHOW_TOP_ARTISTS = "showTopArtists";
inline constexpr std::string_view VX_ACTION_SHOW_POPULAR_ARTISTS = "showPopularArtists";
inline constexpr std::string_view VX_ACTION_SHOW_OWN_ARTIST_PAGE = "showOwnArtistPage";
inline constexpr std::string_view VX_ACTION_TOGGLE_FOLLOW_ARTIST = "toggleFollowArtist";

// export.ui
inline constexpr std::string_view VX_ACTION_OPEN_MIDI_EXPORT_DIALOG = "openMidiExportDialog";
inline constexpr std::string_view VX_ACTION_OPEN_AUDIO_EXPORT_DIALOG = "openAudioExportDialog";
inline constexpr std::string_view VX_ACTION_SHARE_CURRENT_SONG = "shareCurrentSong";

// header.ui
inline constexpr std::string_view VX_ACTION_OPEN_PROFILE_EDITOR = "openProfileEditor";
inline constexpr std::string_view VX_ACTION_OPEN_SETTINGS = "openSettings";
inline constexpr std::string_view VX_ACTION_OPEN_ABOUT = "openAbout";
inline constexpr std::string_view VX_ACTION_TOGGLE_HELP_PANEL = "toggleHelpPanel";

// home.ui
inline constexpr std::array<std::string_view, 5> VX_ACTION_OPEN_RECENT_PROJECT{
    "openRecentProject1", "openRecentProject2", "openRecentProject3", "openRecentProject4", "openRecentProject5"};
inline constexpr std::array<std::string_view, 5> VX_ACTION_REMOVE_RECENT_PROJECT{
    "removeRecentProject1", "removeRecentProject2", "removeRecentProject3", "removeRecentProject4",
    "removeRecentProject5"};

// news.ui
inline constexpr std::string_view VX_ACTION_SHOW_OLDER_NEWS = "showOlderNews";
inline constexpr std::string_view VX_ACTION_SHOW_NEWER_NEWS = "showNewerNews";
inline constexpr std::array<std::string_view, 3> VX_ACTION_OPEN_NEWS_LINK{"openNewsLink1", "openNewsLink2",
                                                                          "openNewsLink3"};

// phrase.ui
inline constexpr std::string_view VX_ACTION_OPEN_TRACK_MENU = "openTrackMenu";
inline constexpr std::string_view VX_ACTION_OPEN_PHRASE_MENU = "openPhraseMenu";
inline constexpr std::string_view VX_ACTION_OPEN_VERSION_MENU = "openVersionMenu";
inline constexpr std::string_view VX_ACTION_PREVIEW_SHOWN_PHRASE = "previewShownPhrase";
inline constexpr std::string_view VX_ACTION_START_RECORDING = "startRecording";
inline constexpr std::string_view VX_ACTION_OPEN_MIDI_IMPORT_DIALOG = "openMidiImportDialog";
inline constexpr std::string_view VX_ACTION_OPEN_OPERATION_MENU = "openOperationMenu";
inline constexpr std::string_view VX_ACTION_EDIT_VARIATION_PARAMETERS = "editVariationParameters";
inline constexpr std::string_view VX_ACTION_RESET_TO_ORIGINAL = "resetToOriginal";
inline constexpr std::string_view VX_ACTION_OCTAVE_DOWN = "octaveDown";
inline constexpr std::string_view VX_ACTION_OCTAVE_UP = "octaveUp";
inline constexpr std::string_view VX_ACTION_REPLACE_NOTES_FROM_FIRST_SOURCE = "replaceNotesFromFirstSource";
inline constexpr std::string_view VX_ACTION_REPLACE_NOTES_FROM_SECOND_SOURCE = "replaceNotesFromSecondSource";
inline constexpr std::string_view VX_ACTION_REPLACE_NOTES_FROM_BOTH_SOURCES = "replaceNotesFromBothSources";

// projects.ui
inline constexpr std::string_view VX_ACTION_OPEN_NEW_PROJECT_SETTINGS = "openNewProjectSettings";
inline constexpr std::string_view VX_ACTION_OPEN_LOAD_PROJECT_DIALOG = "openLoadProjectDialog";
inline constexpr std::string_view VX_ACTION_SAVE_PROJECT = "saveProject";
inline constexpr std::string_view VX_ACTION_SAVE_PROJECT_AS = "saveProjectAs";
inline constexpr std::string_view VX_ACTION_OPEN_PROJECT_SETTINGS = "openProjectSettings";
inline constexpr std::string_view VX_ACTION_SHOW_STRUCTURE_PAGE = "showStructurePage";
inline constexpr std::string_view VX_ACTION_OPEN_SONG_PROPERTIES = "openSongProperties";
inline constexpr std::string_view VX_ACTION_ASK_DELETE_SELECTED_SONG = "askDeleteSelectedSong";

// soundfonts.ui
inline constexpr std::string_view VX_ACTION_OPEN_ADD_SOUNDFONT_DIALOG = "openAddSoundfontDialog";
inline constexpr std::string_view VX_ACTION_REMOVE_SELECTED_SOUNDFONT = "removeSelectedSoundfont";

// structure.ui
inline constexpr std::string_view VX_ACTION_MOVE_SELECTION_LEFT = "moveSelectionLeft";
inline constexpr std::string_view VX_ACTION_MOVE_SELECTION_RIGHT = "moveSelectionRight";
inline constexpr std::string_view VX_ACTION_INSERT_SONG_PART = "insertSongPart";
inline constexpr std::string_view VX_ACTION_DUPLICATE_SELECTION = "duplicateSelection";
inline constexpr std::string_view VX_ACTION_EDIT_SELECTION = "editSelection";
inline constexpr std::string_view VX_ACTION_REMOVE_SELECTION = "removeSelection";
inline constexpr std::string_view VX_ACTION_DUPLICATE_SELECTED_PLACEMENT = "duplicateSelectedPlacement";
inline constexpr std::string_view VX_ACTION_REMOVE_SELECTED_PLACEMENT = "removeSelectedPlacement";
inline constexpr std::string_view VX_ACTION_MOVE_SELECTED_SONG_PART_EARLIER = "moveSelectedSongPartEarlier";
inline constexpr std::string_view VX_ACTION_MOVE_SELECTED_SONG_PART_LATER = "moveSelectedSongPartLater";
inline constexpr std::string_view VX_ACTION_DUPLICATE_SELECTED_SONG_PART = "duplicateSelectedSongPart";
inline constexpr std::string_view VX_ACTION_REMOVE_SELECTED_SONG_PART = "removeSelectedSongPart";
inline constexpr std::string_view VX_ACTION_TOGGLE_SELECTED_TRACK_MUTE = "toggleSelectedTrackMute";
inline constexpr std::string_view VX_ACTION_SOLO_SELECTED_TRACK = "soloSelectedTrack";
inline constexpr std::string_view VX_ACTION_UNMUTE_ALL_TRACKS = "unmuteAllTracks";
inline constexpr std::string_view VX_ACTION_DELETE_SELECTED_TRACK = "deleteSelectedTrack";

// transport.ui
inline constexpr std::string_view VX_ACTION_PLAY = "play";
inline constexpr std::string_view VX_ACTION_PAUSE = "pause";
inline constexpr std::string_view VX_ACTION_STOP = "stop";
