#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdManager.h"
#include "host/Host.h"
#include "menus/MenuButtons.h"
#include "menus/MenuShapeScript.h"

namespace game {

/// The options screen: three volume sliders and the instructions switch, each stored and
/// applied the moment it changes (there is no confirm or cancel), and a back button to the
/// main menu.
class OptionsMenu final : public host::SceneBehaviour {
 public:
  /// This screen's banner ad unit; taken from the build's identifiers on first use.
  static inline std::string BANNER_ID;

  /// The title and the captions of the three sliders and of the switch, from the scene.
  host::Label* title = nullptr;
  host::Label* gameVolume = nullptr;
  host::Label* soundVolume = nullptr;
  host::Label* menuVolume = nullptr;
  host::Label* showInstructions = nullptr;
  /// Volumes of the game music, the sound effects and the menu music, from the scene.
  host::Slider* gameVolumeSlider = nullptr;
  host::Slider* soundVolumeSlider = nullptr;
  host::Slider* menuVolumeSlider = nullptr;
  /// Whether a game is preceded by the instructions, from the scene.
  host::Toggle* showInstructionsToggle = nullptr;
  /// The icon over the back button, from the scene.
  host::Image* backImage = nullptr;

  void onBegin() override;
  void onFrame() override;
  /// Back returns to the main menu, as the back button does.
  void onAppEvent(host::AppEvent event) override;

 private:
  void LayOut();
  void LoadMenu();
  /// A volume slider, the preference it is stored under and its handler.
  struct VolumeSlider {
    host::Slider& slider;
    std::string_view key;
    void (OptionsMenu::*changed)();
  };
  /// What every volume slider does when it moves: stores its value under `key` and sets it
  /// on `sound`.
  void StoreVolume(const host::Slider& slider, std::string_view key, host::SoundSource& sound);
  void ValueChangeCheckGameVolume();
  void ValueChangeCheckSoundVolume();
  void ValueChangeCheckMenuVolume();
  void ShowInstructionsToggle();
  void RequestBanner();

  MenuShapeScript* triangleScript = nullptr;
  MenuButtons buttons;
  host::AdHandle banner;
  std::optional<AdManager> adManager;
};

}  // namespace game
