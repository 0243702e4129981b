#pragma once
// The store's own helpers for its files: rows of a record by a clause of the store, with the
// values bound. Only store/ includes this.
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "server/store/Db.h"
#include "server/store/Table.h"

namespace grapple_server::rows {

inline void BindAll(Stmt& st, const std::vector<DbValue>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        int idx = static_cast<int>(i) + 1;
        std::visit(
            [&](auto&& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>)
                    st.bindNull(idx);
                else
                    st.bind(idx, v);
            },
            args[i]);
    }
}

template <class T>
std::vector<T> Rows(Db& db, const Table<T>& table, const std::string& where,
                    const std::vector<DbValue>& args) {
    Stmt st = db.prepare(table.select() + where);
    BindAll(st, args);
    std::vector<T> out;
    while (st.step()) out.push_back(table.read(st));
    return out;
}

template <class T>
std::optional<T> First(std::vector<T> rows) {
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

}  // namespace grapple_server::rows
