#include "engine/widgets/WidgetInput.h"

#include "engine/app/App.h"

namespace eng {

Input* widgetInput(Input* given) {
    if (given) return given;
    App* app = App::current();
    if (!app) return nullptr;
    // While the app shuts down it tears its stage down after its input is gone: widgets
    // being torn down then must leave the input alone.
    if (!app->stage() || app->stage()->isRemoved()) return nullptr;
    return &app->input();
}

}  // namespace eng
