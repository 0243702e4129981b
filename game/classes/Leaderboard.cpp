/*
 * Stacks rows by a running count: the constructor draws the heading bar and an empty scroll area,
 * and each added row takes the next slot and lengthens the scroll range.
 */
#include "game/classes/Leaderboard.h"

#include "game/classes/SlicePanel.h"

namespace game {

namespace {
constexpr double kListBottomMargin = 165;  // BACK and its caption stay uncovered
constexpr double kPanelWidth = 590, kPanelHeight = 84, kPanelCentreY = 45;
}  // namespace

Leaderboard::Leaderboard(const GUIModule::GroupPtr& group, const Layout& layout) : layout_(layout) {
    GUIModule::DrawRectangle(320, layout.barY, 640, 40, 0, {0, 0, 0, 0.7f}, 0, {0, 0, 0, 1}, group);
    list_ = GUIModule::ScrollArea(layout.x, layout.top, layout.width, yMax - kListBottomMargin - layout.top);
    group->insert(list_);
}

GUIModule::GroupPtr Leaderboard::addRow() {
    auto row = eng::Group::create();
    // rows_ still counts only the earlier rows: at rowHeight 90 the third row lands at 180, then
    // the content grows to 270.
    row->y = float(layout_.rowHeight * rows_);
    list_->insertContent(row);
    ++rows_;
    list_->setContentSize(float(layout_.width), float(layout_.rowHeight * rows_));
    return row;
}

GUIModule::GroupPtr Leaderboard::addPanelRow(const std::string& colour) {
    auto row = addRow();
    SlicePanel(kPanelWidth, kPanelHeight, layout_.width / 2, kPanelCentreY, colour).create(row);
    return row;
}

}  // namespace game
