/*
 * Draws the face of a wrestler tile into a group that the caller supplies: panel, affinity badge,
 * trait column, portrait, name, figures and results strip. Drawing order is stacking order, so the
 * portrait comes through a callback in the middle, above the panel and traits and below the name.
 * The name and felt-age texts are handed back so that the caller can reach them afterwards.
 */
#include "game/classes/WrestlerTileFace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/classes/ResultsGraphic.h"
#include "game/classes/TraitPopup.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/RecruitFunctions.h"

namespace game {

namespace {
constexpr const eng::Color& kWhite = Palette::White;
constexpr const eng::Color& kBlack = Palette::Black;
constexpr const eng::Color& kYellow = Palette::Amber;
}  // namespace

WrestlerTileFace DrawWrestlerTileFace(
    const std::shared_ptr<eng::Group>& g, const Wrestler& w, const std::string& status,
    const std::function<void()>& onTraitTap,
    const std::function<void(const std::shared_ptr<eng::Group>&)>& drawPortrait) {
    WrestlerTileFace face;
    GUIModule::DisplayImage("images/LargeBorderedPanelBlue2.png", 400, 600, 0, 0, g);

    // Affinity badge, then the traits in a column under it.
    GUIModule::DrawRectangle(160, -205, 60, 60, 10, {0.45f, 0.45f, 0.45f, 1}, 2, {0.2f, 0.2f, 0.2f, 1}, g);
    GUIModule::DisplayImage("images/Affinity" + NumberText(w.WrestlerAffinity) + ".png", 50, 50, 160, -205,
                            g);
    // The squares are 58 high and 75 apart, so their centres run -130, -55, 20 and so on down.
    double traitY = -130;
    for (int trait : DrawableTraitIds(w.Traits.value_or(""), ",")) {
        auto square =
            GUIModule::DrawRectangle(160, traitY, 58, 58, 10, {1, 1, 1, 1}, 2, {0.3f, 0.3f, 0.3f, 1}, g);
        // The listener keeps its own copy of onTraitTap, since it can run after this function has
        // returned. Square and icon share it, so a tap on either calls it; an empty callback is
        // allowed.
        auto openLegend = [onTraitTap](const eng::TapEvent&) {
            if (onTraitTap) onTraitTap();
            return true;
        };
        square->addTapListener(openLegend);
        GUIModule::DisplayImage(TraitImage(trait), 50, 50, 160, traitY, g, openLegend);
        traitY += 75;
    }

    if (drawPortrait) drawPortrait(g);

    face.name = GUIModule::DisplayTextShadow({.text = w.WrestlerName,
                                              .x = 0,
                                              .y = -262,
                                              .font = "Lato-Bold",
                                              .fontSize = 36,
                                              .color = kBlack,
                                              .maxWidth = 320,
                                              .DisplayGroup = g,
                                              .ShadowColor = kWhite,
                                              .ShadowDepth = 2});

    // Ages, fame and the status.
    GUIModule::EmbossedLine(g, "Age " + NumberText(w.Age + w.CryoCount), -182, -222, 22, kWhite,
                            eng::TextAlign::Left);
    face.feltAge = GUIModule::EmbossedLine(g, "(" + NumberText(w.Age) + ")", -182, -197, 20, kYellow,
                                           eng::TextAlign::Left);
    // The felt-age text is made in either case and only hidden at a count of zero, so face.feltAge
    // is set for untreated wrestlers too.
    face.feltAge->isVisible = w.CryoCount != 0;
    GUIModule::EmbossedLine(g, NumberText(std::floor(w.RatingPoints * 10)), -12, -222, 22, kWhite,
                            eng::TextAlign::Right);
    GUIModule::DisplayImage("images/LittleStar.png", 24, 24, 4, -222, g);
    GUIModule::EmbossedLine(g, status, 118, -222, 22, kWhite, eng::TextAlign::Right);

    GUIModule::EmbossedLine(g, NumberText(w.Wins) + " Wins  " + NumberText(w.Losses) + " Losses", -10, -170,
                            22);
    if (!w.Results.empty()) {
        ResultsGraphic strip(w.Results, w.Streak);
        strip.create(g);
        strip.DisplayGroup->x = -110;
        strip.DisplayGroup->y = -142;
        if (std::abs(w.Streak) > 9) {
            // The count follows the last circle, at most ten of them 20 apart: ten results put it
            // at -110 + 200 = 90.
            const double shown = double(std::min<size_t>(w.Results.size(), 10));
            // The sign is dropped here: a losing run of 12 reads x12.
            GUIModule::EmbossedLine(g, "x" + NumberText(std::abs(w.Streak)), -110 + shown * 20, -142, 20,
                                    kWhite, eng::TextAlign::Left);
        }
    }
    return face;
}

}  // namespace game
