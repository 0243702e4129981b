#pragma once
// Fixture for tests of one widget, card or popup: an engine tester with the game's images, an
// empty view on its stage to mount the widget in, the visible bounds set, and readers of what
// the widget drew. Shared state is reset after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/testing/Tester.h"

namespace game::testing {

class WidgetFixture : public ::testing::Test {
  protected:
    explicit WidgetFixture(int windowW = 640, int windowH = 960);
    void SetUp() override;
    void TearDown() override;

    // Draws the widget into the view: any type with create(group).
    template <class W>
    W& mount(W& widget) {
        widget.create(view);
        return widget;
    }
    void pump(double ms) { t.pump(ms); }
    std::shared_ptr<eng::Text> findText(const std::string& text) const { return t.findText(text); }
    std::shared_ptr<eng::Image> findImage(const std::string& path) const { return t.findImage(path); }

    eng::Tester t;
    std::shared_ptr<eng::Group> view = eng::Group::create();
};

// Every image ("images/X.png") and text ("'Text'") under g in drawing order; with rects, the
// rectangles too ("rect").
std::vector<std::string> FaceOf(const eng::Group& g, bool withRects = false);
// The first object under g that FaceOf names so (nullptr when none).
const eng::DisplayObject* FindIn(const eng::Group& g, const std::string& name);
bool Has(const std::vector<std::string>& face, const std::string& item);

}  // namespace game::testing
