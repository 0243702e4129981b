#include "game/libs/Node.h"

namespace game {

void CloseScopesUnder(const eng::Group& root) {
    // A copy: closing may run code that changes the tree.
    const auto children = root.children();
    for (const auto& child : children) {
        if (child->kind() != eng::ObjectKind::Group) continue;
        auto* group = static_cast<eng::Group*>(child.get());
        if (auto* node = dynamic_cast<Node*>(group)) node->scope().close();
        CloseScopesUnder(*group);
    }
}

}  // namespace game
