#pragma once
// A widget or popup that listens, waits or asks the server: a group with a scope of its own.
// The scope closes when the node is torn down (removed, or its screen's view goes) and when the
// screen that shows it begins to leave. Callbacks on the node's own children may capture the
// node itself: they are dropped with the children.
#include "engine/display/DisplayObject.h"
#include "game/libs/Scope.h"

namespace game {

class Node : public eng::Group {
  public:
    Node() : scope_(this) {}
    Scope& scope() { return scope_; }
    // True until the node is torn down or its screen begins to leave.
    bool live() const { return scope_.isOpen() && !isRemoved(); }

  protected:
    void tearDown() override {
        scope_.close();
        eng::Group::tearDown();
    }

  private:
    Scope scope_;
};

// Closes the scope of every node below root (a screen's view as the screen leaves).
void CloseScopesUnder(const eng::Group& root);

}  // namespace game
