/*
 * Stores match records and reads them back by id or by wrestler. The table kMatches ties the
 * columns to MatchRow for both directions, and the reads go through Rows with bound values.
 */
#include "server/store/Rows.h"
#include "server/store/Store.h"

namespace grapple_server {

using rows::First;
using rows::Rows;

namespace {

// These columns must match the matches table of the schema.
const Table<MatchRow> kMatches(
    "matches", &MatchRow::id,
    {Field("wrestler_id", &MatchRow::wrestlerId), Field("request_id", &MatchRow::requestId),
     Field("details", &MatchRow::details), Field("start", &MatchRow::start),
     Field("length", &MatchRow::length), Field("result", &MatchRow::result),
     Field("ranking_before", &MatchRow::rankingBefore), Field("opponent_name", &MatchRow::opponentName),
     Field("opponent_picture", &MatchRow::opponentPicture),
     Field("opponent_rating", &MatchRow::opponentRating), Field("mini_details", &MatchRow::miniDetails)});

}  // namespace

// ---- matches ----
int64_t Store::addMatch(MatchRow& m) {
    kMatches.save(db_, m);
    // The id is read after the save, so the caller gets the one the record then carries.
    return m.id;
}

void Store::setMatchRequestId(int64_t rowId, int64_t requestId) {
    // Changes this one column of a stored row, found by its row id and not by a request id; an
    // unknown row id changes nothing and raises no error.
    Stmt st = db_.prepare("UPDATE matches SET request_id = ? WHERE id = ?");
    st.bind(1, requestId).bind(2, rowId);
    st.step();
}

std::optional<MatchRow> Store::matchById(int64_t id) {
    return First(Rows(db_, kMatches, "WHERE id = ?", {id}));
}

std::vector<MatchRow> Store::matchesOf(int64_t wrestlerId, int limit) {
    // Newest first by id; the index on wrestler_id and id serves both the filter and the order.
    return Rows(db_, kMatches, "WHERE wrestler_id = ? ORDER BY id DESC LIMIT ?",
                {wrestlerId, int64_t{limit}});
}

}  // namespace grapple_server
