/*
 * Keeps two logs: the history of a wrestler and the news of a manager. Additions build a record
 * and save it through its table, and lists come back through Rows. News also carries a read mark:
 * unreadEvents shows what is unmarked, and markEventsRead then sets the mark up to a given id.
 */
#include "server/store/Rows.h"
#include "server/store/Store.h"

namespace grapple_server {

using rows::First;
using rows::Rows;

namespace {

const Table<HistoryItem> kHistory("wrestler_history", &HistoryItem::id,
                                  {Field("wrestler_id", &HistoryItem::wrestlerId),
                                   Field("event_id", &HistoryItem::eventId),
                                   Field("date", &HistoryItem::date),
                                   Field("details", &HistoryItem::details)});

const Table<ManagerEvent> kEvents("manager_events", &ManagerEvent::id,
                                  {Field("manager_id", &ManagerEvent::managerId),
                                   Field("event_id", &ManagerEvent::eventId),
                                   Field("date", &ManagerEvent::date),
                                   Field("details", &ManagerEvent::details),
                                   Field("is_read", &ManagerEvent::isRead)});

}  // namespace

// ---- history and news ----
void Store::addHistory(int64_t wrestlerId, int eventId, int64_t date, const std::string& details) {
    // Members are filled by position, so a change in the order of HistoryItem's members must be
    // followed here.
    HistoryItem h{0, wrestlerId, eventId, date, details};
    kHistory.save(db_, h);
}

std::vector<HistoryItem> Store::history(int64_t wrestlerId, int limit) {
    return Rows(db_, kHistory, "WHERE wrestler_id = ? ORDER BY id DESC LIMIT ?",
                {wrestlerId, int64_t{limit}});
}

void Store::addEvent(int64_t managerId, int eventId, int64_t date, const std::string& details) {
    // The closing false is the read mark: a new event starts unread.
    ManagerEvent e{0, managerId, eventId, date, details, false};
    kEvents.save(db_, e);
}

std::vector<ManagerEvent> Store::unreadEvents(int64_t managerId) {
    // Oldest first, unlike history and eventsOfKind, which put the newest first.
    return Rows(db_, kEvents, "WHERE manager_id = ? AND is_read = 0 ORDER BY id", {managerId});
}

std::vector<ManagerEvent> Store::eventsOfKind(int64_t managerId, int eventId, int limit) {
    // Read and unread events both count here. DbValue has no int alternative, so the ints are
    // widened to int64_t.
    return Rows(db_, kEvents, "WHERE manager_id = ? AND event_id = ? ORDER BY id DESC LIMIT ?",
                {managerId, int64_t{eventId}, int64_t{limit}});
}

void Store::markEventsRead(int64_t managerId, int64_t upTo) {
    // The bound keeps later news unread: with events 4, 7 and 9 and upTo 7, event 9 still shows
    // next time.
    Stmt st = db_.prepare("UPDATE manager_events SET is_read = 1 WHERE manager_id = ? AND id <= ?");
    st.bind(1, managerId).bind(2, upTo);
    st.step();
}

}  // namespace grapple_server
