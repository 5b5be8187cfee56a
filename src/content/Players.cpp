/*
 * Defines the templates of the three audio players and places one object of each in a scene. The
 * two functions share only the template names, so RegisterPlayerTemplates must have run before
 * AddPersistentPlayers asks the world for them.
 */
#include <memory>
#include <string>

#include "audio/PersistentPlayer.h"
#include "content/Content.h"
#include "content/Sounds.h"

namespace content {
namespace {

// A player's template: its one sound source, then the script that keeps one instance.
template <class Player>
void RegisterPlayerTemplate(host::World& world, const std::string& name, const char* clip,
                            bool loop, const std::string& reportAs) {
  host::SoundDef sound;
  sound.clip = clip;
  sound.loop = loop;
  sound.reportAs = reportAs;
  // Captured by value, because the local definition is gone by the time the world builds an object
  // from the template.
  world.RegisterTemplate(name, [sound](host::GameObject& object, host::Host&) {
    object.AddSound(sound);
    object.AddScript(std::make_unique<Player>());
  });
}

}  // namespace

void RegisterPlayerTemplates(host::Host& host) {
  host::World& world = host.GetWorld();
  RegisterPlayerTemplate<game::MenuPlayer>(world, "MenuPlayer", MENU_MUSIC_CLIP, true, "menu");
  RegisterPlayerTemplate<game::MusicPlayer>(world, "MusicPlayer", GAME_MUSIC_CLIP, true, "music");
  // Unlike the two music tracks, the click does not loop.
  RegisterPlayerTemplate<game::SoundPlayer>(world, "SoundPlayer", CLICK_CLIP, false, "sound");
}

void AddPersistentPlayers(host::Host& host) {
  host::World& world = host.GetWorld();
  world.Instantiate("MenuPlayer", {});
  world.Instantiate("MusicPlayer", {});
  world.Instantiate("SoundPlayer", {});
}

}  // namespace content
