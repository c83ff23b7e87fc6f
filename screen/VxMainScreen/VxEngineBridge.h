// The engine interface of the main screen over the program's one engine facade. This file's .cpp is
// the only place of the GUI that calls VxEngine's own methods, so renaming them touches one place.
#pragma once

#include <memory>

#include "VxScreenEngine.h"

class VxEngine;

class VxEngineBridge : public VxScreenEngine {
 public:
  explicit VxEngineBridge(std::shared_ptr<VxEngine> aEngine);
  ~VxEngineBridge() override;

  // The facade itself (start-up and the pages whose operations are not in the interface yet).
  const std::shared_ptr<VxEngine>& Facade() const { return mEngine; }

  int PlayerStatus() override;
  std::int64_t PlayerTick() override;
  bool HasCurrentSong() const override;
  std::shared_ptr<VxTune> CurrentSong() const override;
  VxSongLength CurrentSongLength() override;
  std::optional<std::string> ShowHelpTopic(std::string_view aKey) override;
  bool IsHelpPanelShown() const override;
  std::int64_t LoggedInUserId() const override;
  QImage CharacterPicture(std::string_view aNamePrefix) override;
  bool IsAlbumPackReady() const override;
  VxJson SendAppEvent(const VxJson& aEvent) override;
  int LogOut() override;

 private:
  std::shared_ptr<VxEngine> mEngine;
};
