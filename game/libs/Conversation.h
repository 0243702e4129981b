#pragma once
// Tap-through speech bubbles for the first-time tutorials; progress in ConversationStage.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace game {

// Draws one speech bubble with its top-left corner at (x, y); returns its height.
double DrawSpeechBubble(double x, double y, double width, const std::shared_ptr<eng::Group>& group,
                        const std::string& text, const std::string& font, double fontSize);

// Covers group with a tap-swallowing shade and plays the lines one bubble at a time.
// ConversationStage: 1 at once, then the number of each bubble that has fully slid in, and
// lines.size() + 1 once the last is tapped away (the cover then leaves when removeWhenDone).
void PlayConversation(const std::vector<std::string>& lines, const std::shared_ptr<eng::Group>& group,
                      bool removeWhenDone = true);

}  // namespace game
