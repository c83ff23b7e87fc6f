// Object names of the main screen's widgets, the names that page logic addresses through the widget
// host, and the texts that name panels, drop-down menus and layout actions. The layout files
// (app/layout/*.ui) give their widgets exactly these names; page logic never spells a name out but
// uses these constants. A test loads the merged layout and finds every name listed here.
#pragma once

#include <array>
#include <string_view>

#include "VxLayoutActions.h"

// ================================================================================================
// The frame of the main window
// ================================================================================================

// ---- Header bar ----
inline constexpr std::string_view VX_WIDGET_HEADER_BAR = "headerBar";
inline constexpr std::string_view VX_WIDGET_PROFILE_BUTTON = "profileButton";    // opens the profile editor
inline constexpr std::string_view VX_WIDGET_SETTINGS_BUTTON = "settingsButton";  // opens the account settings
inline constexpr std::string_view VX_WIDGET_ABOUT_BUTTON = "aboutButton";        // opens the About popup

// ---- Help side panel: shown or folded away through its width; the toggle is coloured while shown ----
inline constexpr std::string_view VX_WIDGET_HELP_PANEL = "helpPanel";
inline constexpr std::string_view VX_WIDGET_HELP_PANEL_TOGGLE = "helpPanelToggle";
inline constexpr std::string_view VX_WIDGET_HELP_PANE = "helpPane";  // the area the help pane draws into

// ---- Status line: one label that renders size and colour markup ----
inline constexpr std::string_view VX_WIDGET_STATUS_LINE = "statusLine";

// ---- Main tabbed panel: one page per tab (the tab is named by its page widget) ----
inline constexpr std::string_view VX_WIDGET_MAIN_PAGES = "mainPages";
inline constexpr std::string_view VX_WIDGET_HOME_PAGE = "homePage";
inline constexpr std::string_view VX_WIDGET_COMMUNITY_PAGE = "communityPage";
inline constexpr std::string_view VX_WIDGET_CATALOGUE_PAGE = "cataloguePage";
inline constexpr std::string_view VX_WIDGET_PROJECT_PAGE = "projectPage";
inline constexpr std::string_view VX_WIDGET_STRUCTURE_PAGE = "structurePage";
inline constexpr std::string_view VX_WIDGET_PHRASE_PAGE = "phrasePage";
inline constexpr std::string_view VX_WIDGET_LIBRARY_PAGE = "libraryPage";

// ---- Community panel (inside the community page): one tab per list ----
inline constexpr std::string_view VX_WIDGET_COMMUNITY_LISTS = "communityLists";
inline constexpr std::string_view VX_WIDGET_ACTIVITY_TAB = "activityTab";
inline constexpr std::string_view VX_WIDGET_DISCOVERIES_TAB = "discoveriesTab";
inline constexpr std::string_view VX_WIDGET_REMIXES_TAB = "remixesTab";
inline constexpr std::string_view VX_WIDGET_CHARTS_TAB = "chartsTab";
inline constexpr std::string_view VX_WIDGET_ARTISTS_TAB = "artistsTab";

// ---- Library panel (inside the library page) ----
inline constexpr std::string_view VX_WIDGET_LIBRARY_LISTS = "libraryLists";
inline constexpr std::string_view VX_WIDGET_SYSTEM_LIBRARY_TAB = "systemLibraryTab";
inline constexpr std::string_view VX_WIDGET_SOUNDFONTS_TAB = "soundfontsTab";

// The names the three tabbed panels report their tab changes with.
inline constexpr std::string_view VX_PANEL_MAIN = "main";
inline constexpr std::string_view VX_PANEL_COMMUNITY = "community";
inline constexpr std::string_view VX_PANEL_LIBRARY = "library";

// ---- Transport bar and current song ----
inline constexpr std::string_view VX_WIDGET_CURRENT_SONG_LABEL = "currentSongLabel";  // "artist - title"
inline constexpr std::string_view VX_WIDGET_PLAY_BUTTON = "playButton";
inline constexpr std::string_view VX_WIDGET_PAUSE_BUTTON = "pauseButton";
inline constexpr std::string_view VX_WIDGET_STOP_BUTTON = "stopButton";
inline constexpr std::string_view VX_WIDGET_SONG_POSITION_SLIDER = "songPositionSlider";  // 0.0 .. 1.0
inline constexpr std::string_view VX_WIDGET_SONG_POSITION_LABEL = "songPositionLabel";    // elapsed mm:ss
inline constexpr std::string_view VX_WIDGET_SONG_LENGTH_LABEL = "songLengthLabel";        // length mm:ss
// Export and sharing of the current song (in the transport bar).
inline constexpr std::string_view VX_WIDGET_EXPORT_MIDI_BUTTON = "exportMidiButton";
inline constexpr std::string_view VX_WIDGET_EXPORT_AUDIO_BUTTON = "exportAudioButton";
inline constexpr std::string_view VX_WIDGET_SHARE_SONG_BUTTON = "shareSongButton";
// The buttons of the transport bar that act on the current song: usable only while there is one.
inline constexpr std::array<std::string_view, 6> VX_CURRENT_SONG_BUTTONS{
    VX_WIDGET_PLAY_BUTTON,        VX_WIDGET_PAUSE_BUTTON,        VX_WIDGET_STOP_BUTTON,
    VX_WIDGET_EXPORT_MIDI_BUTTON, VX_WIDGET_EXPORT_AUDIO_BUTTON, VX_WIDGET_SHARE_SONG_BUTTON};

// ================================================================================================
// Splash screen (a screen of its own beside the main window)
// ================================================================================================
inline constexpr std::string_view VX_WIDGET_SPLASH_VERSION = "splashVersionLabel";

// ================================================================================================
// Home page: account panel, news panel, recent projects
// ================================================================================================
inline constexpr std::string_view VX_WIDGET_ACCOUNT_USER_NAME = "accountUserNameLabel";
inline constexpr std::string_view VX_WIDGET_ACCOUNT_DISPLAY_NAME = "accountDisplayNameLabel";
inline constexpr std::string_view VX_WIDGET_ACCOUNT_BIO = "accountBioLabel";
inline constexpr std::string_view VX_WIDGET_ACCOUNT_AVATAR = "accountAvatarImage";

// News panel: three article slots (slot 1 the newest of the page), the position text and paging.
// Slot n (1..3) at index n - 1 of each array.
inline constexpr std::string_view VX_WIDGET_NEWS_DATES[3] = {"newsSlot1DateLabel", "newsSlot2DateLabel",
                                                             "newsSlot3DateLabel"};
inline constexpr std::string_view VX_WIDGET_NEWS_TITLES[3] = {"newsSlot1TitleLabel", "newsSlot2TitleLabel",
                                                              "newsSlot3TitleLabel"};
inline constexpr std::string_view VX_WIDGET_NEWS_CONTENTS[3] = {"newsSlot1ContentLabel", "newsSlot2ContentLabel",
                                                                "newsSlot3ContentLabel"};
inline constexpr std::string_view VX_WIDGET_NEWS_LINK_BUTTONS[3] = {"newsSlot1LinkButton", "newsSlot2LinkButton",
                                                                    "newsSlot3LinkButton"};
inline constexpr std::string_view VX_WIDGET_NEWS_PICTURES[3] = {"newsSlot1Picture", "newsSlot2Picture",
                                                                "newsSlot3Picture"};
inline constexpr std::string_view VX_WIDGET_NEWS_POSITION = "newsPositionLabel";
inline constexpr std::string_view VX_WIDGET_OLDER_NEWS_BUTTON = "olderNewsButton";
inline constexpr std::string_view VX_WIDGET_NEWER_NEWS_BUTTON = "newerNewsButton";
// The three article cards; a card without an article is hidden.
inline constexpr std::string_view VX_WIDGET_NEWS_SLOTS[3] = {"newsSlot1", "newsSlot2", "newsSlot3"};

// Recent projects: five rows (row 1 the newest), each a button covering the row that opens the project
// and shows the row's label, and a button that removes the row.
inline constexpr std::string_view VX_WIDGET_RECENT_PROJECT_OPEN_BUTTONS[5] = {
    "recentProject1OpenButton", "recentProject2OpenButton", "recentProject3OpenButton", "recentProject4OpenButton",
    "recentProject5OpenButton"};
inline constexpr std::string_view VX_WIDGET_RECENT_PROJECT_LABELS[5] = {
    "recentProject1Label", "recentProject2Label", "recentProject3Label", "recentProject4Label", "recentProject5Label"};
// The line that says so when no project was opened yet.
inline constexpr std::string_view VX_WIDGET_RECENT_PROJECTS_EMPTY = "recentProjectsEmptyLabel";
inline constexpr std::string_view VX_WIDGET_RECENT_PROJECT_REMOVE_BUTTONS[5] = {
    "recentProject1RemoveButton", "recentProject2RemoveButton", "recentProject3RemoveButton",
    "recentProject4RemoveButton", "recentProject5RemoveButton"};

// ================================================================================================
// Catalogue page (the albums of the catalogue, one at a time)
// ================================================================================================
inline constexpr std::string_view VX_WIDGET_ALBUM_ARTIST_TITLE = "albumArtistTitleLabel";  // "artist - title"
inline constexpr std::string_view VX_WIDGET_ALBUM_GENRE = "albumGenreLabel";               // "Genre: ..."
inline constexpr std::string_view VX_WIDGET_ALBUM_COVER = "albumCoverImage";
inline constexpr std::string_view VX_WIDGET_ALBUM_COUNTER = "albumCounterLabel";  // "n of m"
inline constexpr std::string_view VX_WIDGET_CATALOGUE_SONG_LIST = "catalogueSongList";
inline constexpr std::string_view VX_WIDGET_PREVIOUS_ALBUM_BUTTON = "previousAlbumButton";
inline constexpr std::string_view VX_WIDGET_NEXT_ALBUM_BUTTON = "nextAlbumButton";
inline constexpr std::string_view VX_WIDGET_ADD_TO_PROJECT_BUTTON = "addSongToProjectButton";
inline constexpr std::string_view VX_WIDGET_RANDOM_PACK_BUTTON = "randomAlbumPackButton";
inline constexpr std::string_view VX_WIDGET_ARTIST_PACK_BUTTON = "artistAlbumPackButton";
inline constexpr std::string_view VX_WIDGET_GENRE_PACK_BUTTON = "genreAlbumPackButton";

// ================================================================================================
// Project page
// ================================================================================================
inline constexpr std::string_view VX_WIDGET_PROJECT_TITLE = "projectTitleLabel";
inline constexpr std::string_view VX_WIDGET_PROJECT_PATH = "projectPathLabel";  // renders colour markup
inline constexpr std::string_view VX_WIDGET_PROJECT_SONG_LIST = "projectSongList";
inline constexpr std::string_view VX_WIDGET_NEW_PROJECT_BUTTON = "newProjectButton";
inline constexpr std::string_view VX_WIDGET_OPEN_PROJECT_BUTTON = "openProjectButton";
inline constexpr std::string_view VX_WIDGET_SAVE_PROJECT_BUTTON = "saveProjectButton";
inline constexpr std::string_view VX_WIDGET_SAVE_PROJECT_AS_BUTTON = "saveProjectAsButton";
inline constexpr std::string_view VX_WIDGET_PROJECT_SETTINGS_BUTTON = "projectSettingsButton";
// The three buttons that act on the selected song: enabled while a song is selected.
inline constexpr std::string_view VX_WIDGET_EDIT_SELECTED_SONG_BUTTON = "editSelectedSongButton";
inline constexpr std::string_view VX_WIDGET_SONG_PROPERTIES_BUTTON = "songPropertiesButton";
inline constexpr std::string_view VX_WIDGET_DELETE_SONG_BUTTON = "deleteSongButton";

// ================================================================================================
// Structure page (song form editor)
// ================================================================================================
inline constexpr std::string_view VX_WIDGET_ARRANGEMENT_GRID = "arrangementGrid";
inline constexpr std::string_view VX_WIDGET_ARRANGEMENT_SCROLL = "arrangementScroll";
inline constexpr std::string_view VX_WIDGET_TRACK_HEADERS = "trackHeaders";
inline constexpr std::string_view VX_WIDGET_TRACK_HEADERS_SCROLL = "trackHeadersScroll";
// The six edit buttons; their enabled states follow the selection.
inline constexpr std::string_view VX_WIDGET_MOVE_LEFT_BUTTON = "moveLeftButton";
inline constexpr std::string_view VX_WIDGET_MOVE_RIGHT_BUTTON = "moveRightButton";
inline constexpr std::string_view VX_WIDGET_INSERT_PART_BUTTON = "insertPartButton";
inline constexpr std::string_view VX_WIDGET_REMOVE_BUTTON = "removeButton";
inline constexpr std::string_view VX_WIDGET_EDIT_BUTTON = "editButton";
inline constexpr std::string_view VX_WIDGET_DUPLICATE_BUTTON = "duplicateButton";
// Context menus of the grid and the track headers, their sub-menus and fixed items.
inline constexpr std::string_view VX_WIDGET_FREE_CELL_MENU = "freeCellMenu";
inline constexpr std::string_view VX_WIDGET_ADD_PHRASE_MENU = "addPhraseMenu";
inline constexpr std::string_view VX_WIDGET_PLACED_PHRASE_MENU = "placedPhraseMenu";
inline constexpr std::string_view VX_WIDGET_APPEND_PHRASE_MENU = "appendPhraseMenu";
inline constexpr std::string_view VX_WIDGET_REPLACE_PHRASE_MENU = "replacePhraseMenu";
inline constexpr std::string_view VX_WIDGET_SONG_PART_MENU = "songPartMenu";
inline constexpr std::string_view VX_WIDGET_TRACK_HEADER_MENU = "trackHeaderMenu";
inline constexpr std::string_view VX_WIDGET_MUTE_TRACK_ITEM = "muteTrackItem";  // "Mute" / "Unmute"
inline constexpr std::string_view VX_WIDGET_UNMUTE_ALL_ITEM = "unmuteAllTracksItem";

// ================================================================================================
// Phrase page (phrase and note editor)
// ================================================================================================
inline constexpr std::string_view VX_WIDGET_PIANO_ROLL = "pianoRoll";
inline constexpr std::string_view VX_WIDGET_PIANO_ROLL_SCROLL = "pianoRollScroll";
// The selector buttons that open the drop-down menus (their captions show the pick), the caption of
// the shown passage's variation.
inline constexpr std::string_view VX_WIDGET_TRACK_MENU_BUTTON = "trackMenuButton";
inline constexpr std::string_view VX_WIDGET_PHRASE_MENU_BUTTON = "phraseMenuButton";
inline constexpr std::string_view VX_WIDGET_VERSION_MENU_BUTTON = "versionMenuButton";
inline constexpr std::string_view VX_WIDGET_VARIATION_CAPTION = "variationCaption";
// The eight action buttons whose enabled states follow what the note grid shows.
inline constexpr std::string_view VX_WIDGET_REPLACE_BOTH_BUTTON = "replaceFromBothSourcesButton";
inline constexpr std::string_view VX_WIDGET_REPLACE_FIRST_BUTTON = "replaceFromFirstSourceButton";
inline constexpr std::string_view VX_WIDGET_REPLACE_SECOND_BUTTON = "replaceFromSecondSourceButton";
inline constexpr std::string_view VX_WIDGET_RESET_TO_ORIGINAL_BUTTON = "resetToOriginalButton";
inline constexpr std::string_view VX_WIDGET_NEW_VARIATION_BUTTON = "newVariationButton";
inline constexpr std::string_view VX_WIDGET_EDIT_VARIATION_BUTTON = "editVariationButton";
inline constexpr std::string_view VX_WIDGET_OCTAVE_UP_BUTTON = "octaveUpButton";
inline constexpr std::string_view VX_WIDGET_OCTAVE_DOWN_BUTTON = "octaveDownButton";
// Preview, recording and import of the shown phrase.
inline constexpr std::string_view VX_WIDGET_PREVIEW_PHRASE_BUTTON = "previewPhraseButton";
inline constexpr std::string_view VX_WIDGET_RECORD_BUTTON = "recordButton";
inline constexpr std::string_view VX_WIDGET_IMPORT_MIDI_BUTTON = "importMidiButton";

// The phrase editor's drop-down menus: the id each reports its picks with, and its object name.
inline constexpr std::string_view VX_MENU_ID_TRACK = "FragmentTrack";
inline constexpr std::string_view VX_MENU_ID_PHRASE = "FragmentModel";
inline constexpr std::string_view VX_MENU_ID_VERSION = "FragmentVariation";
inline constexpr std::string_view VX_MENU_ID_OPERATION = "FragmentVariateOps";
inline constexpr std::string_view VX_WIDGET_TRACK_MENU = "trackMenu";
inline constexpr std::string_view VX_WIDGET_PHRASE_MENU = "phraseMenu";
inline constexpr std::string_view VX_WIDGET_VERSION_MENU = "versionMenu";
inline constexpr std::string_view VX_WIDGET_OPERATION_MENU = "variationOperationMenu";

// ================================================================================================
// Library page: installed packs and the user's SoundFonts
// ================================================================================================
inline constexpr std::string_view VX_WIDGET_INSTRUMENT_PACK_LIST = "instrumentPackList";
inline constexpr std::string_view VX_WIDGET_PHRASE_PACK_LIST = "phrasePackList";
// SoundFonts: the file list and its buttons, the file pane, the preset list and the preset pane.
inline constexpr std::string_view VX_WIDGET_SOUNDFONT_FILE_LIST = "soundfontFileList";
inline constexpr std::string_view VX_WIDGET_ADD_SOUNDFONT_BUTTON = "addSoundfontButton";
inline constexpr std::string_view VX_WIDGET_REMOVE_SOUNDFONT_BUTTON = "removeSoundfontButton";
inline constexpr std::string_view VX_WIDGET_SOUNDFONT_PATH = "soundfontPathLabel";
inline constexpr std::string_view VX_WIDGET_SOUNDFONT_BANK_NAME = "soundfontBankNameLabel";
inline constexpr std::string_view VX_WIDGET_SOUNDFONT_INSTRUMENT_COUNT = "soundfontInstrumentCountLabel";
inline constexpr std::string_view VX_WIDGET_SOUNDFONT_SAMPLE_COUNT = "soundfontSampleCountLabel";
inline constexpr std::string_view VX_WIDGET_SOUNDFONT_DATE = "soundfontDateLabel";
inline constexpr std::string_view VX_WIDGET_SOUNDFONT_COPYRIGHT = "soundfontCopyrightLabel";
inline constexpr std::string_view VX_WIDGET_SOUNDFONT_AUTHOR = "soundfontAuthorLabel";
inline constexpr std::string_view VX_WIDGET_SOUNDFONT_COMMENTS = "soundfontCommentsLabel";
inline constexpr std::string_view VX_WIDGET_SOUNDFONT_PRESET_LIST = "soundfontPresetList";
inline constexpr std::string_view VX_WIDGET_PRESET_BANK = "presetBankLabel";
inline constexpr std::string_view VX_WIDGET_PRESET_NUMBER = "presetNumberLabel";
inline constexpr std::string_view VX_WIDGET_PRESET_NAME = "presetNameLabel";
inline constexpr std::string_view VX_WIDGET_PRESET_INSTRUMENTS = "presetInstrumentsLabel";

// ================================================================================================
// Community page
// ================================================================================================
// Activity tab: the activity and notification lists and their controls.
inline constexpr std::string_view VX_WIDGET_ACTIVITY_LIST = "activityList";
inline constexpr std::string_view VX_WIDGET_NOTIFICATIONS_LIST = "notificationsList";
inline constexpr std::string_view VX_WIDGET_REFRESH_ACTIVITY_BUTTON = "refreshActivityButton";
inline constexpr std::string_view VX_WIDGET_CLEAR_NOTIFICATIONS_BUTTON = "clearNotificationsButton";

// Song list tabs: per list, its title label, its song list, its filter buttons, the genre filter
// button, and (discoveries, remixes) the genre label ("Genre: X").
inline constexpr std::string_view VX_WIDGET_DISCOVERIES_TITLE = "discoveriesTitleLabel";
inline constexpr std::string_view VX_WIDGET_DISCOVERIES_LIST = "discoveriesList";
inline constexpr std::string_view VX_WIDGET_SUGGESTED_DISCOVERIES_BUTTON = "suggestedDiscoveriesButton";
inline constexpr std::string_view VX_WIDGET_LATEST_DISCOVERIES_BUTTON = "latestDiscoveriesButton";
inline constexpr std::string_view VX_WIDGET_MOST_LIKED_DISCOVERIES_BUTTON = "mostLikedDiscoveriesButton";
inline constexpr std::string_view VX_WIDGET_OWN_DISCOVERIES_BUTTON = "ownDiscoveriesButton";
inline constexpr std::string_view VX_WIDGET_DISCOVERIES_GENRE_BUTTON = "discoveriesGenreButton";
inline constexpr std::string_view VX_WIDGET_DISCOVERIES_GENRE_LABEL = "discoveriesGenreLabel";

inline constexpr std::string_view VX_WIDGET_REMIXES_TITLE = "remixesTitleLabel";
inline constexpr std::string_view VX_WIDGET_REMIXES_LIST = "remixesList";
inline constexpr std::string_view VX_WIDGET_SUGGESTED_REMIXES_BUTTON = "suggestedRemixesButton";
inline constexpr std::string_view VX_WIDGET_LATEST_REMIXES_BUTTON = "latestRemixesButton";
inline constexpr std::string_view VX_WIDGET_MOST_LIKED_REMIXES_BUTTON = "mostLikedRemixesButton";
inline constexpr std::string_view VX_WIDGET_OWN_REMIXES_BUTTON = "ownRemixesButton";
inline constexpr std::string_view VX_WIDGET_REMIXES_GENRE_BUTTON = "remixesGenreButton";
inline constexpr std::string_view VX_WIDGET_REMIXES_GENRE_LABEL = "remixesGenreLabel";

inline constexpr std::string_view VX_WIDGET_CHARTS_TITLE = "chartsTitleLabel";
inline constexpr std::string_view VX_WIDGET_CHARTS_LIST = "chartsList";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_CHART_BUTTON = "discoveryChartButton";
inline constexpr std::string_view VX_WIDGET_REMIX_CHART_BUTTON = "remixChartButton";
inline constexpr std::string_view VX_WIDGET_GLOBAL_CHART_BUTTON = "globalChartButton";
inline constexpr std::string_view VX_WIDGET_OWN_CHART_BUTTON = "ownChartButton";
inline constexpr std::string_view VX_WIDGET_CHARTS_GENRE_BUTTON = "chartsGenreButton";

// Song pages beside the three song lists. Roles per page: artist, title, uploader line, upload date,
// plays, likes, description, cover, uploader's avatar, comments counter and list, remixes counter and
// list, like button, add-comment button, action buttons (play, artist, origin as the song needs).
inline constexpr std::string_view VX_WIDGET_DISCOVERY_ARTIST = "discoveryArtistLabel";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_TITLE = "discoveryTitleLabel";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_UPLOADER = "discoveryUploaderLabel";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_UPLOAD_DATE = "discoveryUploadDateLabel";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_PLAYS = "discoveryPlaysLabel";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_LIKES = "discoveryLikesLabel";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_DESCRIPTION = "discoveryDescriptionLabel";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_COVER = "discoveryCoverImage";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_UPLOADER_AVATAR = "discoveryUploaderAvatar";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_COMMENTS_LABEL = "discoveryCommentsLabel";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_COMMENT_LIST = "discoveryCommentList";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_REMIXES_LABEL = "discoveryRemixesLabel";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_REMIX_LIST = "discoveryRemixList";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_LIKE_BUTTON = "discoveryLikeButton";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_ADD_COMMENT_BUTTON = "discoveryAddCommentButton";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_FIRST_ACTION = "discoveryFirstActionButton";
inline constexpr std::string_view VX_WIDGET_DISCOVERY_SECOND_ACTION = "discoverySecondActionButton";

inline constexpr std::string_view VX_WIDGET_REMIX_ARTIST = "remixArtistLabel";
inline constexpr std::string_view VX_WIDGET_REMIX_TITLE = "remixTitleLabel";
inline constexpr std::string_view VX_WIDGET_REMIX_UPLOADER = "remixUploaderLabel";
inline constexpr std::string_view VX_WIDGET_REMIX_UPLOAD_DATE = "remixUploadDateLabel";
inline constexpr std::string_view VX_WIDGET_REMIX_PLAYS = "remixPlaysLabel";
inline constexpr std::string_view VX_WIDGET_REMIX_LIKES = "remixLikesLabel";
inline constexpr std::string_view VX_WIDGET_REMIX_DESCRIPTION = "remixDescriptionLabel";
inline constexpr std::string_view VX_WIDGET_REMIX_COVER = "remixCoverImage";
inline constexpr std::string_view VX_WIDGET_REMIX_UPLOADER_AVATAR = "remixUploaderAvatar";
inline constexpr std::string_view VX_WIDGET_REMIX_ORIGIN_HEADING = "remixOriginHeadingLabel";
inline constexpr std::string_view VX_WIDGET_REMIX_ORIGIN_COVER = "remixOriginCoverImage";
inline constexpr std::string_view VX_WIDGET_REMIX_ORIGIN_ARTIST = "remixOriginArtistLabel";
inline constexpr std::string_view VX_WIDGET_REMIX_ORIGIN_TITLE = "remixOriginTitleLabel";
inline constexpr std::string_view VX_WIDGET_REMIX_COMMENTS_LABEL = "remixCommentsLabel";
inline constexpr std::string_view VX_WIDGET_REMIX_COMMENT_LIST = "remixCommentList";
inline constexpr std::string_view VX_WIDGET_REMIX_REMIXES_LABEL = "remixRemixesLabel";
inline constexpr std::string_view VX_WIDGET_REMIX_REMIX_LIST = "remixRemixList";
inline constexpr std::string_view VX_WIDGET_REMIX_LIKE_BUTTON = "remixLikeButton";
inline constexpr std::string_view VX_WIDGET_REMIX_ADD_COMMENT_BUTTON = "remixAddCommentButton";
inline constexpr std::string_view VX_WIDGET_REMIX_FIRST_ACTION = "remixFirstActionButton";
inline constexpr std::string_view VX_WIDGET_REMIX_SECOND_ACTION = "remixSecondActionButton";
inline constexpr std::string_view VX_WIDGET_REMIX_THIRD_ACTION = "remixThirdActionButton";

inline constexpr std::string_view VX_WIDGET_CHART_ARTIST = "chartArtistLabel";
inline constexpr std::string_view VX_WIDGET_CHART_TITLE = "chartTitleLabel";
inline constexpr std::string_view VX_WIDGET_CHART_UPLOADER = "chartUploaderLabel";
inline constexpr std::string_view VX_WIDGET_CHART_UPLOAD_DATE = "chartUploadDateLabel";
inline constexpr std::string_view VX_WIDGET_CHART_PLAYS = "chartPlaysLabel";
inline constexpr std::string_view VX_WIDGET_CHART_LIKES = "chartLikesLabel";
inline constexpr std::string_view VX_WIDGET_CHART_DESCRIPTION = "chartDescriptionLabel";
inline constexpr std::string_view VX_WIDGET_CHART_COVER = "chartCoverImage";
inline constexpr std::string_view VX_WIDGET_CHART_UPLOADER_AVATAR = "chartUploaderAvatar";
// The frame around the chart page's origin lines: shown only for a remix.
inline constexpr std::string_view VX_WIDGET_CHART_ORIGIN_AREA = "chartOriginArea";
inline constexpr std::string_view VX_WIDGET_CHART_ORIGIN_HEADING = "chartOriginHeadingLabel";
inline constexpr std::string_view VX_WIDGET_CHART_ORIGIN_COVER = "chartOriginCoverImage";
inline constexpr std::string_view VX_WIDGET_CHART_ORIGIN_ARTIST = "chartOriginArtistLabel";
inline constexpr std::string_view VX_WIDGET_CHART_ORIGIN_TITLE = "chartOriginTitleLabel";
inline constexpr std::string_view VX_WIDGET_CHART_COMMENTS_LABEL = "chartCommentsLabel";
inline constexpr std::string_view VX_WIDGET_CHART_COMMENT_LIST = "chartCommentList";
inline constexpr std::string_view VX_WIDGET_CHART_REMIXES_LABEL = "chartRemixesLabel";
inline constexpr std::string_view VX_WIDGET_CHART_REMIX_LIST = "chartRemixList";
inline constexpr std::string_view VX_WIDGET_CHART_LIKE_BUTTON = "chartLikeButton";
inline constexpr std::string_view VX_WIDGET_CHART_ADD_COMMENT_BUTTON = "chartAddCommentButton";
inline constexpr std::string_view VX_WIDGET_CHART_FIRST_ACTION = "chartFirstActionButton";
inline constexpr std::string_view VX_WIDGET_CHART_SECOND_ACTION = "chartSecondActionButton";
inline constexpr std::string_view VX_WIDGET_CHART_ORIGIN_BUTTON = "chartOriginButton";

// Artists tab: the list with its title and view-mode buttons, and the artist page beside it.
inline constexpr std::string_view VX_WIDGET_ARTISTS_TITLE = "artistsTitleLabel";
inline constexpr std::string_view VX_WIDGET_ARTISTS_LIST = "artistsList";
inline constexpr std::string_view VX_WIDGET_SUGGESTED_ARTISTS_BUTTON = "suggestedArtistsButton";
inline constexpr std::string_view VX_WIDGET_NEWEST_ARTISTS_BUTTON = "newestArtistsButton";
inline constexpr std::string_view VX_WIDGET_TOP_ARTISTS_BUTTON = "topArtistsButton";
inline constexpr std::string_view VX_WIDGET_POPULAR_ARTISTS_BUTTON = "popularArtistsButton";
inline constexpr std::string_view VX_WIDGET_OWN_ARTIST_BUTTON = "ownArtistPageButton";
inline constexpr std::string_view VX_WIDGET_ARTIST_AVATAR = "artistAvatarImage";
inline constexpr std::string_view VX_WIDGET_ARTIST_NAME = "artistNameLabel";
inline constexpr std::string_view VX_WIDGET_ARTIST_BIO = "artistBioLabel";
inline constexpr std::string_view VX_WIDGET_ARTIST_JOINED = "artistJoinedLabel";
inline constexpr std::string_view VX_WIDGET_ARTIST_SCORE = "artistScoreLabel";
inline constexpr std::string_view VX_WIDGET_ARTIST_FOLLOWERS = "artistFollowersLabel";
inline constexpr std::string_view VX_WIDGET_FOLLOW_ARTIST_BUTTON = "followArtistButton";
inline constexpr std::string_view VX_WIDGET_ARTIST_MESSAGE_BUTTON = "artistMessageButton";  // always disabled
inline constexpr std::string_view VX_WIDGET_ARTIST_DISCOVERIES_LABEL = "artistDiscoveriesLabel";
inline constexpr std::string_view VX_WIDGET_ARTIST_DISCOVERIES_LIST = "artistDiscoveriesList";
inline constexpr std::string_view VX_WIDGET_ARTIST_REMIXES_LABEL = "artistRemixesLabel";
inline constexpr std::string_view VX_WIDGET_ARTIST_REMIXES_LIST = "artistRemixesList";

// ================================================================================================
// Popups (object names inside every popup layer)
// ================================================================================================
inline constexpr std::string_view VX_WIDGET_POPUP_LAYER = "popupLayer";  // the dimming full-size layer
inline constexpr std::string_view VX_WIDGET_POPUP_FRAME = "popupFrame";  // the popup itself
inline constexpr std::string_view VX_WIDGET_POPUP_TITLE = "popupTitle";  // its title bar
