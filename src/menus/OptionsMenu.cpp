/*
 * Fills the options screen from the preferences and then keeps widget, store and sound in step.
 * onBegin makes the back button, lays out the widgets, attaches the listeners and applies the
 * stored values, so handlers may already run during set-up. A moved slider goes through its own
 * handler to StoreVolume, which writes the preference and sets the level of the matching player.
 * onFrame passes the frame's press to `buttons`, and both it and the Back key end in LoadMenu.
 */
#include "menus/OptionsMenu.h"

#include <string_view>

#include "audio/PersistentPlayer.h"
#include "core/Constants.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "core/SpriteNames.h"

namespace game {

namespace {

using core::Constants;
using core::PreferenceKeys;
using core::SceneNames;
using core::SpriteNames;

constexpr host::Color BLUE{0.0f, 0.0f, 1.0f, 1.0f};

// The sliders and the switch were drawn for a screen 1440 (480) pixels wide.
constexpr float SLIDER_DESIGN_SIDE = 1440.0f;
constexpr float TOGGLE_DESIGN_SIDE = 480.0f;

void PlaceLabel(host::Label& label, float width, float height, host::Vec2 position,
                float fontSize) {
  label.SetWidth(width);
  label.SetHeight(height);
  label.SetPosition(position);
  label.SetFontSize(fontSize);
}

}  // namespace

void OptionsMenu::onBegin() {
  host::Host& host = GetHost();
  // The id is static, so once found it outlives the scene and later visits skip the lookup.
  if (BANNER_ID.empty())
    BANNER_ID = host.GetAds().Identifiers().BannerFor(SceneNames::OPTIONS_MENU);
  adManager.emplace(host.GetAds());

  // LoadMenu dereferences triangleScript, which is set by the time the action can run: Add stores
  // the action, and Press calls it in a later frame.
  triangleScript =
      &buttons.Add(host, {"Back", Constants::lightBlue, BLUE, SpriteNames::MENU_SQUARE, 0.5, 0.28},
                   *backImage, Constants::screenWidth / 5.0f, [this] { LoadMenu(); });
  buttons.SetBackButton(*triangleScript);
  // CreateMenuButton stores mainColor without applying it, so the resting tint has to be set here.
  TintMenuButton(*triangleScript, triangleScript->mainColor);

  LayOut();

  // The listeners go in before the stored values are applied: a widget whose scene value
  // differs from the store runs its handler once now, which writes the same value back.
  host::Preferences& prefs = host.GetPrefs();
  showInstructionsToggle->AddValueChangedListener([this](bool) { ShowInstructionsToggle(); });
  // A switch never stored reads as 0 and so starts off; 1 is the one value that means on.
  showInstructionsToggle->SetIsOn(prefs.GetInt(PreferenceKeys::SHOW_INSTRUCTIONS, 0) == 1);
  const VolumeSlider sliders[] = {
      {*gameVolumeSlider, PreferenceKeys::GAME_VOLUME, &OptionsMenu::ValueChangeCheckGameVolume},
      {*soundVolumeSlider, PreferenceKeys::SOUND_VOLUME, &OptionsMenu::ValueChangeCheckSoundVolume},
      {*menuVolumeSlider, PreferenceKeys::MENU_VOLUME, &OptionsMenu::ValueChangeCheckMenuVolume},
  };
  for (const VolumeSlider& volume : sliders) {
    // The member pointer is copied into the listener because `sliders` is a local array, gone by
    // the time the player moves a slider.
    volume.slider.AddValueChangedListener(
        [this, changed = volume.changed](float) { (this->*changed)(); });
  }
  for (const VolumeSlider& volume : sliders) {
    // A volume that was never stored starts at 1.0.
    volume.slider.SetValue(prefs.GetFloat(volume.key, 1.0f));
  }

  host.GetAds().Initialize(host.GetAds().Identifiers().application);
  RequestBanner();
}

void OptionsMenu::LayOut() {
  const float w = Constants::screenWidth;
  const float h = Constants::screenHeight;
  title->SetPosition({0.5f * w, 0.95f * h});
  title->SetWidth(w);
  title->SetHeight(w / 10.0f);
  title->SetFontSize(0.1f * w);

  const float captionWidth = w / 1.8f;
  const float captionHeight = 0.125f * w;
  const float captionFont = w / 22.0f;
  // Width and height are scaled apart: a screen of 720 by 1440 gives 0.5 across and 1.0 down.
  const host::Vec3 sliderScale{w / SLIDER_DESIGN_SIDE, h / SLIDER_DESIGN_SIDE, 0.0f};
  PlaceLabel(*gameVolume, captionWidth, captionHeight, {0.4f * w, 0.85f * h}, captionFont);
  gameVolumeSlider->SetPosition({0.5f * w, 0.8f * h});
  gameVolumeSlider->SetScale(sliderScale);
  PlaceLabel(*soundVolume, captionWidth, captionHeight, {0.4f * w, 0.73f * h}, captionFont);
  soundVolumeSlider->SetPosition({0.5f * w, 0.68f * h});
  soundVolumeSlider->SetScale(sliderScale);
  PlaceLabel(*menuVolume, captionWidth, captionHeight, {0.4f * w, 0.61f * h}, captionFont);
  menuVolumeSlider->SetPosition({0.5f * w, 0.56f * h});
  menuVolumeSlider->SetScale(sliderScale);

  PlaceLabel(*showInstructions, w / 1.2f, captionHeight, {0.4f * w, 0.49f * h}, captionFont);
  showInstructionsToggle->SetPosition({0.9f * w, 0.49f * h});
  // Both axes use the width's ratio, so the switch keeps its proportions: 2.25 each way on a
  // screen 1080 pixels wide.
  showInstructionsToggle->SetScale({w / TOGGLE_DESIGN_SIDE, w / TOGGLE_DESIGN_SIDE, 0.0f});
}

void OptionsMenu::onFrame() {
  // The sliders and the switch are worked through the widgets; only the button is hit-tested.
  buttons.Press(PressedObject(GetHost()));
}

void OptionsMenu::LoadMenu() {
  // The tap and the Back key both arrive here, and whichever comes second is refused, so the
  // banner is closed and the menu loaded once.
  if (!buttons.Take(*triangleScript)) return;
  adManager->CloseBanner(banner);
  GetHost().GetScenes().LoadSceneAsync(SceneNames::MAIN_MENU);
}

void OptionsMenu::StoreVolume(const host::Slider& slider, std::string_view key,
                              host::SoundSource& sound) {
  const float value = slider.GetValue();
  GetHost().GetPrefs().SetFloat(key, value);
  sound.SetVolume(value);
}

void OptionsMenu::ValueChangeCheckGameVolume() {
  // The player's instance must exist before this screen begins, since applying the stored volume
  // in onBegin can already call this.
  StoreVolume(*gameVolumeSlider, PreferenceKeys::GAME_VOLUME, MusicPlayer::Instance()->Sound());
}

void OptionsMenu::ValueChangeCheckSoundVolume() {
  host::SoundSource& click = SoundPlayer::Instance()->Sound();
  StoreVolume(*soundVolumeSlider, PreferenceKeys::SOUND_VOLUME, click);
  // The player hears the new level at once.
  click.Play();
}

void OptionsMenu::ValueChangeCheckMenuVolume() {
  StoreVolume(*menuVolumeSlider, PreferenceKeys::MENU_VOLUME, MenuPlayer::Instance()->Sound());
}

void OptionsMenu::ShowInstructionsToggle() {
  // The click sounds for any change of the switch, including one made by onBegin when the stored
  // value differs from the scene's.
  SoundPlayer::PlayClick();
  host::DebugLog& log = GetHost().GetLog();
  if (showInstructionsToggle->IsOn()) {
    log.Write("ON");
    GetHost().GetPrefs().SetInt(PreferenceKeys::SHOW_INSTRUCTIONS, 1);
  } else {
    log.Write("OFF");
    GetHost().GetPrefs().SetInt(PreferenceKeys::SHOW_INSTRUCTIONS, 0);
  }
}

void OptionsMenu::RequestBanner() {
  // The handle is kept so that LoadMenu can close this banner on the way out.
  banner = RequestBottomBanner(GetHost().GetAds(), BANNER_ID);
}

void OptionsMenu::onAppEvent(host::AppEvent event) {
  buttons.OnAppEvent(event);
}

}  // namespace game
