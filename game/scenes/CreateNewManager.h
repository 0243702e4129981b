#pragma once
// "scenes.CreateNewManager": onboarding for a device without a manager. Welcomes the player,
// asks for a manager name, creates and loads the manager, then opens the home hub.
namespace game {}  // namespace game
