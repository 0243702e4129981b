#include "game/libs/MatchParser.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "game/libs/GameState.h"
#include "game/libs/Numbers.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerFunctions.h"

namespace game {

namespace {

using Fields = std::vector<std::string>;

bool inRange(double v) { return std::fabs(v) <= kMatchNumberLimit; }

// A number within the limit.
std::optional<double> readFigure(const std::string& text) {
    auto v = ReadNumber(text);
    if (!v || !inRange(*v)) return std::nullopt;
    return v;
}

bool readInto(const std::string& text, double& out) {
    auto v = readFigure(text);
    if (!v) return false;
    out = *v;
    return true;
}

// A field kept as text (or one that may be a word) is fine unless it is a number past the limit.
bool fits(const std::string& text) {
    auto v = ReadNumber(text);
    return !v || inRange(*v);
}

bool allFit(const std::vector<std::string>& fields) {
    for (const std::string& f : fields)
        if (!fits(f)) return false;
    return true;
}

// Card quality and type are small whole numbers; a fraction is cut off.
bool readWhole(const std::string& text, int& out) {
    auto v = readFigure(text);
    if (!v) return false;
    out = static_cast<int>(*v);
    return true;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Every piece before the last "~"; an entry without its closing "~" is dropped.
std::vector<std::string> closedEntries(const std::string& line) {
    std::vector<std::string> pieces = split(line, "~");
    pieces.pop_back();
    return pieces;
}

bool readWrestler(const std::string& line, MatchWrestler& w) {
    Fields f = split(line, ",");
    if (f.size() < 25) return false;
    // The record and the fame stay texts; screens turn them into whole numbers.
    for (int kept : {1, 2, 3, 4, 9})
        if (!fits(f[size_t(kept)])) return false;
    w.WrestlerName = f[0];
    w.Wins = f[1];
    w.Losses = f[2];
    w.Streak = f[3];
    w.Age = f[4];
    if (!readInto(f[6], w.HitPoints)) return false;
    w.Picture = replaceAll(f[8], "-", ",");
    w.RatingPoints = f[9];
    for (int code = 1; code <= 12; ++code) {
        double v = 0;
        if (!readInto(f[9 + code], v)) return false;
        *w.SkillSlot(code) = v;
        *w.SkillOriginalSlot(code) = v;
    }
    if (!readInto(f[22], w.Ranking)) return false;
    w.Results = f[23];
    w.ManagerName = f[24];
    // The two trailing fields are optional; an empty one (a stray final comma) counts as absent.
    w.AgingPenalty = 0;
    w.CryoCount = 0;
    if (f.size() > 25 && !trimString(f[25]).empty() && !readInto(f[25], w.AgingPenalty)) return false;
    if (f.size() > 26 && !trimString(f[26]).empty() && !readInto(f[26], w.CryoCount)) return false;
    return true;
}

bool readCard(const Fields& e, Card& card, int type) {
    if (e.size() < 4) return false;
    Card c = GetEmptyCard();
    if (!readWhole(e[1], c.CardQuality) || !readInto(e[3], c.Params)) return false;
    c.CardType = type;
    card = c;
    return true;
}

bool readBonusLine(const std::string& line, Card& sponsorship, Card& wrestlerCard, Card& managerCard) {
    for (const std::string& entry : closedEntries(line)) {
        Fields e = split(entry, ",");
        if (!allFit(e)) return false;
        const std::string& kind = e[0];
        if (kind.find('M') != std::string::npos) {
            int type = 0;
            if (e.size() < 4 || !readWhole(e[2], type) || !readCard(e, managerCard, type)) return false;
        } else if (kind == "S") {
            continue;  // scouting: no card
        } else if (e.size() > 2 && e[2] == "2") {
            if (!readCard(e, sponsorship, 2)) return false;
        } else if (e.size() > 2 && e[2] == "3") {
            if (!readCard(e, wrestlerCard, 3)) return false;
        }
    }
    return true;
}

bool isPlayType(int code) {
    switch (code) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 10:
        case 11:
        case 12:
        case 20:
        case 21:
        case 22:
        case 30:
        case 31:
        case 32:
            return true;
        default:
            return false;
    }
}

// Applies one action line to the damage tallies (index 0 side 1, 1 side 2).
bool tally(const Fields& f, double dealt[2]) {
    // Fatigue lines: the playback turns the figure into a whole percent.
    if ((f[0] == "T0" || f[0] == "T1") && f.size() > 1 && !fits(f[1])) return false;
    // A pin of five fields names its pinner on the first field; "PIN" there names nobody.
    if (f[0] == "PIN" && f.size() == 5) return false;
    if (f.size() < 3) return true;
    if (!fits(f[2])) return false;
    auto codeValue = ReadNumber(f[2]);
    if (!codeValue || *codeValue != std::floor(*codeValue) || !isPlayType(static_cast<int>(*codeValue)))
        return true;
    int code = static_cast<int>(*codeValue);
    int actor;
    if (f[0] == "0")
        actor = 0;
    else if (f[0] == "1")
        actor = 1;
    else
        return false;
    int other = 1 - actor;
    if (code == 5) return true;  // pin attempts change no tally
    if (f.size() < 5) return false;
    const std::string& amountText = f[4];
    if (code == 2 && amountText == "NOPE") return true;
    auto amount = readFigure(amountText);
    if (!amount) return false;
    if (code == 1)
        dealt[other] -= *amount;
    else if (code == 3 && *amount <= 0)
        dealt[other] += -*amount;
    else
        dealt[actor] += *amount;
    return true;
}

}  // namespace

bool ParseMatchText(const std::string& text, Match& out) {
    out = Match{};
    Match m;
    std::vector<std::string> lines = split(text, "\r\n");
    if (lines.size() < 7) return false;

    if (!readWrestler(lines[0], m.Wrestler1) || !readWrestler(lines[1], m.Wrestler2)) return false;

    m.Wrestler1SponsorshipCard = m.Wrestler1WrestlerCard = m.Wrestler1ManagerCard = GetEmptyCard();
    m.Wrestler2SponsorshipCard = m.Wrestler2WrestlerCard = m.Wrestler2ManagerCard = GetEmptyCard();
    if (!readBonusLine(lines[2], m.Wrestler1SponsorshipCard, m.Wrestler1WrestlerCard,
                       m.Wrestler1ManagerCard) ||
        !readBonusLine(lines[3], m.Wrestler2SponsorshipCard, m.Wrestler2WrestlerCard, m.Wrestler2ManagerCard))
        return false;

    if (!readInto(lines[4], m.Wrestler1ConsistencyPenalty) ||
        !readInto(lines[5], m.Wrestler2ConsistencyPenalty))
        return false;

    double dealt[2] = {0, 0};
    std::size_t end = 0;
    for (std::size_t i = 6; i < lines.size(); ++i) {
        Fields f = split(lines[i], ",");
        m.PlayByPlay.push_back(f);
        if (lines[i] == "END") {
            end = i;
            break;
        }
        if (!tally(f, dealt)) return false;
    }
    if (end == 0) return false;

    std::size_t after = lines.size() - end - 1;
    if (after < 3) return false;

    Fields result = split(lines[end + 1], ",");
    if (result.size() < 3) return false;
    auto winner = ReadNumber(result[0]);
    if (!winner || (*winner != 0 && *winner != 1)) return false;
    m.Winner = static_cast<int>(*winner) + 1;
    if (!readInto(result[1], m.WinnerStarChange) || !readInto(result[2], m.LoserStarChange)) return false;

    m.BonusCards = closedEntries(lines[end + 2]);
    m.Wrestler1TrainingBonus = closedEntries(lines[end + 3]);
    for (const std::string& entry : m.BonusCards)
        if (!allFit(split(entry, ","))) return false;
    if (!allFit(m.Wrestler1TrainingBonus)) return false;

    // The trait and affinity lines come as a set of four or not at all.
    if (after >= 7) {
        m.Wrestler1Traits = lines[end + 4];
        m.Wrestler2Traits = lines[end + 5];
        auto strip = [](std::string s) {
            return replaceAll(replaceAll(std::move(s), "Affinity1:", ""), "Affinity2:", "");
        };
        m.Wrestler1Affinity = strip(lines[end + 6]);
        m.Wrestler2Affinity = strip(lines[end + 7]);
        if (!fits(m.Wrestler1Affinity) || !fits(m.Wrestler2Affinity)) return false;
    } else {
        m.Wrestler1Traits = "";
        m.Wrestler2Traits = "";
        m.Wrestler1Affinity = "0";
        m.Wrestler2Affinity = "0";
    }

    m.PerfectMatch = m.Winner == 1 && dealt[1] == 0;
    out = std::move(m);
    return true;
}

bool ParseMatch(const std::string& text) {
    // Nothing of the earlier match may survive, even when this text turns out malformed.
    CurrentManager.Match = Match{};
    Match parsed;
    if (!ParseMatchText(text, parsed)) return false;
    CurrentManager.Match = std::move(parsed);
    return true;
}

}  // namespace game
