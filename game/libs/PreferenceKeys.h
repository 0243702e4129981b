/*
 * Names the entries of the preference store, so code that writes a setting and code that reads it
 * back use the same text. The constants are plain character arrays that convert to the std::string
 * taken by GetPreference, SetPreference and RemovePreference. Being inline, they are one object
 * across all the sources that include them.
 */
#pragma once
// The keys of the stored preferences.

namespace game {

namespace pref {
// Each constant's text equals its name. The text is what the store files values under: changing it
// leaves a value saved earlier under the old key, and GetPreference then asks for a key that was
// not written.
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
// The keys from here on lack the FirstTimeMessage_ prefix, so they cannot clash with that group.
inline constexpr const char IllegalEnabled[] = "IllegalEnabled";
// Also the name of a field in the manager record, but the two are separate: decoding a reply does
// not write this preference.
inline constexpr const char ManagerID[] = "ManagerID";
// Values are stored as text, and a read may give none, so readers need a default of their own.
inline constexpr const char MusicEnabled[] = "MusicEnabled";
inline constexpr const char ShownRatingDialog[] = "ShownRatingDialog";
inline constexpr const char SoundEnabled[] = "SoundEnabled";
}  // namespace pref

}  // namespace game
