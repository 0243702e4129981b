#pragma once
// "scenes.ShowAvailableRecruits": the manager's recruits in a swipe carousel of recruit cards.
// HIRE takes the centred recruit into a free roster spot; FIRE marks recruits (CANCEL unmarks)
// and REFRESH fires the marked ones through "scenes.FireRecruits".
namespace game {}  // namespace game
