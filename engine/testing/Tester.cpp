/*
 * Drives a headless App built in the constructor, with time moving only through pump. Taps,
 * touches, keys and text go to the app's Input; object-based calls first turn the object's content
 * bounds into a centre point.
 */
#include "engine/testing/Tester.h"

namespace eng {

Tester::Tester(int windowW, int windowH, const std::string& resDir) {
    AppOptions o;
    o.headless = true;
    o.windowW = windowW;
    o.windowH = windowH;
    o.resDir = resDir;
    app_ = std::make_unique<App>(o);
    app_->init();
    app_->setHttpClient(&http_);
}

// The app holds a pointer to http_, so it goes first.
Tester::~Tester() { app_.reset(); }

void Tester::pump(double ms) {
    // pump(100) steps 33, 33, 33 and 1 ms; zero or negative ms takes no step.
    while (ms > 0) {
        double dt = ms < 33 ? ms : 33;
        app_->step(dt);
        ms -= dt;
    }
}

bool Tester::tap(const std::shared_ptr<DisplayObject>& obj) {
    if (!obj || obj->effectiveAlpha() <= 0) return false;
    Bounds b = obj->contentBounds();
    app_->input().tapAt(b.centerX(), b.centerY());
    return true;
}

void Tester::tap(float x, float y) { app_->input().tapAt(x, y); }

bool Tester::touch(const std::shared_ptr<DisplayObject>& obj, TouchPhase phase) {
    if (!obj) return false;
    Bounds b = obj->contentBounds();
    Input& in = app_->input();
    switch (phase) {
        case TouchPhase::Began:
            in.touchBegan(b.centerX(), b.centerY());
            break;
        case TouchPhase::Moved:
            in.touchMoved(b.centerX(), b.centerY());
            break;
        case TouchPhase::Ended:
            in.touchEnded(b.centerX(), b.centerY());
            break;
        case TouchPhase::Cancelled:
            in.touchCancelled();
            break;
    }
    return true;
}

bool Tester::key(const std::string& name) {
    // Both calls run before the results are combined; joining them directly with || would skip the
    // release whenever the press was handled.
    bool a = app_->input().key(name, true);
    bool b = app_->input().key(name, false);
    return a || b;
}

void Tester::typeText(const std::string& text) { app_->input().typeText(text); }

}  // namespace eng
