#pragma once
#include "engine/input/Input.h"

namespace eng {

// The input a widget talks to for touch and keyboard focus: the one given, else the running
// app's. Null when neither exists (the widget then works without focus).
Input* widgetInput(Input* given);

}  // namespace eng
