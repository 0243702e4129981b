/*
 * Stores the weekly credits and rank of a manager and builds lists and counts from weeks,
 * tournaments and wrestlers. The database does the joining, counting and sorting, and the methods
 * only bind the limits and collect the rows. Where tables are joined, a row whose manager or
 * wrestler is no longer stored drops out.
 */
#include "server/store/Rows.h"
#include "server/store/Store.h"

namespace grapple_server {

using rows::First;
using rows::Rows;

void Store::saveWeek(int64_t managerId, int64_t week, int64_t credits, int rank, int64_t date) {
    // A row that clashes on a unique key of weeks is replaced whole, not merged.
    Stmt st =
        db_.prepare("INSERT OR REPLACE INTO weeks(manager_id, week, credits, rank, date) VALUES(?,?,?,?,?)");
    st.bind(1, managerId).bind(2, week).bind(3, credits).bind(4, rank).bind(5, date);
    st.step();
}

std::vector<std::tuple<std::string, int64_t, int64_t>> Store::bestWeeks(int limit) {
    // One row per week, so a manager can appear several times. Of equal credits the earlier date
    // comes first.
    Stmt st = db_.prepare(
        "SELECT m.name, w.date, w.credits FROM weeks w JOIN managers m ON m.id = w.manager_id ORDER BY "
        "w.credits DESC, "
        "w.date LIMIT ?");
    st.bind(1, limit);
    std::vector<std::tuple<std::string, int64_t, int64_t>> out;
    while (st.step()) out.emplace_back(st.text(0), st.i64(1), st.i64(2));
    return out;
}

std::vector<std::tuple<int64_t, std::string, int64_t, int64_t>> Store::creditWeekCounts(int64_t threshold,
                                                                                        int limit) {
    // Weeks below the threshold go before the counting: with 100, weeks of 90, 100 and 150 count
    // as 2.
    Stmt st = db_.prepare(
        "SELECT m.id, m.name, COUNT(*), m.best_week FROM weeks w JOIN managers m ON m.id = w.manager_id "
        "WHERE "
        "w.credits >= ? GROUP BY m.id ORDER BY COUNT(*) DESC, m.best_week DESC LIMIT ?");
    st.bind(1, threshold).bind(2, limit);
    std::vector<std::tuple<int64_t, std::string, int64_t, int64_t>> out;
    while (st.step()) out.emplace_back(st.i64(0), st.text(1), st.i64(2), st.i64(3));
    return out;
}

int64_t Store::titlesOfManager(int64_t managerId) {
    // Titles follow the wrestler's present manager_id, not the manager at the time of the win.
    Stmt st = db_.prepare(
        "SELECT COUNT(*) FROM tournaments t JOIN wrestlers w ON w.id = t.champion WHERE w.manager_id = ?");
    st.bind(1, managerId);
    return st.step() ? st.i64(0) : 0;
}

std::vector<std::pair<int64_t, int64_t>> Store::fiveHundredWinStables(int limit) {
    // The statuses are bare numbers here, so they must stay in step with the stored WrestlerStatus
    // values.
    Stmt st = db_.prepare(
        "SELECT manager_id, COUNT(*) FROM wrestlers WHERE status IN (0, 1) AND wins >= 500 GROUP BY "
        "manager_id ORDER BY "
        "COUNT(*) DESC LIMIT ?");
    st.bind(1, limit);
    std::vector<std::pair<int64_t, int64_t>> out;
    while (st.step()) out.emplace_back(st.i64(0), st.i64(1));
    return out;
}

}  // namespace grapple_server
