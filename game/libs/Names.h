#pragma once
// Every completion event and preference key as a constant: a misspelt name then fails to
// compile instead of never firing. Screen names come from the screen list (SceneList.h).
#include "game/scenes/SceneList.h"

namespace game {

namespace scene {
#define GRAPPLE_SCENE_NAME(N) inline constexpr const char N[] = "scenes." #N;
GRAPPLE_SCENES(GRAPPLE_SCENE_NAME)
GRAPPLE_SCENES_TO_COME(GRAPPLE_SCENE_NAME)
#undef GRAPPLE_SCENE_NAME
}  // namespace scene

// Completion events of the server operations, and the end of a run of news cards.
namespace event {
inline constexpr const char AllManagerEvents_Completed[] = "AllManagerEvents_Completed";
inline constexpr const char AntiAgeWrestlernetworkListener_Completed[] =
    "AntiAgeWrestlernetworkListener_Completed";
inline constexpr const char BulkCompletionNetworkListener_Completed[] =
    "BulkCompletionNetworkListener_Completed";
inline constexpr const char BulkWrestleNetworkListener_Completed[] = "BulkWrestleNetworkListener_Completed";
inline constexpr const char EnterQuorvaniaListener_Completed[] = "EnterQuorvaniaListener_Completed";
inline constexpr const char FireRecruitsNetworkListener_Completed[] = "FireRecruitsNetworkListener_Completed";
inline constexpr const char GetEpicRookieNetworkListener_Completed[] =
    "GetEpicRookieNetworkListener_Completed";
inline constexpr const char GetHistoryNetworkListener_Completed[] = "GetHistoryNetworkListener_Completed";
inline constexpr const char GetRecruitsNetworkListener_Completed[] = "GetRecruitsNetworkListener_Completed";
inline constexpr const char GetWorldLeadersNetworkListener_Completed[] =
    "GetWorldLeadersNetworkListener_Completed";
inline constexpr const char GetWorldRecordListener_Completed[] = "GetWorldRecordListener_Completed";
inline constexpr const char LoadManagerDetailsNetworkListener_Completed[] =
    "LoadManagerDetailsNetworkListener_Completed";
inline constexpr const char ManagerResetNetworkListener_Completed[] = "ManagerResetNetworkListener_Completed";
inline constexpr const char OpenManagerPackListener_Completed[] = "OpenManagerPackListener_Completed";
inline constexpr const char OpenWrestlerPackListener_Completed[] = "OpenWrestlerPackListener_Completed";
inline constexpr const char QuorvaneTrainingListener_Completed[] = "QuorvaneTrainingListener_Completed";
inline constexpr const char RenameWrestlerListener_Completed[] = "RenameWrestlerListener_Completed";
inline constexpr const char ServerAddFriendListener_Completed[] = "ServerAddFriendListener_Completed";
inline constexpr const char ServerCreateManagerListener_Completed[] = "ServerCreateManagerListener_Completed";
inline constexpr const char ServerGetTourneyOpponentListener_Completed[] =
    "ServerGetTourneyOpponentListener_Completed";
inline constexpr const char ServerGetTourneyResultsListener_Completed[] =
    "ServerGetTourneyResultsListener_Completed";
inline constexpr const char ServerGetTourneyWrestlersRemainingListener_Completed[] =
    "ServerGetTourneyWrestlersRemainingListener_Completed";
inline constexpr const char ServerGetWrestlersFromManagerListener_Completed[] =
    "ServerGetWrestlersFromManagerListener_Completed";
inline constexpr const char ServerRecoverManagerListener_Completed[] =
    "ServerRecoverManagerListener_Completed";
inline constexpr const char ServiceRatedAppListener_Completed[] = "ServiceRatedAppListener_Completed";
inline constexpr const char ToggleIllegalNetworkListener_Completed[] =
    "ToggleIllegalNetworkListener_Completed";
inline constexpr const char UnRetireWrestlerNetworkListener_Completed[] =
    "UnRetireWrestlerNetworkListener_Completed";
inline constexpr const char UseBucksNetworkListener_Completed[] = "UseBucksNetworkListener_Completed";
inline constexpr const char UseStaffCardNetworkListener_Completed[] = "UseStaffCardNetworkListener_Completed";
inline constexpr const char WrestlerAttachedNetworkListener_Completed[] =
    "WrestlerAttachedNetworkListener_Completed";
inline constexpr const char WrestlerCompletedMatchNetworkListener_Completed[] =
    "WrestlerCompletedMatchNetworkListener_Completed";
inline constexpr const char WrestlerFiredNetworkListener_Completed[] =
    "WrestlerFiredNetworkListener_Completed";
inline constexpr const char WrestlerGetHistoryNetworkListener_Completed[] =
    "WrestlerGetHistoryNetworkListener_Completed";
inline constexpr const char WrestlerGetMatchNetworkListener_Completed[] =
    "WrestlerGetMatchNetworkListener_Completed";
inline constexpr const char WrestlerGetMatchesNetworkListener_Completed[] =
    "WrestlerGetMatchesNetworkListener_Completed";
}  // namespace event

namespace pref {
inline constexpr const char FirstTimeMessage_AmateurDivision[] = "FirstTimeMessage_AmateurDivision";
inline constexpr const char FirstTimeMessage_AntiAging[] = "FirstTimeMessage_AntiAging";
inline constexpr const char FirstTimeMessage_CreditBonus[] = "FirstTimeMessage_CreditBonus";
inline constexpr const char FirstTimeMessage_FireWrestler[] = "FirstTimeMessage_FireWrestler";
inline constexpr const char FirstTimeMessage_Friends[] = "FirstTimeMessage_Friends";
inline constexpr const char FirstTimeMessage_GetMatchup[] = "FirstTimeMessage_GetMatchup";
inline constexpr const char FirstTimeMessage_HiredARecruit[] = "FirstTimeMessage_HiredARecruit";
inline constexpr const char FirstTimeMessage_InstantRecovery[] = "FirstTimeMessage_InstantRecovery";
inline constexpr const char FirstTimeMessage_MainMenu[] = "FirstTimeMessage_MainMenu";
inline constexpr const char FirstTimeMessage_MatchBonus[] = "FirstTimeMessage_MatchBonus";
inline constexpr const char FirstTimeMessage_ProfessionalDivision[] = "FirstTimeMessage_ProfessionalDivision";
inline constexpr const char FirstTimeMessage_SemiProDivision[] = "FirstTimeMessage_SemiProDivision";
inline constexpr const char FirstTimeMessage_ServerError[] = "FirstTimeMessage_ServerError";
inline constexpr const char FirstTimeMessage_Settings[] = "FirstTimeMessage_Settings";
inline constexpr const char FirstTimeMessage_SetupMatch[] = "FirstTimeMessage_SetupMatch";
inline constexpr const char FirstTimeMessage_ShowAvailableRecruits[] =
    "FirstTimeMessage_ShowAvailableRecruits";
inline constexpr const char FirstTimeMessage_SkillImprovement[] = "FirstTimeMessage_SkillImprovement";
inline constexpr const char FirstTimeMessage_Sponsorship[] = "FirstTimeMessage_Sponsorship";
inline constexpr const char FirstTimeMessage_Staff[] = "FirstTimeMessage_Staff";
inline constexpr const char FirstTimeMessage_StoreChoice[] = "FirstTimeMessage_StoreChoice";
inline constexpr const char FirstTimeMessage_StoreManagerCards[] = "FirstTimeMessage_StoreManagerCards";
inline constexpr const char FirstTimeMessage_StoreWrestlerCards[] = "FirstTimeMessage_StoreWrestlerCards";
inline constexpr const char FirstTimeMessage_SuperstarDivision[] = "FirstTimeMessage_SuperstarDivision";
inline constexpr const char FirstTimeMessage_Trophies[] = "FirstTimeMessage_Trophies";
inline constexpr const char FirstTimeMessage_WorldRankings[] = "FirstTimeMessage_WorldRankings";
inline constexpr const char FirstTimeMessage_WrestlingMatch[] = "FirstTimeMessage_WrestlingMatch";
inline constexpr const char IllegalEnabled[] = "IllegalEnabled";
inline constexpr const char ManagerID[] = "ManagerID";
inline constexpr const char MusicEnabled[] = "MusicEnabled";
inline constexpr const char ShownRatingDialog[] = "ShownRatingDialog";
inline constexpr const char SoundEnabled[] = "SoundEnabled";
}  // namespace pref

}  // namespace game
