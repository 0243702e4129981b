/*
 * Draws the pieces the store screens share and carries one pack purchase from the touch to the
 * server request. drawStore lays out the packs and listens for the store's purchase event. That
 * event leads to onPurchase, which locks the screen, finds the bought pack and calls the derived
 * screen's buy(). prepareRequest then covers the screen and queues the request. The flags
 * purchased_, sent_ and refunded_ record how far things have gone, and onLeave uses them to decide
 * whether the price goes back.
 */
#include "game/scenes/PackStore.h"

#include <utility>

#include "engine/time/Runtime.h"
#include "game/classes/SlicePanel.h"
#include "game/libs/Conversation.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"

namespace game {

void DrawCaptionBar(const GUIModule::GroupPtr& group, const std::string& caption, double x, double y,
                    double width) {
    GUIModule::DrawRectangle(x, y, width, 46, 10, Palette::PanelFill, 2, Palette::PanelEdge, group);
    GUIModule::DisplayEmbossedText(
        {.text = caption, .x = x, .y = y, .fontSize = 26, .maxWidth = width - 24, .DisplayGroup = group});
}

GUIModule::RectPtr DrawStoreTile(const GUIModule::GroupPtr& group, const std::string& caption, double x,
                                 double y, double width, double height) {
    SlicePanel body(width, height, x, y, "Blue");
    body.create(group);
    // The bar is centred 20 above the body's top edge. For y = 300 and height = 200 the edge is at
    // 200 and the 46-high bar runs from 157 to 203, so it overlaps the body slightly.
    DrawCaptionBar(group, caption, x, y - height / 2 - 20, width);
    // The whole body takes the tap; what is drawn on it later lets it through.
    auto area = GUIModule::DrawRectangle(x, y, width, height, 0, {0, 0, 0, 0}, 0, {0, 0, 0, 0}, group);
    // The rectangle is drawn fully transparent, so it is marked explicitly as a target for
    // touches.
    area->isHitTestable = true;
    return area;
}

void DrawBalance(const GUIModule::GroupPtr& group, const std::string& label, const std::string& image,
                 double imageW, double imageH, long long figure, double x, double y) {
    GUIModule::DisplayEmbossedText({.text = label,
                                    .x = x,
                                    .y = y,
                                    .fontSize = 24,
                                    .align = eng::TextAlign::Left,
                                    .DisplayGroup = group});
    // Offsets are fixed, not measured: with x = 30 the picture is centred at 140 and the figure
    // starts at 165, so a long label or a wide picture would run into its neighbour.
    GUIModule::DisplayImage(image, imageW, imageH, x + 110, y, group);
    GUIModule::DisplayEmbossedText({.text = std::to_string(figure),
                                    .x = x + 135,
                                    .y = y,
                                    .fontSize = 24,
                                    .color = {1, 0.86f, 0.2f, 1},
                                    .maxWidth = 250,
                                    .align = eng::TextAlign::Left,
                                    .DisplayGroup = group});
}

void PackStore::drawStore(const std::string& title) {
    standardFrame({.onBack =
                       [this] {
                           if (!purchased_) goTo(scene::StoreChoice);
                       },
                   .backX = GUIModule::kRoundButtonRightX});
    DrawBalance(view(), "Credits", "images/SimpleCoin.png", 30, 30, CurrentManager.Credits, 30, yMin + 90);
    DrawCaptionBar(view(), title, 320, yMin + 150, 520);

    // Affordability is settled now, with the credits of this moment.
    const long long credits = CurrentManager.Credits;
    for (const CardPack::Grade& g : CardPack::Grades()) {
        auto pack = std::make_shared<CardPack>(g.x, yMin + CardPack::kRowY, g.PackType, g.TextColor, g.Price,
                                               credits, managerPacks_);
        pack->create(view());
        packs_.push_back(std::move(pack));
    }
    // The kind of store selects the event, so a purchase of the other kind does not start this
    // screen's buy step.
    listen(managerPacks_ ? event::ManagerCardPackTouched_Completed : event::WrestlerCardPackTouched_Completed,
           Listener([this] { onPurchase(); }));
}

void PackStore::onPurchase() {
    // One pack a visit: the lock is set inside the touch that bought.
    if (purchased_) return;
    purchased_ = true;
    for (const auto& p : packs_) {
        p->Touchable = false;
        // The bought pack is recognised by its type alone; should two packs share a type, the
        // first in the row is taken.
        if (p->PackType == CurrentManager.PackTypePurchased && !bought_) bought_ = p.get();
    }
    if (bought_) {
        bought_->hidePackPanel();
        // The targets are distances from the pack's own place to the centre: a pack with xPosition
        // 170 gets x = 150. The vertical centre matches the busy overlay at yMin + 480.
        eng::Transition::to(
            bought_->DisplayGroup,
            {.time = 400, .x = float(320 - bought_->xPosition), .y = float(480 - CardPack::kRowY)});
    }
    // Runs at once, without waiting for the 400 ms glide.
    buy();
}

void PackStore::prepareRequest(std::function<Answer()> send, Answer::Then onAnswer, double delayMs) {
    // Only a backdrop: taps go through it to what lies beneath.
    auto backdrop = GUIModule::DrawRectangle(_W / 2, _H / 2, VisibleWidth(), VisibleHeight(), 0, {0, 0, 0, 1},
                                             0, {}, view());
    backdrop->alpha = 0;
    eng::Transition::to(backdrop, {.time = 400, .alpha = 0.8f});
    // The backdrop was added last and would hide the bought pack, so the pack is raised again. The
    // reveal layer and the busy overlay are added after this and end up above both.
    if (bought_) bought_->DisplayObject::toFront();
    revealLayer_ = eng::Group::create();
    view()->insert(revealLayer_);
    busy_ = GUIModule::ShowBusyOverlay(view(), "Processing Purchase...", 0.7, 320, yMin + 480);

    request(
        [this, send = std::move(send)] {
            // Set when the delayed request really starts, not when it is queued. From here on,
            // leaving the screen no longer gives the price back.
            sent_ = true;
            return send();
        },
        std::move(onAnswer), delayMs);
}

void PackStore::removeBusyOverlay() {
    if (busy_) busy_->removeSelf();
    busy_.reset();
}

void StoreScene::talk(const std::vector<std::string>& lines, int shownBubble, std::function<void()> onShown) {
    PlayConversation(lines, view(), true);
    // The callback must cancel its own timer, but the handle exists only after the callback has
    // been handed over, so both share this slot.
    auto watch = std::make_shared<eng::TimerHandle>();
    *watch = after(
        100,
        [watch, shownBubble, onShown = std::move(onShown)] {
            // With shownBubble = 1 the poll keeps waiting at stage 1 and fires at stage 2. The
            // timer is cancelled first, so onShown runs once.
            if (ConversationStage <= shownBubble) return;
            watch->cancel();
            onShown();
        },
        0);
}

void PackStore::moveIn(const std::shared_ptr<eng::DisplayObject>& obj, double x, double y, double delayMs) {
    // Held weakly, so an object removed during the delay is not kept alive and the move is simply
    // skipped.
    std::weak_ptr<eng::DisplayObject> weak = obj;
    auto start = [weak, x, y] {
        if (auto o = weak.lock())
            eng::Transition::to(o, {.time = 300, .x = float(x), .y = float(y), .alpha = 1});
    };
    if (delayMs > 0)
        after(delayMs, start);
    else
        start();
}

void PackStore::refund() {
    // Without a bought pack there is no price to return, and the flag keeps a second call, such as
    // the one from onLeave, from crediting it twice.
    if (refunded_ || !bought_) return;
    refunded_ = true;
    CurrentManager.Credits += bought_->Price;
}

void PackStore::onLeave() {
    // Left before the pack was asked for: the purchase never happened.
    if (purchased_ && !sent_) refund();
}

}  // namespace game
