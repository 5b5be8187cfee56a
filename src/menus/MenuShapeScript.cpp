#include "menus/MenuShapeScript.h"

#include "core/Circle.h"
#include "core/Constants.h"
#include "core/Hexagon.h"
#include "core/PreferenceKeys.h"
#include "core/SpriteNames.h"
#include "core/Square.h"
#include "core/Triangle.h"

namespace game {

namespace {

using core::SpriteNames;

constexpr float SPEED_STEP = 0.05f;
constexpr float START_SPEED = 1.0f;
constexpr float MIN_SPEED = 0.5f;
constexpr float MAX_SPEED = 3.0f;
// The word label's font at a screen 1440 pixels wide.
constexpr double WORD_FONT_AT_1440 = 120.0;

std::unique_ptr<core::Shape> KindForSprite(std::string_view spriteName, host::FloatRandom& random) {
  if (spriteName == SpriteNames::MENU_CIRCLE) return std::make_unique<core::Circle>(random);
  if (spriteName == SpriteNames::MENU_TRIANGLE) return std::make_unique<core::Triangle>(random);
  if (spriteName == SpriteNames::MENU_SQUARE) return std::make_unique<core::Square>(random);
  if (spriteName == SpriteNames::MENU_HEXAGON) return std::make_unique<core::Hexagon>(random);
  return nullptr;
}

// A fraction of the safe area in pixels: the product is formed in double precision and only
// then rounded, so a button lands on the same pixel whatever the fraction's float error.
float SafeAreaPixels(float side, double fraction) {
  return static_cast<float>(static_cast<double>(side) * fraction);
}

}  // namespace

void MenuShapeScript::UploadColor(host::Color c) {
  if (host::SpriteDrawer* drawer = GetGameObject().GetSpriteDrawer()) drawer->SetColor(c);
  color = c;
}

void MenuShapeScript::UploadSprite(std::string_view spriteName) {
  host::SpriteDrawer* drawer = GetGameObject().GetSpriteDrawer();
  if (drawer == nullptr) return;
  drawer->SetSprite(GetHost().GetSprites().Find(spriteName));
  // The kind follows the sprite actually shown, not the name asked for.
  const host::Sprite* shown = drawer->GetSprite();
  if (shown == nullptr) return;
  if (auto kind = KindForSprite(shown->Name(), GetHost().GetRandom())) shape = std::move(kind);
  if (spriteChanged) spriteChanged(GetGameObject(), *shown);
}

void MenuShapeScript::UploadPosition(double x, double y) {
  host::Camera& camera = GetHost().GetCamera();
  const host::Vec3 screen{SafeAreaPixels(core::Constants::screenWidth, x),
                          SafeAreaPixels(core::Constants::screenHeight, y), 0.0f};
  const host::Vec3 world = camera.ScreenToWorld(screen);
  host::Transform& transform = GetGameObject().GetTransform();
  transform.SetPosition({world.x, world.y, transform.GetPosition().z});
  const host::Vec3 placed = transform.GetPosition();
  const host::Vec3 back = camera.WorldToScreen({placed.x, placed.y, 0.0f});
  menuShapeScreenPosition = {back.x, back.y};
}

void MenuShapeScript::BuildGUI() {
  wordStyle.fontSize = static_cast<int>(static_cast<double>(core::Constants::screenWidth) *
                                        WORD_FONT_AT_1440 / 1440.0);
  wordStyle.textColor = {0.0f, 0.0f, 0.0f, 1.0f};
  const host::Vec2 size = GetHost().GetGui().CalcSize(wordStyle, word);
  // Label-pass space has y growing downward from the top of the screen.
  const float top = GetHost().GetCamera().PixelHeight() - menuShapeScreenPosition.y;
  wordRect = {menuShapeScreenPosition.x, top, size.x, size.y};
  if (shape != nullptr) {
    wordRect.x -= shape->MoveToLeftBy(size.x);
    wordRect.y -= shape->MoveUpBy(size.y);
  }
}

float MenuShapeScript::GetX() const {
  return GetGameObject().GetTransform().GetPosition().x;
}

float MenuShapeScript::GetY() const {
  return GetGameObject().GetTransform().GetPosition().y;
}

void MenuShapeScript::onBegin() {
  if (shape != nullptr) {
    const float s = shape->CreateForMenu();
    GetGameObject().GetTransform().SetLocalScale({s, s, 0.0f});
  }
  spinningSpeed = START_SPEED;
  minSpeed = MIN_SPEED;
  maxSpeed = MAX_SPEED;
  increaseSpeed = true;
}

void MenuShapeScript::onFrame() {
  spinningSpeed = increaseSpeed ? spinningSpeed + SPEED_STEP : spinningSpeed - SPEED_STEP;
  // Both bounds look at the new speed, the upper one first.
  if (spinningSpeed >= maxSpeed) increaseSpeed = false;
  if (spinningSpeed <= minSpeed) increaseSpeed = true;
  // A step per frame, not per second: the spin is meant to follow the frame rate.
  if (host::Body2D* body = GetGameObject().GetBody()) {
    body->SetRotation(body->GetRotation() + spinningSpeed);
  }
  if (PressedObject(GetHost()) != nullptr && isClickable) PlayAudio();
}

void MenuShapeScript::PlayAudio() {
  host::SoundSource* sound = GetGameObject().GetSound(0);
  if (sound == nullptr) return;
  // Read at every press, so a volume just changed in the options is heard at once.
  sound->SetVolume(GetHost().GetPrefs().GetFloat(core::PreferenceKeys::SOUND_VOLUME, 0.0f));
  sound->Play();
}

MenuShapeScript& CreateMenuButton(host::Host& host, const MenuButtonSetup& setup) {
  host::GameObject* object =
      host.GetWorld().Instantiate(core::Constants::MENU_SHAPE, {0.0f, 0.0f, 0.0f});
  object->SetName(setup.name);
  MenuShapeScript& button = *object->GetScript<MenuShapeScript>();
  button.mainColor = setup.mainColor;
  button.flashColor = setup.flashColor;
  button.UploadSprite(setup.sprite);
  button.UploadPosition(setup.x, setup.y);
  button.BuildGUI();
  button.isClickable = true;
  return button;
}

void ForeseeMenuButton(host::Host& host, const MenuButtonSetup& setup, host::Color tint) {
  const host::Sprite* sprite = host.GetSprites().Find(setup.sprite);
  if (sprite == nullptr) return;
  // The size onBegin gives the button; the kind reads no number from the generator for it.
  const std::unique_ptr<core::Shape> kind = KindForSprite(sprite->Name(), host.GetRandom());
  const float s = kind != nullptr ? kind->CreateForMenu() : 1.0f;
  host.GetWorld().ForeseeSprite(sprite, {s, s}, tint, true);
}

void TintMenuButton(MenuShapeScript& button, host::Color color) {
  if (host::SpriteDrawer* drawer = button.GetGameObject().GetSpriteDrawer()) {
    drawer->SetColor(color);
  }
}

host::GameObject* PressedObject(host::Host& host) {
  host::Pointer& pointer = host.GetPointer();
  if (!pointer.WentDown()) return nullptr;
  const host::Vec2 at = pointer.Position();
  const host::Ray ray = host.GetCamera().ScreenPointToRay({at.x, at.y, 0.0f});
  return host.GetPhysics().Raycast({ray.origin.x, ray.origin.y},
                                   {ray.direction.x, ray.direction.y});
}

void PlaceButtonIcon(host::Widget& icon, float side, double x, double y) {
  icon.SetWidth(side);
  icon.SetHeight(side);
  icon.SetPosition({SafeAreaPixels(core::Constants::screenWidth, x),
                    SafeAreaPixels(core::Constants::screenHeight, y)});
}

}  // namespace game
