/*
 * Shows a manager's history: a table of his richest weeks above a swipe carousel of retired
 * wrestlers. Opening the scene installs the two hooks, draws the frame and requests the history;
 * loaded() then draws both parts from CurrentManager.History. The week helpers read plain text
 * records, with credits and rank in the comma fields of Details and the date in EventDate.
 * Choosing a wrestler to un-retire stores him in CurrentManager.UnRetireWrestler, which the next
 * scene reads when it is created.
 */
#include "game/scenes/Trophies.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/scene/Scene.h"
#include "engine/widgets/ScrollView.h"
#include "game/classes/HallOfFameWrestler.h"
#include "game/classes/SlicePanel.h"
#include "game/classes/SwipeCarousel.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/UtilityFunctions.h"
#include "game/scenes/GameMainMenu.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

// Empty text fails, and so does a sign or a space, which a number reader might accept.
bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The parts are cut by position and the characters between them are not checked.
// "2015-01-05T00:00:00" gives "2015", "01" and "05", and so "Jan 5, 2015". The day is checked for
// digits but not against the length of the month.
std::optional<std::string> TopWeekDateText(const std::string& d) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (d.size() < 10) return std::nullopt;
    const std::string year = d.substr(0, 4), month = d.substr(5, 2), day = d.substr(8, 2);
    if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return std::nullopt;
    // The range 1 to 12 keeps the index into kMonths within 0 to 11.
    const auto m = ReadWholeNumber(month, 1, 12);
    if (!m) return std::nullopt;
    // The day goes through a number to lose its leading zero; the year is kept as text.
    return std::string(kMonths[*m - 1]) + " " + std::to_string(ReadWholeNumber(day).value_or(0)) + ", " +
           year;
}

// Details of "1200,35" gives 1200. Taking front() relies on split returning at least one field,
// even for empty text.
double WeekCredits(const ManagerEvent& week) { return NumberOr0(split(week.Details, ",").front()); }

void SortTopWeeks(std::vector<ManagerEvent>& weeks) {
    // The comparison must stay strictly greater: with >= two equal weeks would each come before
    // the other, which the sort does not allow. Credits 500, 900, 700 become 900, 700, 500.
    std::stable_sort(weeks.begin(), weeks.end(), [](const ManagerEvent& a, const ManagerEvent& b) {
        return WeekCredits(a) > WeekCredits(b);
    });
}

namespace {

constexpr size_t kTopWeeks = 20;
constexpr double kRowHeight = 32;
constexpr float kCardsY = 680;

const std::vector<std::string> kHelp = {
    "Here are your 20 best weeks by credits earned, and your Hall of Fame: your top 20 retired "
    "wrestlers. Swipe through them and tap DETAILS to look back on a career.",
    "UN-RETIRE brings a wrestler back from retirement at his current age. The first comeback costs "
    "25,000 credits."};

class TrophiesScene : public GameScene {
  private:
    void onCreate() override {
        scope().install(UnRetire, [this](const WrestlerPtr& wrestler) {
            if (leaving() || !wrestler) return;
            // Stored before the scene change, because the un-retire scene picks the wrestler up
            // from this slot in its onCreate.
            CurrentManager.UnRetireWrestler = wrestler;
            goTo(scene::UnRetire, eng::SceneEffect::SlideLeft, 300);
        });
        InstallLoadWrestlerDetails(scope(), view());

        standardFrame({.helpTitle = "Trophies View Help",
                       .helpPages = kHelp,
                       .onBack = [this] { goTo(scene::GameMainMenu, eng::SceneEffect::SlideLeft, 300); },
                       .backX = GUIModule::kRoundButtonRightX});
        loading_ = GUIModule::ShowBusyOverlay(view(), "Loading History...", 0.8);
        // The outcome is ignored here; loaded() judges the request by ServerError and by whether a
        // history is present.
        request([] { return ServiceGetHistory(); }, [this](const Outcome&) { loaded(); }, 500);
    }

    void loaded() {
        if (CurrentManager.ServerError || !CurrentManager.History) return showServerError();
        if (loading_) loading_->removeSelf();
        loading_.reset();
        // A reference, not a copy: sorting the weeks below reorders the stored history itself.
        ManagerHistory& history = *CurrentManager.History;
        drawTopWeeks(history.ManagerEvents);
        GUIModule::EmbossedLine(view(), "Hall of Fame", 320, 430, 30);
        // With no retired wrestlers the heading still stands, but no carousel is made and
        // carousel_ stays null.
        if (!history.HallOfFameWrestlers.empty()) drawHallOfFame(history.HallOfFameWrestlers);
    }

    void drawTopWeeks(std::vector<ManagerEvent>& weeks) {
        GUIModule::EmbossedLine(view(), "Top Weeks", 320, yMin + 80, 30);
        SlicePanel panel(580, 280, 320, yMin + 250, "Blue");
        panel.create(view());
        GUIModule::DrawRectangle(320, yMin + 262, 540, 228, 8, Palette::InsetPanelFill, 0, Palette::Black,
                                 view());
        const double headY = yMin + 130;
        GUIModule::EmbossedLine(view(), "Credits", 200, headY, 20);
        GUIModule::EmbossedLine(view(), "Rank", 350, headY, 20);
        GUIModule::EmbossedLine(view(), "Date", 495, headY, 20);

        eng::ScrollView::Options options;
        options.width = 540;
        // A height of 224 shows seven rows of 32 at a time; the rest are reached by scrolling.
        options.height = 224;
        options.vertical = true;
        options.horizontal = false;
        auto scroll = eng::ScrollView::create(options);
        scroll->x = 50;
        scroll->y = float(yMin + 150);
        view()->insert(scroll);

        // Sorting has to come before the cut to kTopWeeks, or the table would hold the first 20
        // weeks stored and not the richest 20.
        SortTopWeeks(weeks);
        const size_t rows = std::min(weeks.size(), kTopWeeks);
        auto content = scroll->content();
        for (size_t i = 0; i < rows; ++i) {
            const ManagerEvent& week = weeks[i];
            const auto fields = split(week.Details, ",");
            // The half row centres the text in its slot: the first row lies at 16, the second at
            // 48.
            const double y = kRowHeight * (double(i) + 0.5);
            GUIModule::EmbossedLine(content, std::to_string(i + 1), 22, y, 20, Palette::Yellow);
            GUIModule::DisplayImage("images/SimpleCoin.png", 22, 22, 90, y, content);
            GUIModule::EmbossedLine(content, trimString(fields[0]), 106, y, 20, Palette::White,
                                    eng::TextAlign::Left, 150);
            // Details without a second field shows a bare "#" in the rank column.
            GUIModule::EmbossedLine(
                content, "#" + (fields.size() > 1 ? trimString(fields[1]) : std::string()), 300, y, 20);
            GUIModule::EmbossedLine(content, TopWeekDateText(week.EventDate).value_or(""), 445, y, 20,
                                    Palette::White, eng::TextAlign::Center, 170);
        }
        scroll->setContentSize(540, float(kRowHeight * double(rows)));
    }

    // Opens the carousel on the retired wrestler who has the same name as CurrentWrestler, if
    // there is one, and otherwise on the first card. Card numbers start at 1, so a match at index
    // 2 opens card 3. The first match wins when names repeat.
    void drawHallOfFame(const WrestlerList& retired) {
        int first = 1;
        if (const WrestlerPtr& current = CurrentManager.CurrentWrestler) {
            for (size_t i = 0; i < retired.size(); ++i)
                if (retired[i] && retired[i]->WrestlerName == current->WrestlerName) {
                    first = int(i) + 1;
                    break;
                }
        }
        SwipeCarousel::Options o;
        o.scales = {0.75f, 0.3f, 0.2f};
        o.y = kCardsY;
        // Over the cards' upper part: clear of BACK, which lies beside the lower part.
        o.bandY = 650;
        o.bandHeight = 300;
        auto row = eng::Group::create();
        view()->insert(row);
        carousel_ = std::make_unique<SwipeCarousel>(row, o);
        for (const auto& wrestler : retired) {
            auto card = std::make_shared<HallOfFameWrestler>(wrestler, true);
            card->create(carousel_->addItem());
            // The scene holds the card objects for as long as it lives, beside the groups they
            // draw into.
            cards_.push_back(std::move(card));
        }
        // Started once all cards are added, since first is a position among them.
        carousel_->start(first);
    }

    void onLeave() override {
        // Stops swipes from reaching the carousel once the scene is being left. The carousel is
        // null when the load failed or the hall is empty.
        if (carousel_ && carousel_->band()) carousel_->band()->removeAllListeners();
    }

    std::shared_ptr<eng::Group> loading_;
    std::unique_ptr<SwipeCarousel> carousel_;
    std::vector<std::shared_ptr<HallOfFameWrestler>> cards_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_Trophies() { return std::make_unique<TrophiesScene>(); }

}  // namespace game
