/*
 * Stores and looks up the cards of wrestlers and managers, kept in two tables that share the Card
 * type. Two table descriptions built by CardTable map the columns to its fields, and the reads and
 * inserts go through them, while marking and deleting use direct statements by id. Wrestler cards
 * are simply deleted, but a manager card can also be marked used and keep its row.
 */
#include "server/store/Rows.h"
#include "server/store/Store.h"

namespace grapple_server {

using rows::First;
using rows::Rows;

namespace {

// The two card tables differ in the owner column; manager cards also keep the used mark.
Table<Card> CardTable(const char* table, const char* owner, bool withUsed) {
    std::vector<Column<Card>> columns = {Field(owner, &Card::ownerId), Field("type", &Card::type),
                                         Field("quality", &Card::quality), Field("params", &Card::params)};
    // The wrestler table is described without this column, so reading its cards does not fill
    // Card::used.
    if (withUsed) columns.push_back(Field("used", &Card::used));
    return Table<Card>(table, &Card::id, std::move(columns));
}
const Table<Card> kWrestlerCards = CardTable("wrestler_cards", "wrestler_id", false);
const Table<Card> kManagerCards = CardTable("manager_cards", "manager_id", true);

}  // namespace

// ---- cards ----
std::vector<Card> Store::wrestlerCards(int64_t wrestlerId) {
    return Rows(db_, kWrestlerCards, "WHERE wrestler_id = ? ORDER BY id", {wrestlerId});
}

std::optional<Card> Store::wrestlerCard(int64_t wrestlerId, int64_t id) {
    // The owner is part of the condition, so another wrestler's card id finds nothing.
    return First(Rows(db_, kWrestlerCards, "WHERE wrestler_id = ? AND id = ?", {wrestlerId, id}));
}

std::optional<Card> Store::firstWrestlerCardOfType(int64_t wrestlerId, int type) {
    return First(Rows(db_, kWrestlerCards, "WHERE wrestler_id = ? AND type = ? ORDER BY id LIMIT 1",
                      {wrestlerId, int64_t{type}}));
}

std::optional<Card> Store::bestWrestlerCardOfType(int64_t wrestlerId, int type) {
    // The highest params wins, and the lowest id among equals, which keeps the choice the same on
    // each call.
    return First(Rows(db_, kWrestlerCards,
                      "WHERE wrestler_id = ? AND type = ? ORDER BY params DESC, id LIMIT 1",
                      {wrestlerId, int64_t{type}}));
}

std::vector<Card> Store::managerCards(int64_t managerId) {
    return Rows(db_, kManagerCards, "WHERE manager_id = ? AND used = 0 ORDER BY id", {managerId});
}

std::optional<Card> Store::managerCard(int64_t managerId, int64_t id) {
    // Unlike managerCards, this also finds used cards, so a caller that wants an unused one must
    // check the mark.
    return First(Rows(db_, kManagerCards, "WHERE manager_id = ? AND id = ?", {managerId, id}));
}

void Store::markManagerCardUsed(int64_t id) {
    Stmt st = db_.prepare("UPDATE manager_cards SET used = 1 WHERE id = ?");
    st.bind(1, id);
    st.step();
}

int64_t Store::addWrestlerCard(int64_t wrestlerId, int type, int quality, int params) {
    // The id starts at 0 for a card not yet stored; save fills it in, and it is read back for the
    // return.
    Card c{0, wrestlerId, type, quality, params};
    kWrestlerCards.save(db_, c);
    return c.id;
}

int64_t Store::addManagerCard(int64_t managerId, int type, int quality, int params) {
    Card c{0, managerId, type, quality, params};
    kManagerCards.save(db_, c);
    return c.id;
}

void Store::deleteWrestlerCard(int64_t id) {
    // The id alone decides, without the owner, so check first whose card it is.
    Stmt st = db_.prepare("DELETE FROM wrestler_cards WHERE id = ?");
    st.bind(1, id);
    st.step();
}

void Store::deleteManagerCard(int64_t id) {
    Stmt st = db_.prepare("DELETE FROM manager_cards WHERE id = ?");
    st.bind(1, id);
    st.step();
}

}  // namespace grapple_server
