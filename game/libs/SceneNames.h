#pragma once
// Every screen's name, "scenes." + its module, from the one list of screens.
// The one list of screens: each entry gives the screen's name "scenes.<N>" and its maker
// (MakeScene_<N>, defined in game/scenes/<N>.cpp), which game/scenes/Scenes.cpp registers.
// A screen moves from the second list to the first when its module exists.
#define GRAPPLE_SCENES(X)          \
    X(InitializeManagerFromServer) \
    X(ServerError)                 \
    X(CreateNewManager)            \
    X(GameMainMenu)                \
    X(Settings)                    \
    X(SetupMatch)                  \
    X(GetMatchup)                  \
    X(WrestlingMatch)              \
    X(WrestleAll)                  \
    X(WrestleAllSummary)           \
    X(AttachQuorvaneEnergy)        \
    X(QuorvaneTraining)            \
    X(Trophies)                    \
    X(UnRetire)                    \
    X(Staff)                       \
    X(StoreAppStoreCredits)        \
    X(StoreAppStoreManager)        \
    X(StoreAppStoreRecovery)       \
    X(ShowAvailableRecruits)       \
    X(FireRecruits)                \
    X(Tournament)                  \
    X(TournamentWinners)           \
    X(WorldRankingsMenu)           \
    X(WorldRankingsWrestlers)      \
    X(WorldRankingsManagers)       \
    X(WorldRankingWrestlerRecords) \
    X(Friends)                     \
    X(StoreChoice)                 \
    X(StoreManagerCards)           \
    X(StoreWrestlerCards)

// Screens that the hub and others already name but that are not built yet: opening one writes a
// debug line and leaves the player where he is.
#define GRAPPLE_SCENES_TO_COME(X)

namespace game {

namespace scene {
#define GRAPPLE_SCENE_NAME(N) inline constexpr const char N[] = "scenes." #N;
GRAPPLE_SCENES(GRAPPLE_SCENE_NAME)
GRAPPLE_SCENES_TO_COME(GRAPPLE_SCENE_NAME)
#undef GRAPPLE_SCENE_NAME
}  // namespace scene

}  // namespace game
