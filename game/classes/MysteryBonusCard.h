#pragma once
// A face-down reward card of the match summary: a plain back with a large "?" that turns over
// for good the moment a finger comes down on it. One card is one reward the match brought (a
// bonus card, an instant recovery, anti-aging, credits), one improved skill, or the lack of
// either. It draws itself and keeps no game state.
//
// Reward codes: 0 a training improvement (CardParams the skill index 0..11, StackAmount how
// often it improved), -1 no bonus won, -2 no training improvement, 1 instant recovery,
// 2 sponsorship, 3 match bonus, 4 anti-aging, 5 credits (CardParams the amount); any other code
// shows the match-bonus face.
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"

namespace game {

class MysteryBonusCard {
  public:
    // A value the caller passes either as a number or as the text of a match-text field.
    struct Field {
        std::string text;
        Field(const char* t) : text(t ? t : "") {}
        Field(std::string t) : text(std::move(t)) {}
        Field(int v);
        Field(long long v);
        Field(double v);
    };

    // Makes the card; draws nothing. Texts of digits become numbers; a code that does not read
    // as one shows the match-bonus face, and a stack amount that does not reads 1.
    MysteryBonusCard(double xPosition, double yPosition, double width, double height, const Field& cardType,
                     const Field& cardQuality, const Field& cardParams, const Field& stackAmount = 1);

    // Draws the face-down card into a new DisplayGroup, inserts it into parent and arms the
    // reveal. Once per card; the card then lives and goes with parent.
    void create(const std::shared_ptr<eng::Group>& parent);

    double xPosition = 0;
    double yPosition = 0;
    double Width = 0;
    double Height = 0;
    int CardType = 0;
    int CardQuality = 0;
    std::string CardParams;  // as the caller gave it
    int StackAmount = 1;
    std::shared_ptr<eng::Group> DisplayGroup;

    // The layers that change when the card turns over (null where there is none).
    std::shared_ptr<eng::Text> QuestionMark() const;  // the "?", then the face's main text
    std::shared_ptr<eng::Image> CardBackgroundImage() const;
    std::shared_ptr<eng::Image> TrainingImage() const;
    std::shared_ptr<eng::Image> CardFrontImage() const;
    bool Revealed() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace game
