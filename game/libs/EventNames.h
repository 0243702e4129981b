/*
 * Holds the names under which completion events are dispatched and listened for, one constant per
 * event, each with a text equal to its identifier. Sender and listener must use the same constant,
 * since the text is what ties them together. The compiler catches a misspelt identifier but not
 * the choice of a wrong existing one, and several names differ by only a few letters. Being
 * inline, each array is one object shared by all the sources that include the header.
 */
#pragma once
// The completion events of the server operations and the end of a run of news cards: a
// misspelt name fails to compile instead of never firing.

namespace game {

namespace event {
// Entries stand in alphabetical order, which makes a duplicate or a near-identical name easy to
// spot when adding one.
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
// Differs from WrestlerGetHistoryNetworkListener_Completed only by the prefix; a listener on one
// does not hear the other.
inline constexpr const char GetHistoryNetworkListener_Completed[] = "GetHistoryNetworkListener_Completed";
inline constexpr const char GetRecruitsNetworkListener_Completed[] = "GetRecruitsNetworkListener_Completed";
inline constexpr const char GetWorldLeadersNetworkListener_Completed[] =
    "GetWorldLeadersNetworkListener_Completed";
inline constexpr const char GetWorldRecordListener_Completed[] = "GetWorldRecordListener_Completed";
inline constexpr const char LoadManagerDetailsNetworkListener_Completed[] =
    "LoadManagerDetailsNetworkListener_Completed";
// A card pack was bought (dispatched by the pack itself).
inline constexpr const char ManagerCardPackTouched_Completed[] = "ManagerCardPackTouched_Completed";
inline constexpr const char ManagerResetNetworkListener_Completed[] = "ManagerResetNetworkListener_Completed";
// ServiceOpenManagerPack passes this along with the callback that fills
// CurrentManager.NewManagerPack, so a listener finds the opened pack there and not in the name.
inline constexpr const char OpenManagerPackListener_Completed[] = "OpenManagerPackListener_Completed";
// The counterpart for ServiceOpenWrestlerPack, whose result goes to CurrentManager.NewRecruits.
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
// Kept apart from OpenWrestlerPackListener_Completed, which belongs to the server request that
// opens a pack.
inline constexpr const char WrestlerCardPackTouched_Completed[] = "WrestlerCardPackTouched_Completed";
inline constexpr const char WrestlerCompletedMatchNetworkListener_Completed[] =
    "WrestlerCompletedMatchNetworkListener_Completed";
inline constexpr const char WrestlerFiredNetworkListener_Completed[] =
    "WrestlerFiredNetworkListener_Completed";
inline constexpr const char WrestlerGetHistoryNetworkListener_Completed[] =
    "WrestlerGetHistoryNetworkListener_Completed";
// One letter group short of WrestlerGetMatchesNetworkListener_Completed below; swapping the two
// compiles, and the listener then waits for the wrong event.
inline constexpr const char WrestlerGetMatchNetworkListener_Completed[] =
    "WrestlerGetMatchNetworkListener_Completed";
inline constexpr const char WrestlerGetMatchesNetworkListener_Completed[] =
    "WrestlerGetMatchesNetworkListener_Completed";
}  // namespace event

}  // namespace game
