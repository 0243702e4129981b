#pragma once
// One column list per record: the select, the reader and the upsert all come from it, so each
// column is named and converted in one place.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "server/store/Db.h"

namespace grapple_server {

namespace column {
inline void Load(int& v, const Stmt& st, int c) { v = st.i32(c); }
inline void Load(int64_t& v, const Stmt& st, int c) { v = st.i64(c); }
inline void Load(double& v, const Stmt& st, int c) { v = st.f64(c); }
inline void Load(bool& v, const Stmt& st, int c) { v = st.i32(c) != 0; }
inline void Load(std::string& v, const Stmt& st, int c) { v = st.text(c); }
template <size_t N>
void Load(std::array<int, N>& v, const Stmt& st, int c) {
    v = {};
    std::stringstream ss(st.text(c));
    std::string piece;
    for (size_t i = 0; i < N && std::getline(ss, piece, ','); ++i) v[i] = std::atoi(piece.c_str());
}

inline void Put(Stmt& st, int i, int v) { st.bind(i, v); }
inline void Put(Stmt& st, int i, int64_t v) { st.bind(i, v); }
inline void Put(Stmt& st, int i, double v) { st.bind(i, v); }
inline void Put(Stmt& st, int i, bool v) { st.bind(i, v ? 1 : 0); }
inline void Put(Stmt& st, int i, const std::string& v) { st.bind(i, v); }
template <size_t N>
void Put(Stmt& st, int i, const std::array<int, N>& v) {
    std::string s;
    for (size_t k = 0; k < N; ++k) s += (k ? "," : "") + std::to_string(v[k]);
    st.bind(i, s);
}
}  // namespace column

template <class T>
struct Column {
    std::string name;
    std::function<void(T&, const Stmt&, int)> read;  // empty: written only (a derived column)
    std::function<void(const T&, Stmt&, int)> bind;
};

// A column that holds one member of the record.
template <class T, class M>
Column<T> Field(const char* name, M T::*member) {
    return Column<T>{name, [member](T& r, const Stmt& st, int c) { column::Load(r.*member, st, c); },
                     [member](const T& r, Stmt& st, int i) { column::Put(st, i, r.*member); }};
}

// A column written from the record but never read back (an index key such as a lower-case name).
template <class T, class F>
Column<T> Derived(const char* name, F value) {
    return Column<T>{name, nullptr, [value](const T& r, Stmt& st, int i) { column::Put(st, i, value(r)); }};
}

// A table whose rows are records T with an integer key "id" (0 before the first save).
template <class T>
class Table {
  public:
    Table(std::string table, int64_t T::*key, std::vector<Column<T>> columns)
        : key_(key), columns_(std::move(columns)) {
        select_ = "SELECT id";
        std::string names = "id", values = "?", updates;
        for (const Column<T>& c : columns_) {
            if (c.read) select_ += ", " + c.name;
            names += ", " + c.name;
            values += ",?";
            updates += (updates.empty() ? "" : ", ") + c.name + "=excluded." + c.name;
        }
        select_ += " FROM " + table + " ";
        upsert_ = "INSERT INTO " + table + "(" + names + ") VALUES(" + values +
                  ") ON CONFLICT(id) DO UPDATE SET " + updates;
    }

    // "SELECT <every read column> FROM <table> " for a WHERE / ORDER clause to follow.
    const std::string& select() const { return select_; }

    T read(const Stmt& st) const {
        T r;
        r.*key_ = st.i64(0);
        int c = 1;
        for (const Column<T>& col : columns_)
            if (col.read) col.read(r, st, c++);
        return r;
    }

    // Inserts a new row (key 0, which is then set) or updates the row of the key.
    void save(Db& db, T& r) const {
        Stmt st = db.prepare(upsert_);
        if (r.*key_)
            st.bind(1, r.*key_);
        else
            st.bindNull(1);
        int i = 2;
        for (const Column<T>& col : columns_) col.bind(r, st, i++);
        st.step();
        if (!(r.*key_)) r.*key_ = db.lastInsertId();
    }

  private:
    int64_t T::*key_;
    std::vector<Column<T>> columns_;
    std::string select_, upsert_;
};

}  // namespace grapple_server
