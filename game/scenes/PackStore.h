#pragma once
// What the store screens share: the caption bars and tiles, the balance lines, and for the two
// pack stores the base screen that draws the four packs and runs a purchase up to the server's
// answer (the lock for the rest of the visit, the glide to the centre, the backdrop and the busy
// overlay, the request after its delay).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/classes/CardPack.h"
#include "game/libs/GUIModule.h"
#include "game/scenes/GameScene.h"

namespace game {

// A dark rounded bar with an embossed caption, centred at (x, y).
void DrawCaptionBar(const GUIModule::GroupPtr& group, const std::string& caption, double x, double y,
                    double width);
// A caption bar over a blue body panel centred at (x, y); returns the body's tap area.
GUIModule::RectPtr DrawStoreTile(const GUIModule::GroupPtr& group, const std::string& caption, double x,
                                 double y, double width, double height);
// A label, its picture and the figure on one line, starting at x.
void DrawBalance(const GUIModule::GroupPtr& group, const std::string& label, const std::string& image,
                 double imageW, double imageH, long long figure, double x, double y);

// A store screen: plays its conversations.
class StoreScene : public GameScene {
  protected:
    // Plays lines as tap-through bubbles over the screen (removed after the last tap) and calls
    // onShown once the bubble numbered shownBubble has slid in (polled every 100 ms).
    void talk(const std::vector<std::string>& lines, int shownBubble, std::function<void()> onShown);
};

class PackStore : public StoreScene {
  protected:
    explicit PackStore(bool managerPacks) : managerPacks_(managerPacks) {}

    // Background, the credits line, the title on its bar, the four packs made with the credits
    // of now, and BACK at the bottom right (on release, only before a purchase).
    void drawStore(const std::string& title);
    // The buy step, run as soon as a pack is bought (the packs are locked and the bought one
    // glides to the centre meanwhile).
    virtual void buy() = 0;

    // The backdrop fades in behind the bought pack, the busy overlay covers all, and `send` runs
    // after delayMs; onAnswer gets the operation's completion.
    void prepareRequest(std::function<Answer()> send, Answer::Then onAnswer, double delayMs);
    void removeBusyOverlay();

    // Fades obj in while moving it to (x, y) in 300 ms, delayMs from now.
    void moveIn(const std::shared_ptr<eng::DisplayObject>& obj, double x, double y, double delayMs);

    void onLeave() override;

    bool purchased() const { return purchased_; }
    CardPack* boughtPack() const { return bought_; }
    // Above the backdrop and the bought pack: where the reveal draws.
    const GUIModule::GroupPtr& revealLayer() const { return revealLayer_; }
    // The price goes back onto the credits (the rookie guard); leaving then gives nothing more.
    void refund();

  private:
    void onPurchase();

    bool managerPacks_;
    std::vector<std::shared_ptr<CardPack>> packs_;
    CardPack* bought_ = nullptr;
    bool purchased_ = false;
    bool sent_ = false;
    bool refunded_ = false;
    GUIModule::GroupPtr busy_;
    GUIModule::GroupPtr revealLayer_;
};

}  // namespace game
