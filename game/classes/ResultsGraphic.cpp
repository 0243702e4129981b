/*
 * Turns a string of match letters into a row of circles, picking a win or loss image and a letter
 * for each match, and gathers them in one group.
 */
#include "game/classes/ResultsGraphic.h"

#include <algorithm>

#include "game/libs/GUIModule.h"

namespace game {

ResultsGraphic::ResultsGraphic(std::optional<std::string> results, int streak)
    : Results(std::move(results)), Streak(streak), DisplayGroup(eng::Group::create()) {}

void ResultsGraphic::create(const std::shared_ptr<eng::Group>& parent) {
    if (Results && !Results->empty()) {
        // The newest ten, newest first.
        std::string recent = Results->size() > 10 ? Results->substr(Results->size() - 10) : *Results;
        std::reverse(recent.begin(), recent.end());
        for (size_t i = 0; i < recent.size(); ++i) {
            const char r = recent[i];
            // Circle and letter are chosen separately: D and Q both show an X, and only the circle
            // tells a win by DQ from a loss by DQ.
            const bool win = r == 'W' || r == 'D';
            const char* letter = r == 'W' ? "W" : (r == 'D' || r == 'Q') ? "X" : "L";
            // The step equals the circle's width, so neighbours just touch; the tenth stands at 9
            // * 20 = 180.
            const double x = double(i) * 20;
            GUIModule::DisplayImage(win ? "images/WinCircle.png" : "images/LossCircle.png", 20, 20, x, 0,
                                    DisplayGroup);
            GUIModule::DisplayText({.text = letter,
                                    .x = x + 1,
                                    .y = 0,
                                    .font = "Lato-Bold",
                                    .fontSize = 11,
                                    .DisplayGroup = DisplayGroup});
        }
    }
    if (parent) parent->insert(DisplayGroup);
}

}  // namespace game
