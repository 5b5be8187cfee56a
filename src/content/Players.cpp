#include <memory>

#include "audio/PersistentPlayer.h"
#include "content/Content.h"
#include "content/Sounds.h"

namespace content {

void RegisterPlayerTemplates(host::Host& host) {
  host::World& world = host.GetWorld();
  world.RegisterTemplate("MenuPlayer", [](host::GameObject& object, host::Host&) {
    host::SoundDef music;
    music.clip = MENU_MUSIC_CLIP;
    music.loop = true;
    music.reportAs = "menu";
    object.AddSound(music);
    object.AddScript(std::make_unique<game::MenuPlayer>());
  });
  world.RegisterTemplate("MusicPlayer", [](host::GameObject& object, host::Host&) {
    host::SoundDef music;
    music.clip = GAME_MUSIC_CLIP;
    music.loop = true;
    music.reportAs = "music";
    object.AddSound(music);
    object.AddScript(std::make_unique<game::MusicPlayer>());
  });
  world.RegisterTemplate("SoundPlayer", [](host::GameObject& object, host::Host&) {
    host::SoundDef click;
    click.clip = CLICK_CLIP;
    click.reportAs = "sound";
    object.AddSound(click);
    object.AddScript(std::make_unique<game::SoundPlayer>());
  });
}

void AddPersistentPlayers(host::Host& host) {
  host::World& world = host.GetWorld();
  world.Instantiate("MenuPlayer", {});
  world.Instantiate("MusicPlayer", {});
  world.Instantiate("SoundPlayer", {});
}

}  // namespace content
