#pragma once
// "scenes.WorldRankingWrestlerRecords": one list of the record book, named by WorldOption, as
// the server drew it up: an as-of time, then one comma-separated row per record.
#include <string>
#include <vector>

namespace game {

// What one record-book row shows in the list named `title`.
struct RecordRow {
    bool bluePanel = true;
    std::string title, subtitle, figure, note;
    double noteSize = 18;
};
RecordRow RecordRowOf(const std::string& title, const std::string& row);

}  // namespace game
