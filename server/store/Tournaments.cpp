/*
 * Loads and saves tournaments and the entries of wrestlers in them. Whole records go through two
 * column tables, which supply the select and the upsert, while the counts, the champion list and
 * the copying of names use SQL of their own. The entry lists all pass through entriesWhere, which
 * ties them to one tournament and fixes their order.
 */
#include "server/store/Rows.h"
#include "server/store/Store.h"

namespace grapple_server {

using rows::First;
using rows::Rows;

namespace {

const Table<Tournament> kTournaments(
    "tournaments", &Tournament::id,
    {Field("week", &Tournament::week), Field("start_date", &Tournament::startDate),
     Field("cutoff", &Tournament::cutoff), Field("entry_fee", &Tournament::entryFee),
     Field("current_round", &Tournament::currentRound), Field("wins_for_first", &Tournament::winsForFirst),
     Field("still_active", &Tournament::stillActive), Field("last_round_time", &Tournament::lastRoundTime),
     Field("champion", &Tournament::champion)});

// A save writes the whole list, so an Entry read before keepEntriesOf ran and saved after it puts
// the older names back.
const Table<Entry> kEntries("tournament_results", &Entry::id,
                            {Field("tournament_id", &Entry::tournamentId),
                             Field("wrestler_id", &Entry::wrestlerId), Field("manager_id", &Entry::managerId),
                             Field("wins", &Entry::wins), Field("wins_for_first", &Entry::winsForFirst),
                             Field("credits_won", &Entry::creditsWon),
                             Field("still_active", &Entry::stillActive), Field("bracket", &Entry::bracket),
                             Field("wrestler_name", &Entry::wrestlerName),
                             Field("wrestler_picture", &Entry::wrestlerPicture),
                             Field("manager_name", &Entry::managerName)});

}  // namespace

// ---- tournaments ----
std::optional<Tournament> Store::tournamentOfWeek(int64_t week) {
    return First(Rows(db_, kTournaments, "WHERE week = ?", {week}));
}

// Takes the record by reference because a new one, with id 0, gets its id set here.
void Store::saveTournament(Tournament& t) { kTournaments.save(db_, t); }

std::vector<std::pair<int64_t, int64_t>> Store::champions(int limit) {
    // Tournaments with champion 0 are left out. The rest come highest id first, as pairs of start
    // date and the champion's wrestler id.
    Stmt st = db_.prepare(
        "SELECT start_date, champion FROM tournaments WHERE champion > 0 ORDER BY id DESC LIMIT ?");
    st.bind(1, limit);
    std::vector<std::pair<int64_t, int64_t>> out;
    while (st.step()) out.emplace_back(st.i64(0), st.i64(1));
    return out;
}

// The tournament id must be the first of args, since its placeholder stands ahead of the extra
// condition. That condition must be empty or start with AND. Rows come bracket by bracket, in id
// order within each.
std::vector<Entry> Store::entriesWhere(const std::string& where, const std::vector<DbValue>& args) {
    return Rows(db_, kEntries, "WHERE tournament_id = ? " + where + " ORDER BY bracket, id", args);
}

std::vector<Entry> Store::entries(int64_t tournamentId) { return entriesWhere("", {tournamentId}); }

std::vector<Entry> Store::entriesOf(int64_t tournamentId, int64_t managerId) {
    return entriesWhere("AND manager_id = ?", {tournamentId, managerId});
}

std::vector<Entry> Store::activeEntriesWithWins(int64_t tournamentId, int wins) {
    return entriesWhere("AND still_active = 1 AND wins = ?", {tournamentId, int64_t{wins}});
}

std::vector<Entry> Store::entriesWithWins(int64_t tournamentId, int wins) {
    return entriesWhere("AND wins = ?", {tournamentId, int64_t{wins}});
}

void Store::saveEntry(Entry& e) { kEntries.save(db_, e); }

int64_t Store::entryCount(int64_t tournamentId) {
    Stmt st = db_.prepare("SELECT COUNT(*) FROM tournament_results WHERE tournament_id = ?");
    st.bind(1, tournamentId);
    return st.step() ? st.i64(0) : 0;
}

// The entries of the wrestlers about to go (one, or a whole stable) keep who they were, for
// the final results.
void Store::keepEntriesOf(int64_t wrestlerId, int64_t managerId) {
    // The names are copied out of wrestlers and managers, so this has to run before those rows are
    // deleted. Without a manager row the name becomes empty, not NULL.
    Stmt st = db_.prepare(
        "UPDATE tournament_results SET wrestler_name = w.name, wrestler_picture = w.picture, manager_name = "
        "COALESCE((SELECT name FROM managers WHERE id = w.manager_id), '') FROM wrestlers w WHERE w.id = "
        "tournament_results.wrestler_id AND (w.id = ? OR w.manager_id = ?)");
    st.bind(1, wrestlerId).bind(2, managerId);
    st.step();
}

}  // namespace grapple_server
