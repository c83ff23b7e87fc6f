// The news for page tests: the article count the test sets; no articles, and the downloads answer as an
// engine without a server ("operation missing").
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "VxCommunityBrowsePort.h"
#include "VxNewsPort.h"

class VxFakeNewsPort : public VxNewsPort {
 public:
  std::pair<std::vector<VxNewsItem>, int> FetchNewsItems() override { return {{}, VX_ENGINE_OPERATION_MISSING}; }
  int DownloadNewsPicture(const VxNewsItem& /*aArticle*/) override { return VX_ENGINE_OPERATION_MISSING; }
  // (mNewsCount, the first of the last three).
  std::pair<std::int64_t, std::int64_t> GetNewsCountAndLastPage() const override {
    const std::int64_t count = mNewsCount.load();
    return {count, count > 3 ? count - 3 : 0};
  }
  std::vector<VxNewsItem> NewsPage(std::int64_t /*aFirst*/) const override { return {}; }
  std::string GetArticleLinkAction(std::int64_t /*aPosition*/) const override { return {}; }
  void OpenWebLink(const std::string& /*aLink*/) override {}

  std::atomic<std::int64_t> mNewsCount{0};
};
