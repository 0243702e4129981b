/*
 * Draws the profile of one recruit into a group: panel, skill average, affinity, traits, portrait,
 * facts and skill bars. The card keeps a copy of the recruit and an average worked out at
 * construction, and create reads both. Everything is placed relative to the group's origin and
 * goes in from back to front, starting with the panel. The FIRED stamp is separate: setFired adds
 * it to the group or takes it off again, and it belongs after create, since the panel would
 * otherwise be inserted later than the stamp.
 */
#include "game/classes/RecruitedWrestlerCard.h"

#include <string>

#include "game/classes/TraitPopup.h"
#include "game/classes/WrestlerDetailsSkill.h"
#include "game/libs/GameState.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/RecruitFunctions.h"

namespace game {

namespace {

// Columns and rows, relative to the anchor; the panel runs from 238 above it to 438 below.
constexpr double kLeftX = -160, kTraitX = -188, kRightX = 160;
// Two columns 155 apart hold six rows 60 apart, which run from y -5 to 295. The hit-point bar
// follows 65 below the last row.
constexpr double kBarLeftX = -135, kBarRightX = 20, kBarTopY = -5, kBarRowGap = 60, kHitPointsGap = 65;

// Columns with less room pass a smaller maxWidth than the default, as the trait column does with
// 70.
void label(const std::shared_ptr<eng::Group>& g, const std::string& text, double x, double y, double size,
           const eng::Color& color, double maxWidth = 150) {
    GUIModule::DisplayText({.text = text,
                            .x = x,
                            .y = y,
                            .fontSize = size,
                            .color = color,
                            .maxWidth = maxWidth,
                            .DisplayGroup = g});
}

// Both the recruit record and its list may be absent, which counts as not new. The match is by
// exact name, so recruits who share a name are treated alike.
bool isNewRecruit(const std::string& name) {
    if (!CurrentManager.NewRecruits || !CurrentManager.NewRecruits->RecruitedWrestlers) return false;
    for (const auto& r : *CurrentManager.NewRecruits->RecruitedWrestlers)
        if (r.WrestlerName == name) return true;
    return false;
}

}  // namespace

// May be called repeatedly with the same value. Whether the stamp is already drawn is told by
// FiredRectangle and not by the flag, which has been overwritten by then.
void RecruitCardGroup::setFired(bool fired) {
    Fired = fired;
    if (!fired) {
        if (FiredRectangle) FiredRectangle->removeSelf();
        // Both handles are emptied along with the removal, so a later setFired(true) draws the
        // stamp afresh.
        FiredRectangle.reset();
        FiredText.removeSelf();
        FiredText = {};
        return;
    }
    if (FiredRectangle) return;
    // The group must already be owned by a shared_ptr, so this cannot be called from its
    // constructor.
    auto self = std::static_pointer_cast<eng::Group>(shared_from_this());
    FiredRectangle = GUIModule::DrawRectangle(180, -212, 100, 40, 10, {0.85f, 0.05f, 0.05f, 0.9f}, 3,
                                              Palette::Black, self);
    FiredText = GUIModule::DisplayTextShadow({.text = "FIRED",
                                              .x = 180,
                                              .y = -212,
                                              .fontSize = 28,
                                              .color = Palette::White,
                                              .DisplayGroup = self});
}

// The average is taken once here. Later edits to the copied skills would change the bars but not
// the badge.
RecruitedWrestlerCard::RecruitedWrestlerCard(const game::RecruitedWrestler& recruit)
    : RecruitedWrestler(recruit), AverageSkillValue(AverageSkillValueOf(recruit)) {}

void RecruitedWrestlerCard::create(const std::shared_ptr<eng::Group>& g) {
    const game::RecruitedWrestler& r = RecruitedWrestler;
    // Centred at y 100 with a height of 676, which gives the extent from -238 to 438 that the rows
    // have to stay within.
    GUIModule::DisplayImage("images/LargeBorderedPanelBlue2.png", 480, 676, 0, 100, g);

    // Skill average on the tier's badge.
    label(g, "Skill Avg", kLeftX, -172, 18, Palette::White);
    // The tier name is part of the image path, so each name RecruitTierName returns needs a
    // Sponsor image to match. Badge and number both come from AverageSkillValue.
    const std::string tier = RecruitTierName(RecruitTierOf(AverageSkillValue));
    GUIModule::DisplayImage("images/Sponsor" + tier + ".png", 60, 68, kLeftX, -128, g);
    GUIModule::DisplayTextShadow({.text = SkillAverageText(AverageSkillValue),
                                  .x = kLeftX,
                                  .y = -128,
                                  .fontSize = 20,
                                  .color = Palette::Black,
                                  .maxWidth = 56,
                                  .DisplayGroup = g,
                                  .ShadowColor = Palette::White,
                                  .ShadowDepth = 1});

    label(g, "Affinity", kLeftX, -76, 18, Palette::White);
    GUIModule::DrawRectangle(kLeftX, -32, 70, 70, 8, {0.8f, 0.8f, 0.8f, 1}, 2, Palette::Black, g);
    // An affinity that cannot be drawn leaves the grey box empty, and no image path is built from
    // it.
    if (DrawableAffinity(r.WrestlerAffinity))
        GUIModule::DisplayImage("images/Affinity" + std::to_string(r.WrestlerAffinity) + ".png", 60, 60,
                                kLeftX, -32, g);

    // Traits down the left edge; any of them opens the whole legend over the screen.
    label(g, "Traits", kTraitX, 16, 18, Palette::White, 70);
    // The listener is stored on children of this group, so a strong pointer would make the group
    // keep itself alive.
    std::weak_ptr<eng::Group> card = g;
    auto openLegend = [card](const eng::TapEvent&) {
        auto held = card.lock();
        if (!held) return true;
        // The parent is looked up at the tap, not now, because the card may be inserted or moved
        // after create. The legend goes into the parent so that it lies over the whole screen; a
        // card without a parent shows it inside itself.
        eng::Group* screen = held->parent();
        TraitPopup legend;
        legend.create(screen ? std::static_pointer_cast<eng::Group>(screen->shared_from_this()) : held);
        return true;
    };
    // Boxes 70 high stand 75 apart, which leaves 5 between them. They are centred at 58, 133, 208,
    // 283 and 358, so a fifth ends at 393, while a sixth would end at 468, beyond the panel's
    // lower edge at 438.
    double traitY = 58;
    for (int id : DrawableTraitIds(r.Traits)) {
        auto box = GUIModule::DrawRectangle(kTraitX, traitY, 70, 70, 8, Palette::White, 2, Palette::Black, g);
        // Box and icon both get the listener, since the icon covers all but a 5-unit rim of the
        // box and a tap on either should open the legend.
        box->addTapListener(openLegend);
        GUIModule::DisplayImage("images/Trait" + std::to_string(id) + ".png", 60, 60, kTraitX, traitY, g,
                                openLegend);
        traitY += 75;
    }

    // The picture gets a group of its own so that it can be moved as a whole, here 100 above the
    // origin.
    auto portrait = eng::Group::create();
    portrait->y = -100;
    g->insert(portrait);
    // Kept in a member so that the picture object lasts beyond this call; another call to create
    // would replace it.
    picture_ = std::make_unique<WrestlerPicture>(150, 150, r.Picture, false, false);
    picture_->create(portrait);

    GUIModule::DisplayTextShadow({.text = r.WrestlerName,
                                  .x = 0,
                                  .y = -205,
                                  .fontSize = 36,
                                  .color = Palette::Black,
                                  .maxWidth = 250,
                                  .DisplayGroup = g,
                                  .ShadowColor = Palette::White,
                                  .ShadowDepth = 1});

    // Values are held as double so that whole numbers and fractions go through the same NumberText
    // call.
    struct Fact {
        const char* name;
        double value;
    };
    const Fact facts[] = {{"Age", double(r.Age)},
                          {"Training Skill", r.Training},
                          {"Max Quorvane Train", double(r.MaxQuorvaneTraining)}};
    // The labels stand at -175, -115 and -55 with each value 24 below, so the last one, at -31,
    // stays above the first bar row at -5.
    double factY = -175;
    for (const Fact& f : facts) {
        label(g, f.name, kRightX, factY, 16, Palette::White, 130);
        label(g, NumberText(f.value), kRightX, factY + 24, 22, Palette::LightGrey, 140);
        factY += 60;
    }

    // Bars are placed by the screen's corners; undo that so they stand where the card says.
    struct Bar {
        const char* name;
        const char* abbreviation;
        double value;
    };
    // Each column needs exactly six entries, because the loop below walks both with one fixed
    // count.
    const Bar left[] = {{"Aerial", "AER", r.SkillAerial},     {"Agility", "AGI", r.SkillAgility},
                        {"Charisma", "CHA", r.SkillCharisma}, {"Consistency", "CON", r.SkillConsistency},
                        {"Defense", "DEF", r.SkillDefense},   {"Endurance", "END", r.SkillEndurance}};
    const Bar right[] = {{"Finishing", "FIN", r.SkillFinishing},  {"Illegal", "ILL", r.SkillIllegal},
                         {"Power", "POW", r.SkillPower},          {"Recovery", "REC", r.SkillRecovery},
                         {"Will Power", "WIL", r.SkillWillPower}, {"Wrestling", "WRE", r.SkillWrestling}};
    // The signs differ because the bar's own placement subtracts xMin but adds yMin. With xMin -20
    // and yMin -40, the spot -135, -5 is passed as -155, 35 and ends up at -135, -5 again.
    auto bar = [&](const Bar& b, double x, double y) {
        WrestlerDetailsSkill(b.name, b.abbreviation, b.value, 0, false, x + xMin, y - yMin).create(g);
    };
    for (int i = 0; i < 6; ++i) {
        bar(left[i], kBarLeftX, kBarTopY + i * kBarRowGap);
        bar(right[i], kBarRightX, kBarTopY + i * kBarRowGap);
    }
    // Placed midway between the two columns, at x (-135 + 20) / 2 = -57.5 and y -5 + 300 + 65 =
    // 360.
    bar({"Hit Points", "HP", r.HitPoints}, (kBarLeftX + kBarRightX) / 2,
        kBarTopY + 5 * kBarRowGap + kHitPointsGap);

    // Checked once, while drawing, so a card already on screen does not follow later changes to
    // the recruit list. The mark sits in the corner opposite the FIRED stamp, so both can show
    // together.
    if (isNewRecruit(r.WrestlerName))
        GUIModule::DisplayEmbossedText({.text = "NEW",
                                        .x = -200,
                                        .y = -212,
                                        .fontSize = 18,
                                        .color = Palette::DeepRed,
                                        .DisplayGroup = g,
                                        .strokeColor = Palette::Black});
}

}  // namespace game
