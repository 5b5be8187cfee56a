#include <memory>
#include <string>

#include "content/Content.h"
#include "core/SceneNames.h"
#include "menus/StartScene.h"

namespace content {

void RegisterStartScene(host::Host& host, const std::string& first) {
  host.GetScenes().RegisterScene(core::SceneNames::START, [first](host::Host& h) {
    AddBackground(h);
    // As in the main menu: the players come first and live on through every later scene.
    AddPersistentPlayers(h);
    h.GetWorld().CreateObject("Start").AddScript(std::make_unique<game::StartScene>(first));
  });
}

}  // namespace content
