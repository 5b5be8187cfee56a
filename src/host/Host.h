#pragma once
#include "host/Ads.h"
#include "host/Application.h"
#include "host/Calendar.h"
#include "host/Camera.h"
#include "host/Clock.h"
#include "host/DebugLog.h"
#include "host/Events.h"
#include "host/GameObject.h"
#include "host/GameRecord.h"
#include "host/Gui.h"
#include "host/History.h"
#include "host/Input.h"
#include "host/Physics.h"
#include "host/Preferences.h"
#include "host/Random.h"
#include "host/SceneBehaviour.h"
#include "host/Scenes.h"
#include "host/Sound.h"
#include "host/Sprites.h"
#include "host/Texts.h"
#include "host/Time.h"
#include "host/Widgets.h"
#include "host/World.h"

namespace host {

/// Every service the game may ask of its host. One per run, living longer than any scene.
class Host {
 public:
  virtual ~Host() = default;

  virtual Clock& GetClock() = 0;
  virtual Time& GetTime() = 0;
  virtual DebugLog& GetLog() = 0;
  virtual FloatRandom& GetRandom() = 0;
  virtual Pointer& GetPointer() = 0;
  virtual Camera& GetCamera() = 0;
  virtual Physics2D& GetPhysics() = 0;
  virtual Gui& GetGui() = 0;
  virtual Ui& GetUi() = 0;
  virtual World& GetWorld() = 0;
  virtual SceneManager& GetScenes() = 0;
  virtual Preferences& GetPrefs() = 0;
  /// The finished games, kept beside the preferences.
  virtual History& GetHistory() = 0;
  virtual const Calendar& GetCalendar() const = 0;
  virtual Application& GetApp() = 0;
  virtual Ads& GetAds() = 0;
  virtual SpriteLibrary& GetSprites() = 0;
  virtual SoundLibrary& GetSounds() = 0;
  virtual EventSink& GetEvents() = 0;
  /// The texts in the player's language.
  virtual const Texts& GetTexts() const = 0;
};

}  // namespace host
