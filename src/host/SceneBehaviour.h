#pragma once

namespace host {

class GameObject;
class Host;

/// What the platform and the keyboard ask of the game, as a phone app would hear it.
enum class AppEvent {
  Hidden,       ///< The window or page was minimised or hidden: nobody can see the game.
  Shown,        ///< It can be seen again.
  FocusLost,    ///< Another window took the input; the game may still be seen.
  FocusGained,  ///< The input is back.
  Back,         ///< The phone's Back, or a Back key: the screen's own way back.
  Escape,       ///< The Escape key: Back on a keyboard, where it is easily pressed twice.
  TogglePause,  ///< Space or P: what the game's pause switch does.
  ToggleSound,  ///< M: what the game's sound switch does.
};

/// Whether `event` asks for the screen's way back: Back or Escape.
constexpr bool IsBack(AppEvent event) {
  return event == AppEvent::Back || event == AppEvent::Escape;
}

/// A scene script. The host calls its hooks on the main thread:
/// - onCreate while the object is being made (for a template: during Instantiate);
/// - onBegin once, later, before the object's first frame, physics step or label pass, so the
///   set-up calls its maker makes right after making it run in between;
/// - onFrame once per frame; onPhysicsStep once per fixed step (50 a second);
/// - onDrawGui in the label pass, the only time immediate-mode labels may be drawn;
/// - onContact when a contact of the object's body with another body begins;
/// - onPress when the pointer goes down over the object's collider;
/// - onAppEvent for each platform or key event of the frame, while the frame's input is read,
///   after the pointer's buttons and onPress.
/// A script destroyed with its object gets no further hooks.
class SceneBehaviour {
 public:
  virtual ~SceneBehaviour() = default;

  virtual void onCreate() {}
  virtual void onBegin() {}
  virtual void onFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onDrawGui() {}
  virtual void onContact(GameObject& /*other*/) {}
  virtual void onPress() {}
  virtual void onAppEvent(AppEvent /*event*/) {}

  /// The object this script is attached to; legal from onCreate on.
  GameObject& GetGameObject() const { return *object_; }
  /// The host's services; legal from onCreate on.
  Host& GetHost() const { return *host_; }

  /// Called by the host when it attaches the script, before onCreate; not for game code.
  void BindToHost(GameObject& object, Host& host) {
    object_ = &object;
    host_ = &host;
  }

 private:
  GameObject* object_ = nullptr;
  Host* host_ = nullptr;
};

}  // namespace host
