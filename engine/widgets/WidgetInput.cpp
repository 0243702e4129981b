/*
 * Prefers the given input over the current app's, else returns null.
 */
#include "engine/widgets/WidgetInput.h"

#include "engine/app/App.h"

namespace eng {

Input* widgetInput(Input* given) {
    if (given) return given;
    App* app = App::current();
    return app ? &app->input() : nullptr;
}

}  // namespace eng
