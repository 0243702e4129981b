#pragma once
// The paged, draggable help popup that every help icon opens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace game {

class SlicePanel;

class HelpPanel {
  public:
    HelpPanel(std::string title, std::vector<std::string> pages);

    // Draws the dimming blocker into parent, then page 1 inside DisplayGroup, and inserts
    // DisplayGroup into parent. From then on it runs by itself until its close button is tapped;
    // the HelpPanel object itself may go away at once.
    void create(const std::shared_ptr<eng::Group>& parent);

    std::string Title;
    std::vector<std::string> HelpLines;        // one text per page; " ~ " breaks a paragraph
    std::shared_ptr<eng::Group> DisplayGroup;  // the group the player drags
    // Runs once when the player closes the panel (not when it is torn down with its screen).
    std::function<void()> OnClose;

    // The page on show (1-based; 0 before create), its group and its panel.
    int Page() const;
    std::shared_ptr<eng::Group> PanelDisplayGroup() const;
    std::shared_ptr<SlicePanel> Panel() const;
    // Shows page p (clamped to the pages there are).
    void ShowPage(int page);

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace game
