// Where the pages register what the layout's actions do (VxLayoutActions.h): each page registers its
// own handlers (its RegisterActions), the main screen keeps them and connects the layout's controls to
// them.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

class VxActionRegistry {
 public:
  // Registers what a layout action does (replacing an earlier registration).
  virtual void RegisterAction(std::string_view aAction, std::function<void()> aRun) = 0;

 protected:
  ~VxActionRegistry() = default;
};

// A page's handler of one action, run without arguments.
template <class Page>
using VxPageAction = std::pair<std::string_view, void (Page::*)()>;

// Registers each action with the page's handler of it.
template <class Page>
void RegisterPageActions(VxActionRegistry& aActions, Page& aPage, std::initializer_list<VxPageAction<Page>> aHandlers) {
  for (const auto& [action, handler] : aHandlers) {
    aActions.RegisterAction(action, [&aPage, handler = handler] { (aPage.*handler)(); });
  }
}
