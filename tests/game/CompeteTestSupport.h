#pragma once
// Helpers for the tournament, rankings and friends screen tests: texts anywhere in the tree
// (rows scrolled out of a list's window included) and the screen's list window.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/widgets/ScrollView.h"

namespace game::testing {

inline void WalkTree(const std::shared_ptr<eng::DisplayObject>& o,
                     const std::function<void(const std::shared_ptr<eng::DisplayObject>&)>& visit) {
    if (!o) return;
    visit(o);
    if (auto g = std::dynamic_pointer_cast<eng::Group>(o))
        for (const auto& c : g->children()) WalkTree(c, visit);
}

// How many texts under root read exactly `text`, shown or scrolled away.
inline int CountTexts(const std::shared_ptr<eng::DisplayObject>& root, const std::string& text) {
    int n = 0;
    WalkTree(root, [&](const std::shared_ptr<eng::DisplayObject>& o) {
        if (auto t = std::dynamic_pointer_cast<eng::Text>(o); t && t->text() == text) ++n;
    });
    return n;
}

// The last list window under root (the screen's list).
inline std::shared_ptr<eng::ScrollView> FindList(const std::shared_ptr<eng::DisplayObject>& root) {
    std::shared_ptr<eng::ScrollView> found;
    WalkTree(root, [&](const std::shared_ptr<eng::DisplayObject>& o) {
        if (auto s = std::dynamic_pointer_cast<eng::ScrollView>(o)) found = s;
    });
    return found;
}

}  // namespace game::testing
