// Object names of the main screen's widgets that page logic addresses through the widget host, and
// the texts that name panels and drop-down menus. The layout file gives its widgets these names; the
// page logic never spells a name out but uses these constants.
#pragma once

#include <string_view>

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

// ---- Transport and current song ----
inline constexpr std::string_view VX_WIDGET_SONG_POSITION_SLIDER = "songPositionSlider";  // 0.0 .. 1.0
inline constexpr std::string_view VX_WIDGET_SONG_POSITION_LABEL = "songPositionLabel";    // elapsed mm:ss
inline constexpr std::string_view VX_WIDGET_CURRENT_SONG_LABEL = "currentSongLabel";      // "artist - title"

// ---- Canvases of the song and their scrolling containers ----
inline constexpr std::string_view VX_WIDGET_ARRANGEMENT_GRID = "arrangementGrid";
inline constexpr std::string_view VX_WIDGET_ARRANGEMENT_SCROLL = "arrangementScroll";
inline constexpr std::string_view VX_WIDGET_TRACK_HEADERS = "trackHeaders";
inline constexpr std::string_view VX_WIDGET_PIANO_ROLL = "pianoRoll";
inline constexpr std::string_view VX_WIDGET_PIANO_ROLL_SCROLL = "pianoRollScroll";

// ---- Phrase editor: the buttons that open the drop-down menus, the variation caption ----
inline constexpr std::string_view VX_WIDGET_TRACK_MENU_BUTTON = "trackMenuButton";
inline constexpr std::string_view VX_WIDGET_PHRASE_MENU_BUTTON = "phraseMenuButton";
inline constexpr std::string_view VX_WIDGET_VERSION_MENU_BUTTON = "versionMenuButton";
inline constexpr std::string_view VX_WIDGET_VARIATION_CAPTION = "variationCaption";

// The phrase editor's drop-down menus: the id each reports its picks with, and its object name.
inline constexpr std::string_view VX_MENU_ID_TRACK = "FragmentTrack";
inline constexpr std::string_view VX_MENU_ID_PHRASE = "FragmentModel";
inline constexpr std::string_view VX_MENU_ID_VERSION = "FragmentVariation";
inline constexpr std::string_view VX_MENU_ID_OPERATION = "FragmentVariateOps";
inline constexpr std::string_view VX_WIDGET_TRACK_MENU = "trackMenu";
inline constexpr std::string_view VX_WIDGET_PHRASE_MENU = "phraseMenu";
inline constexpr std::string_view VX_WIDGET_VERSION_MENU = "versionMenu";
inline constexpr std::string_view VX_WIDGET_OPERATION_MENU = "variationOperationMenu";

// ---- Popups (object names inside every popup layer) ----
inline constexpr std::string_view VX_WIDGET_POPUP_LAYER = "popupLayer";   // the dimming full-size layer
inline constexpr std::string_view VX_WIDGET_POPUP_FRAME = "popupFrame";   // the popup itself
inline constexpr std::string_view VX_WIDGET_POPUP_TITLE = "popupTitle";   // its title bar
