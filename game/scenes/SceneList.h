#pragma once
// The one list of screens: each entry gives the screen's name "scenes.<N>" (game/libs/Names.h)
// and its registration (RegisterScene_<N>, defined in game/scenes/<N>.cpp; see Scenes.cpp).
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
