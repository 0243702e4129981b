// The career history view of the wrestler details popup.
#include <cmath>

#include "game/classes/WrestlerDetailPopup.h"
#include "game/classes/WrestlerDetailPopupParts.h"
#include "game/libs/GameState.h"
#include "game/libs/MatchStrength.h"
#include "game/libs/Names.h"
#include "game/libs/Numbers.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerWebFunctions.h"

namespace game {

using namespace detail_popup;

namespace {

// Turns a wrestler's stored career events into rows and draws them as a scrolling list.
// openHistory asks the server, and drawHistory then reads the events from CurrentManager, where
// BuildHistoryRows makes each into a HistoryRow holding texts, colours and sizes. Hired and
// birthday events are read as snapshots and compared with the one before them in time; the other
// kinds get their words from DescribeRow. An event whose details do not read still gets a row with
// its date, so one bad entry does not spoil the view.
const char* const kSkillNames[13] = {"Aerial",     "Agility",   "Charisma",  "Consistency", "Defense",
                                     "Endurance",  "Finishing", "Illegal",   "Power",       "Recovery",
                                     "Will Power", "Wrestling", "Hit Points"};

// Turns channels of 0 to 255 into the 0 to 1 range of eng::Color, fully opaque: 51 becomes 0.2.
eng::Color Fill(int r, int g, int b) { return {float(r / 255.0), float(g / 255.0), float(b / 255.0), 1}; }

// Every field as a number, or none when one of them does not read.
std::optional<std::vector<double>> NumberFields(const std::string& details) {
    // One unreadable piece rejects the whole list, so callers can rely on each number standing at
    // the position it had in the text.
    std::vector<double> out;
    for (const std::string& piece : split(details, ",")) {
        auto v = ReadNumber(piece);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

// A wrestler's totals at one moment. The zero defaults matter: BuildHistoryRows uses them as the
// starting record and fame.
struct Snapshot {
    double skillSum = 0, wins = 0, losses = 0, fame = 0;
};

// Reads comma-separated fields: wins, losses and fame at 1 to 3, twelve skills at 4 to 15, and in
// the longer form a percentage at 16. Field 0 is not kept; for birthdays BuildHistoryRows takes
// the age from it.
std::optional<Snapshot> ReadSnapshot(const std::string& details) {
    auto f = NumberFields(details);
    if (!f || (f->size() != 16 && f->size() != 17)) return std::nullopt;
    Snapshot s;
    s.wins = (*f)[1];
    s.losses = (*f)[2];
    s.fame = (*f)[3];
    for (size_t i = 4; i < 16; ++i) s.skillSum += (*f)[i];
    // The 17th field lowers all skills by a percentage, applied here to their sum: 720 with a
    // field of 10 becomes 720 * 0.9 = 648.
    if (f->size() == 17) s.skillSum *= 1 - (*f)[16] / 100;
    return s;
}

std::string Ordinal(const std::string& age) {
    // The empty text is handled first because back() on an empty string is undefined; it ends up
    // with "th".
    const char last = age.empty() ? ' ' : age.back();
    if (last == '1') return "st";
    if (last == '2') return "nd";
    if (last == '3') return "rd";
    return "th";
}

// Shows the sum of the twelve skills as an average: 648 gives 54.
HistoryRow::Figures CareerFigures(const Snapshot& s) {
    return {NumberText(s.wins) + " - " + NumberText(s.losses), NumberText(s.fame),
            OneDecimal(s.skillSum / 12)};
}

// Shows what was gained since the earlier snapshot: 30 wins after 22 and 12 losses after 9 give "8
// - 3". A plus is added to gains alone, since a negative number brings its own minus and zero
// takes no sign.
HistoryRow::Figures YearFigures(const Snapshot& s, const Snapshot& before) {
    const double fame = s.fame - before.fame;
    const double skill = s.skillSum - before.skillSum;
    return {NumberText(s.wins - before.wins) + " - " + NumberText(s.losses - before.losses),
            (fame > 0 ? "+" : "") + NumberText(fame), (skill > 0 ? "+" : "") + OneDecimal(skill / 12)};
}

// Fills the row's text and colours from the details; false when they do not read.
bool DescribeRow(HistoryRow& row, const std::string& details) {
    // Split once for the kinds that use single fields as text. A kind may return false at any
    // stage, and the caller then throws the row away.
    const std::vector<std::string> fields = split(details, ",");
    switch (row.kind) {
        case 2:
            row.lines = {"Retired"};
            return true;
        case 3: {
            auto n = ReadNumber(details);
            if (!n) return false;
            // The number's sign picks the words and the colour, while the count is shown as it was
            // received: "5" gives "5x Winning Streak" on green.
            row.lines = {trimString(details) + (*n > 0 ? "x Winning Streak" : "x Losing Streak")};
            row.fill = *n > 0 ? Fill(51, 102, 51) : Fill(102, 51, 51);
            return true;
        }
        case 5:
            row.lines = {"Anti Aging"};
            row.fill = Fill(122, 230, 253);
            row.blackText = true;
            return true;
        case 6:
        case 7: {
            // The range of 1 to 13 is what keeps the index into kSkillNames within its bounds.
            auto code = ReadWholeNumber(fields[0], 1, 13);
            if (!code) return false;
            // The amount field may be missing, and then 10 up or down is assumed. A field that is
            // there but does not read rejects the row instead.
            double amount = row.kind == 6 ? 10 : -10;
            if (fields.size() > 1) {
                auto a = ReadNumber(fields[1]);
                if (!a) return false;
                amount = *a;
            }
            // Codes start at 1 and the array at 0. Kind 7 with code 9 and no amount gives "-10
            // Power"; the minus comes from the number, so a plus is added for kind 6 alone.
            const std::string name = kSkillNames[*code - 1];
            row.lines = {(row.kind == 6 ? "+" : "") + NumberText(amount) + " " + name};
            row.fill = row.kind == 6 ? Fill(100, 160, 220) : Fill(255, 0, 0);
            return true;
        }
        case 8:
        case 9: {
            auto f = NumberFields(details);
            if (!f || f->size() < 3) return false;
            if (row.kind == 9) {
                row.lines = {"IS THE QUORVANIA CHAMPION!!!"};
            } else {
                // Counts the rounds left after the one he lost: round 8 of 8 leaves 0, the finals,
                // and round 6 of 8 leaves 2, the quarter finals. Round 3 of 8 leaves 5 and is
                // named by its numbers.
                const double left = (*f)[1] - (*f)[0];
                if (left == 0)
                    row.lines = {"Lost Quorvania Finals"};
                else if (left == 1)
                    row.lines = {"Lost Quorvania Semi Finals"};
                else if (left == 2)
                    row.lines = {"Lost Quorvania Quarter Finals"};
                else
                    row.lines = {"Lost Quorvania in Round " + trimString(fields[0]) + " of " +
                                 trimString(fields[1])};
            }
            row.credits = trimString(fields[2]);
            row.fill = Fill(225, 177, 76);
            row.blackText = true;
            return true;
        }
        case 10:
            row.lines = {"Aging Penalty of -" + details + "% to all skills"};
            row.fill = Fill(153, 51, 51);
            return true;
        case 11: {
            auto f = NumberFields(details);
            // The first field is the number of sessions, and the 13 after it are added up as
            // improvements. A shorter list would be read past its end.
            if (!f || f->size() < 14) return false;
            double gains = 0;
            for (size_t i = 1; i < 14; ++i) gains += (*f)[i];
            row.lines = {"QUORVANE TRAINING",
                         NumberText((*f)[0]) + " sessions and " + NumberText(gains) + " improvements"};
            row.fill = Fill(122, 230, 253);
            row.blackText = true;
            return true;
        }
        case 12:
            row.lines = {"Brought out of retirement!"};
            row.fill = Fill(255, 255, 0);
            row.blackText = true;
            return true;
        case 13:
            row.lines = {"Purchased Age Reduction"};
            row.fill = Fill(122, 230, 253);
            row.blackText = true;
            return true;
        default:
            // An unknown kind is not an error: the caller shows it as a row with a date and no
            // words.
            return false;
    }
}

}  // namespace

namespace detail_popup {

// Works in two passes. The first goes from the oldest event to the newest and pairs each snapshot
// with its predecessor; the second goes in the given order, newest first, and builds the rows.
std::vector<HistoryRow> BuildHistoryRows(const std::vector<WrestlerHistoryEvent>& events, const Wrestler& w) {
    // Each hired or birthday entry is compared with the one before it in time, the oldest with
    // the wrestler's present skills before ageing at a record of 0 - 0.
    Snapshot baseline;
    // Codes 1 to 12 leave out hit points, so this sum covers as many skills as the one in
    // ReadSnapshot and the two can be subtracted.
    for (int code = 1; code <= 12; ++code) baseline.skillSum += w.SkillOriginal(code);
    // Both lists run parallel to events, with the same index for the same event.
    std::vector<std::optional<Snapshot>> snapshots(events.size());
    std::vector<Snapshot> before(events.size());
    Snapshot previous = baseline;
    // The test comes before the decrement takes effect in the body, so the unsigned index ends
    // properly at 0 and an empty list is skipped.
    for (size_t i = events.size(); i-- > 0;) {
        const int kind = events[i].EventID;
        if (kind != 0 && kind != 1) continue;
        snapshots[i] = ReadSnapshot(events[i].Details);
        // An unreadable snapshot leaves previous alone, so the next one is compared with the last
        // that did read.
        if (!snapshots[i]) continue;
        // Must be stored before previous moves on, or the entry would be compared with itself.
        before[i] = previous;
        previous = *snapshots[i];
    }

    std::vector<HistoryRow> rows;
    for (size_t i = 0; i < events.size(); ++i) {
        const WrestlerHistoryEvent& e = events[i];
        // Events of kind 4 get no row at all, not even a dated one.
        if (e.EventID == 4) continue;
        HistoryRow row;
        row.kind = e.EventID;
        row.date = WrestlerDetailPopup::RowDateText(e.EventDate);
        if (e.EventID == 0 || e.EventID == 1) {
            // Without a readable snapshot nothing is filled in, and the row keeps its date alone.
            if (snapshots[i]) {
                row.snapshot = true;
                row.titleSize = 22;
                row.height = 160;
                // The step to the next row is the height of 160 plus a gap of 4.
                row.advance = 164;
                row.career = CareerFigures(*snapshots[i]);
                if (e.EventID == 1) {
                    const std::string age = trimString(split(e.Details, ",")[0]);
                    row.lines = {age + Ordinal(age) + " Birthday"};
                    // Only birthdays get year figures; a hired row leaves them unset, and
                    // drawHistory then draws neither the second column nor the headings.
                    row.year = YearFigures(*snapshots[i], before[i]);
                } else {
                    row.lines = {"Wrestler Hired"};
                }
            }
        } else if (!DescribeRow(row, e.Details)) {
            // Shown as an entry that happened, without words that could be wrong.
            row = HistoryRow{};
            row.kind = e.EventID;
            row.date = WrestlerDetailPopup::RowDateText(e.EventDate);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace detail_popup

// The reply tells only whether the request worked; the events themselves are read from
// CurrentManager by drawHistory. The overlay is removed before the view is drawn.
void WrestlerDetailPopup::openHistory() {
    auto overlay = busy("Contacting Server...");
    const std::string name = Wrestler->WrestlerName, manager = Wrestler->ManagerName;
    scope().request([name, manager] { return ServiceGetHistoryWrestlerByName(name, manager); },
                    [this, overlay](const Outcome& o) {
                        if (o.failed) return leaveFor(scene::ServerError);
                        overlay->removeSelf();
                        drawHistory();
                    });
}

void WrestlerDetailPopup::drawHistory() {
    auto view = openView("Wrestler History");

    auto list = ViewList(view);

    // A lasting empty list lets the reference below bind to either side without copying the
    // history.
    static const std::vector<WrestlerHistoryEvent> kNone;
    const auto& events = CurrentManager.DetailWrestlerHistory ? *CurrentManager.DetailWrestlerHistory : kNone;
    double y = 0;
    for (const HistoryRow& r : BuildHistoryRows(events, *Wrestler)) {
        auto row = eng::Group::create();
        row->x = 300;
        // The row's origin is its upper edge, so the rectangle is centred at half the height and
        // the texts count down from the top.
        row->y = float(y);
        list->insertContent(row);
        const eng::Color text = r.blackText ? Palette::Black : Palette::White;
        GUIModule::DrawRectangle(0, r.height / 2, 580, r.height, 8, r.fill, 2, Palette::LightGrey, row);
        if (r.date) GUIModule::PlainLine(row, *r.date, -280, 25, 18, text, eng::TextAlign::Left);
        if (r.lines.size() == 1) {
            GUIModule::PlainLine(row, r.lines[0], 45, 25, r.titleSize, text, eng::TextAlign::Center, 420);
        } else if (r.lines.size() == 2) {
            // Two lines stand at 14 and 36, evenly about the 25 used for a single line. A row
            // without lines draws none.
            GUIModule::PlainLine(row, r.lines[0], 45, 14, 16, text, eng::TextAlign::Center, 420);
            GUIModule::PlainLine(row, r.lines[1], 45, 36, 16, text, eng::TextAlign::Center, 420);
        }
        if (r.credits) {
            GUIModule::DisplayImage("images/SimpleCoin.png", 24, 24, 272, 25, row);
            GUIModule::PlainLine(row, *r.credits, 256, 25, 18, text, eng::TextAlign::Right);
        }
        if (r.snapshot) {
            const double labelY[3] = {82, 110, 138};
            const char* const labels[3] = {"Record", "Fame", "Skill Avg"};
            for (int i = 0; i < 3; ++i)
                GUIModule::PlainLine(row, labels[i], 0, labelY[i], 18, Palette::LightGrey);
            const std::string career[3] = {r.career.record, r.career.fame, r.career.skillAverage};
            for (int i = 0; i < 3; ++i)
                GUIModule::PlainLine(row, career[i], -150, labelY[i], 18, text, eng::TextAlign::Center, 160);
            if (r.year) {
                for (auto [head, x] : {std::pair{"Career", -150.0}, std::pair{"Year", 150.0}}) {
                    GUIModule::DrawRectangle(x, 54, 100, 22, 4, {0.35f, 0.42f, 0.5f, 1}, 0, Palette::Black,
                                             row);
                    GUIModule::PlainLine(row, head, x, 54, 16, Palette::White);
                }
                const std::string year[3] = {r.year->record, r.year->fame, r.year->skillAverage};
                for (int i = 0; i < 3; ++i)
                    GUIModule::PlainLine(row, year[i], 150, labelY[i], 18, text, eng::TextAlign::Center, 160);
            }
        }
        y += r.advance;
    }
    // By now y is the sum of all steps, so the list can scroll to its last row: three snapshot
    // rows make 492.
    list->setContentSize(600, float(y));
}

}  // namespace game
