/*
 * Sets up and clears the state a widget test runs in, and flattens what a widget drew into leaf
 * names that tests can compare. FaceOf and FindIn share one depth-first walk and one naming rule,
 * so a name read from a face can be handed to FindIn. The bounds and the reset variables live
 * outside the fixture, so they must be set and cleared around each test.
 */
#include "tests/game/support/WidgetFixture.h"

#include <algorithm>

#include "game/classes/SmokyBackground.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/ScreenBounds.h"

namespace game::testing {

WidgetFixture::WidgetFixture(int windowW, int windowH) : t(windowW, windowH, GRAPPLE_RES_DIR) {}

void WidgetFixture::SetUp() {
    xMin = t.app().xMin();
    yMin = t.app().yMin();
    xMax = t.app().xMax();
    yMax = t.app().yMax();
    t.stage()->insert(view);
}

void WidgetFixture::TearDown() {
    view->removeSelf();
    OpenWrestlerDetails.reset();
    Smoky.reset();
    CurrentManager = Manager{};
}

namespace {

void collect(const eng::DisplayObject& o, std::vector<const eng::DisplayObject*>& out) {
    if (o.kind() == eng::ObjectKind::Group) {
        // A group adds its children but not itself, so an empty group leaves no trace.
        for (const auto& c : static_cast<const eng::Group&>(o).children()) collect(*c, out);
    } else {
        out.push_back(&o);
    }
}

std::string nameOf(const eng::DisplayObject& o) {
    if (o.kind() == eng::ObjectKind::Image) return static_cast<const eng::Image&>(o).path();
    // The quotes keep a text reading rect apart from a rectangle, which FaceOf drops by default.
    if (o.kind() == eng::ObjectKind::Text) return "'" + static_cast<const eng::Text&>(o).text() + "'";
    return "rect";
}

}  // namespace

std::vector<std::string> FaceOf(const eng::Group& g, bool withRects) {
    std::vector<const eng::DisplayObject*> all;
    collect(g, all);
    std::vector<std::string> names;
    for (const auto* o : all) {
        std::string name = nameOf(*o);
        if (withRects || name != "rect") names.push_back(std::move(name));
    }
    return names;
}

const eng::DisplayObject* FindIn(const eng::Group& g, const std::string& name) {
    std::vector<const eng::DisplayObject*> all;
    collect(g, all);
    for (const auto* o : all)
        if (nameOf(*o) == name) return o;
    return nullptr;
}

bool Has(const std::vector<std::string>& face, const std::string& item) {
    return std::find(face.begin(), face.end(), item) != face.end();
}

}  // namespace game::testing
