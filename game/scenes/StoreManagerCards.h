#pragma once
// "scenes.StoreManagerCards": four grades of manager pack for credits. A bought pack is opened by
// the server and its cards are dealt face up one after another; then the screen follows up on
// the pack's special card (a new roster spot, or a staff member for an empty post, hired at once
// if the player says yes). A manager with no wrestlers and no recruits is kept from spending his
// last credits here. The "Purchase Staff" tile leads to the Diamond Staff Pack offer.
#include <string>
#include <vector>

namespace game {

struct Card;

// What the reveal follows up with: the last card of the pack that is a roster spot, or a staff
// card for a post that is empty, decides; `card` is that card (none for Nothing).
struct PackFollowUp {
    enum Kind { Nothing, RosterSpot, StaffOffer } kind = Nothing;
    int card = -1;  // index in the pack
};
PackFollowUp ChooseFollowUp(const std::vector<Card>& cards);

// "Trainer", "Recruiter", "Scout" for a staff card's Params 1..3; "" otherwise.
std::string StaffRoleName(double params);

}  // namespace game
