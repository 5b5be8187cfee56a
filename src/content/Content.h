#pragma once
#include <array>
#include <string_view>

#include "core/SceneNames.h"
#include "host/Host.h"

namespace content {

/// The name of the catalogues of the game's texts: <locale>/<language>/LC_MESSAGES/<domain>.mo.
inline constexpr std::string_view TEXT_DOMAIN = "mathdrift";

/// The screens with a banner at the bottom, by their scenes' names, in the order the ad
/// identifier file lists their units.
inline constexpr std::array<std::string_view, 5> BANNER_SCREENS = {
    core::SceneNames::MAIN_MENU, core::SceneNames::GAME, core::SceneNames::OPTIONS_MENU,
    core::SceneNames::BEST_SCORE, core::SceneNames::GAME_OVER};

class Easel;

/// Registers everything a run needs before its first scene: art, sounds, the object
/// templates and the seven scenes. The pictures are taken from `easel` when given (one that an
/// ArtAhead draws onto, which must outlive the host's sprites), else each is drawn when first
/// shown.
void InstallContent(host::Host& host, Easel* easel = nullptr);

// The pieces, each in a file of its own.

/// The answer-shape template "Circle" (tag "Shape").
void RegisterAnswerShapeTemplate(host::Host& host);
/// The menu-shape template "CircleMenu".
void RegisterMenuShapeTemplate(host::Host& host);
/// The persistent players' template "Players": the menu, music and sound players.
void RegisterPlayerTemplates(host::Host& host);

void RegisterGameScene(host::Host& host);
void RegisterMainMenuScene(host::Host& host);
void RegisterOptionsMenuScene(host::Host& host);
void RegisterBestScoreScene(host::Host& host);
void RegisterGameOverScene(host::Host& host);
void RegisterInstructionsScene(host::Host& host);
void RegisterLoadingScene(host::Host& host);

/// Makes the three persistent players as objects of the scene being built, the way the main
/// menu holds them. Tests that start in another scene call it to stand in for the main menu.
void AddPersistentPlayers(host::Host& host);

/// A full-screen background picture behind everything else of a scene.
void AddBackground(host::Host& host);

}  // namespace content
