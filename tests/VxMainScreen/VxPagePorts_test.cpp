// What each page is built from: a page compiles only when it is given every engine port and every page
// it uses, and the core hands out no engine. A port left out of a page's construction is a compile
// error, checked here for every page (each argument left out in turn).
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "VxAccountPage.h"
#include "VxCataloguePage.h"
#include "VxCommunityBrowse.h"
#include "VxCommunitySongPage.h"
#include "VxCurrentSongDisplay.h"
#include "VxExportPage.h"
#include "VxHomePage.h"
#include "VxLibraryPage.h"
#include "VxNoticesPage.h"
#include "VxPhraseMenus.h"
#include "VxPhrasePage.h"
#include "VxPlaybackDisplay.h"
#include "VxProjectPage.h"
#include "VxProjectSongListDrawer.h"
#include "VxRecentProjectList.h"
#include "VxScreenCore.h"
#include "VxScreenSetup.h"
#include "VxSelfUpdatePort.h"
#include "VxServerTasks.h"
#include "VxUserSettingPorts.h"
#include "VxSongEditService.h"
#include "VxStartupPhases.h"
#include "VxStructurePage.h"
#include "VxTabNavigation.h"
#include "VxTransportPage.h"

namespace {

// T is built, with braces, from these arguments (a page by its constructor, a set of ports by its members
// in order).
template <class T, class... Arguments>
concept BuildsFrom = requires(Arguments&&... aArguments) {
  T{std::forward<Arguments>(aArguments)...};
};
template <class T, class Arguments>
struct BuildsFromAll;
template <class T, class... Arguments>
struct BuildsFromAll<T, std::tuple<Arguments...>> : std::bool_constant<BuildsFrom<T, Arguments...>> {};

// The arguments without the one at aLeftOut.
template <std::size_t aLeftOut, class Arguments, std::size_t... aAt>
auto WithoutArgument(std::index_sequence<aAt...>) -> decltype(std::tuple_cat(
    std::declval<
        std::conditional_t<aAt == aLeftOut, std::tuple<>, std::tuple<std::tuple_element_t<aAt, Arguments>>>>()...));

template <class T, class Arguments, std::size_t... aLeftOut>
constexpr bool NoArgumentMayBeLeftOut(std::index_sequence<aLeftOut...> aAll) {
  return (!BuildsFromAll<T, decltype(WithoutArgument<aLeftOut, Arguments>(aAll))>::value && ...);
}

// T is built from exactly these arguments: from all of them, and from none of them left out.
template <class T, class... Arguments>
constexpr bool NeedsEach = BuildsFrom<T, Arguments...>&& NoArgumentMayBeLeftOut<T, std::tuple<Arguments...>>(
    std::index_sequence_for<Arguments...>{});

// The core: the widget host, the session and the help; it hands out neither an engine nor a port.
static_assert(NeedsEach<VxScreenCore, VxWidgetHost&, VxSessionPort&, VxHelpPort&, VxHelpPanelSettingPort&>);
template <class Core>
concept HandsOutAnEngineOrAPort = requires(Core& aCore) {
  aCore.Engine();
}
|| requires(Core& aCore) { aCore.Session(); }
|| requires(Core& aCore) { aCore.Help(); };
static_assert(!HandsOutAnEngineOrAPort<VxScreenCore>);

// The ports the larger pages take together.
static_assert(NeedsEach<VxPhrasePagePorts, VxHelpPort&, VxCurrentSongPort&, VxPlaybackPort&, VxPhrasePort&,
                        VxMidiImportFolderPort&>);
static_assert(NeedsEach<VxStructurePagePorts, VxHelpPort&, VxCurrentSongPort&, VxLibraryPort&, VxPlaybackPort&>);
static_assert(NeedsEach<VxCommunitySongPagePorts, VxSessionPort&, VxHelpPort&, VxCurrentSongPort&,
                        VxCommunityBrowsePort&, VxCommunitySongPort&, VxCommunityListsPort&, VxFollowsAndLikesPort&>);
static_assert(NeedsEach<VxSongEditPorts, VxSongEditingPort&, VxPlaybackPort&, VxPhrasePort&, VxProjectPort&>);
static_assert(NeedsEach<VxServerTaskPorts, VxCurrentSongPort&, VxCataloguePort&, VxNewsPort&, VxExportPort&,
                        VxAccountPort&, VxCommunityBrowsePort&, VxCommunitySongPort&, VxCommunityListsPort&>);
static_assert(BuildsFrom<VxAccountPagePorts, VxSessionPort&, VxHelpPort&, VxAccountPort&, VxStoredAccountPort&,
                         std::shared_ptr<VxAccountServer>>);
static_assert(
    !BuildsFrom<VxAccountPagePorts, VxSessionPort&, VxHelpPort&, VxAccountPort&, std::shared_ptr<VxAccountServer>>);
static_assert(!BuildsFrom<VxAccountPagePorts, VxSessionPort&, VxHelpPort&, std::shared_ptr<VxAccountServer>>);
static_assert(!BuildsFrom<VxAccountPagePorts, VxSessionPort&, VxAccountPort&, std::shared_ptr<VxAccountServer>>);

// Every page, in the order the main screen builds them.
static_assert(NeedsEach<VxProjectSongListDrawer, VxScreenCore&, VxProjectPort&>);
static_assert(NeedsEach<VxRecentProjectList, VxScreenCore&, VxProjectFoldersPort&>);
static_assert(NeedsEach<VxTransportPage, VxScreenCore&, VxCurrentSongPort&, VxPlaybackPort&, VxProjectSongRows&>);
static_assert(NeedsEach<VxPlaybackDisplay, VxScreenCore&, VxPlaybackPort&, VxPlaybackState&, VxPlaybackEnds&>);
static_assert(NeedsEach<VxSongEditService, VxScreenCore&, const VxSongEditPorts&, VxSongTransport&>);
static_assert(NeedsEach<VxPhrasePage, VxScreenCore&, const VxPhrasePagePorts&, VxSongTransport&, VxSongEditService&>);
static_assert(NeedsEach<VxPhraseMenus, VxScreenCore&, VxHelpPort&, VxCurrentSongPort&, VxNoteView&>);
static_assert(NeedsEach<VxCurrentSongDisplay, VxScreenCore&, VxCurrentSongPort&, VxNoteView&, VxSongTransport&>);
static_assert(NeedsEach<VxStructurePage, VxScreenCore&, const VxStructurePagePorts&, VxNoteView&, VxSongTransport&,
                        VxSongEditService&>);
static_assert(NeedsEach<VxLibraryPage, VxScreenCore&, VxLibraryPort&, VxSoundfontFolderPort&>);
static_assert(
    NeedsEach<VxExportPage, VxScreenCore&, VxHelpPort&, VxCurrentSongPort&, VxExportPort&, VxExportFoldersPort&>);
static_assert(NeedsEach<VxProjectPage, VxScreenCore&, VxCurrentSongPort&, VxSongEditService&, VxProjectPort&,
                        VxProjectFoldersPort&, VxSongTransport&, VxProjectSongListDrawer&, VxRecentProjectRows&,
                        VxCurrentSongViews&>);
static_assert(NeedsEach<VxCataloguePage, VxScreenCore&, VxHelpPort&, VxCurrentSongPort&, VxCataloguePort&,
                        VxSongTransport&, VxProjectFiles&, VxProjectSongRows&, VxCurrentSongViews&>);
static_assert(
    NeedsEach<VxHomePage, VxScreenCore&, VxNewsPort&, VxProjectFoldersPort&, VxRecentProjectList&, VxProjectFiles&>);
static_assert(NeedsEach<VxStartupPhases, VxScreenCore&, VxStartupPort&, VxUserSettingsFilePort&, VxNewsPort&,
                        VxLibraryDownload*, VxMidiInputSink&, VxNewsPanel&, std::string>);
static_assert(NeedsEach<VxServerTasks, VxScreenCore&, const VxServerTaskPorts&, VxNewsPanel&>);
static_assert(NeedsEach<VxNoticesPage, VxScreenCore&, VxHelpPort&, VxStartupPort&, VxAccountPort&,
                        VxLogInNoticeSettingsPort&, VxSelfUpdatePort&>);
static_assert(NeedsEach<VxAccountPage, VxScreenCore&, const VxAccountPagePorts&, VxLogInNotices&, VxCatalogueView&,
                        VxProjectFiles&>);
static_assert(NeedsEach<VxCommunityBrowse, VxScreenCore&, VxSessionPort&, VxCommunityBrowsePort&, VxCommunityListsPort&,
                        VxFollowsAndLikesPort&>);
static_assert(NeedsEach<VxCommunitySongPage, VxScreenCore&, const VxCommunitySongPagePorts&, VxCommunityLists&,
                        VxSongTransport&, VxProjectFiles&, VxProjectSongRows&, VxCurrentSongViews&>);
static_assert(NeedsEach<VxTabNavigation, VxScreenCore&, VxHelpPort&, VxCurrentSongPort&, VxCataloguePort&,
                        VxSongTransport&, VxCatalogueView&, VxCommunityLists&>);
static_assert(NeedsEach<VxScreenSetup, VxScreenCore&, VxSessionPort&, VxHelpPort&, VxHelpPanelSettingPort&,
                        VxLibraryPort&, VxNoteView&, VxPhrasePage&, VxAccountEntry&, VxRecentProjectRows&,
                        VxProjectFiles&, VxCommunitySongPages&, VxSoundfontRows&, VxStartupPhases&>);

// A port of another area does not stand in for the one a page uses.
static_assert(!BuildsFrom<VxLibraryPage, VxScreenCore&, VxPhrasePort&>);
static_assert(!BuildsFrom<VxTransportPage, VxScreenCore&, VxPlaybackPort&, VxPlaybackPort&, VxProjectSongRows&>);

}  // namespace

// The checks above are made when this file compiles; the test only reports that it did.
TEST(PagePorts, EveryPageNeedsEachPortItIsGiven) { SUCCEED(); }
