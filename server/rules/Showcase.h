#pragma once
// The showcase start (off unless the server is started with it): a new manager begins with
// something for every wrestler-care screen to act on, so a walk through them needs no weeks of
// play first.
#include "server/Model.h"
#include "server/rules/Matches.h"
#include "server/rules/Stables.h"
#include "server/rules/World.h"

namespace grapple_server {

// Credits the showcase adds: enough for a training session, an age reduction and a comeback.
constexpr int64_t kShowcaseCredits = 100000;

// On top of the starting stable: one Quorvane energy, the credits, a first wrestler famous
// enough to rename with a few matches behind him and room to train, and a retired wrestler in
// the hall of fame. Saves everything.
void ShowcaseStart(World& world, Stables& stables, Matches& matches, Manager& m);

}  // namespace grapple_server
