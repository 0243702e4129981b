#include "engine/scene/Scene.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/display/Resources.h"
#include "engine/input/Input.h"
#include "engine/time/Transition.h"

namespace eng {

const char* scenePhaseName(ScenePhase phase) { return phase == ScenePhase::Will ? "will" : "did"; }

SceneManager::SceneManager(std::shared_ptr<Group> layer, Transitions& transitions, Input* input)
    : layer_(std::move(layer)),
      transitions_(transitions),
      input_(input),
      alive_(std::make_shared<bool>(true)) {}

SceneManager::~SceneManager() {
    *alive_ = false;
    removeAll();
}

void SceneManager::registerScene(const std::string& name, Factory factory) {
    factories_[name] = std::move(factory);
}

Scene* SceneManager::currentScene() const { return findScene(current_); }

Scene* SceneManager::findScene(const std::string& name) const {
    auto it = built_.find(name);
    return it == built_.end() ? nullptr : it->second.get();
}

void SceneManager::setBusy(bool busy) {
    transitioning_ = busy;
    if (input_) input_->setBlocked(busy);
}

bool SceneManager::gotoScene(const std::string& name, const SceneOptions& options) {
    if (!factories_.count(name)) {
        debugLog("gotoScene: no scene named " + name);
        return false;
    }
    // One change at a time, in the order asked: a change asked from a handler or during a
    // slide waits for the running one to end.
    if (transitioning_ || depth_ > 0) {
        queue_.emplace_back(name, options);
        return true;
    }
    start(name, options);
    drain();
    return true;
}

void SceneManager::drain() {
    while (!transitioning_ && depth_ == 0) {
        // Removals asked from inside handlers go first, now that no handler of theirs runs: a
        // scene asked for again meanwhile (the back key during a slide) is then built afresh
        // instead of reusing the one that has already hidden itself.
        if (!pendingRemoval_.empty()) {
            auto pending = std::move(pendingRemoval_);
            pendingRemoval_.clear();
            for (auto& n : pending) destroyNow(n);
            continue;
        }
        if (queue_.empty()) break;
        auto [name, opts] = queue_.front();
        queue_.pop_front();
        start(name, opts);
    }
}

void SceneManager::start(const std::string& name, const SceneOptions& options) {
    std::string from = current_;
    Scene* next = findScene(name);
    if (from == name && next) return;  // already on show
    setBusy(true);
    ++depth_;
    // A scene being built: the pictures its last making and first showing asked for (let go
    // since, most of them) are decoded on threads side by side while it is made again, instead
    // of one after another as it asks.
    std::optional<ImageRecord> asked;
    std::vector<std::string> ahead;
    if (!next) {
        auto made = factories_[name]();
        if (!made) {
            --depth_;
            setBusy(false);
            debugLog("gotoScene: factory made nothing for " + name);
            return;
        }
        made->name_ = name;
        made->view_ = Group::create();
        next = made.get();
        built_[name] = std::move(made);
        layer_->insert(next->view_);
        next->view_->isVisible = false;
        for (const auto& path : pictures_[name])
            if (preloadImage(path)) ahead.push_back(path);
        asked.emplace();
        next->create(*next->view_);
    }
    Scene* prev = from.empty() ? nullptr : findScene(from);
    auto view = next->view_;
    layer_->insert(view);  // on top of the scene being left
    view->x = 0;
    view->y = 0;
    view->alpha = 1;
    view->isVisible = true;
    if (prev) prev->hide(ScenePhase::Will);
    next->show(ScenePhase::Will);
    if (asked) {
        pictures_[name] = asked->paths();
        asked.reset();
        for (const auto& path : ahead) releasePreload(path);
    }
    current_ = name;
    --depth_;

    std::shared_ptr<Group> prevView = prev ? prev->view_ : nullptr;
    double t = options.timeMs;
    std::weak_ptr<bool> alive = alive_;
    auto done = [this, alive, from, name]() {
        if (alive.expired()) return;
        finish(from, name);
    };
    if (options.effect == SceneEffect::None || t <= 0) {
        finish(from, name);
        return;
    }
    float d = slideDistance;
    switch (options.effect) {
        case SceneEffect::SlideLeft:
        case SceneEffect::SlideRight: {
            float dir = options.effect == SceneEffect::SlideLeft ? 1.0f : -1.0f;
            view->x = dir * d;
            transitions_.value(
                0, 1, t,
                [view, prevView, dir, d](float k) {
                    view->x = dir * d * (1 - k);
                    if (prevView) prevView->x = -dir * d * k;
                },
                easing::outQuad, done);
            break;
        }
        case SceneEffect::Fade: {
            // The old scene fades out, then the new one fades in.
            view->alpha = 0;
            transitions_.value(
                0, 1, t,
                [view, prevView](float k) {
                    if (k < 0.5f) {
                        if (prevView) prevView->alpha = 1 - 2 * k;
                        view->alpha = 0;
                    } else {
                        if (prevView) prevView->alpha = 0;
                        view->alpha = 2 * k - 1;
                    }
                },
                easing::linear, done);
            break;
        }
        default:
            finish(from, name);
    }
}

void SceneManager::finish(const std::string& from, const std::string& to) {
    ++depth_;
    Scene* prev = from.empty() || from == to ? nullptr : findScene(from);
    if (prev) {
        prev->view_->isVisible = false;
        prev->view_->x = 0;
        prev->view_->alpha = 1;
        prev->hide(ScenePhase::Did);
    }
    if (Scene* next = findScene(to)) {
        next->view_->x = 0;
        next->view_->alpha = 1;
        next->show(ScenePhase::Did);
    }
    --depth_;
    setBusy(false);
    drain();
}

void SceneManager::removeScene(const std::string& name) {
    if (!built_.count(name)) return;
    if (transitioning_ || depth_ > 0) {
        for (auto& n : pendingRemoval_)
            if (n == name) return;
        pendingRemoval_.push_back(name);
        return;
    }
    destroyNow(name);
}

void SceneManager::destroyNow(const std::string& name) {
    auto it = built_.find(name);
    if (it == built_.end()) return;
    // A scene waiting for removal may have been opened again since it was asked.
    if (name == current_ && transitioning_) return;
    std::unique_ptr<Scene> scene = std::move(it->second);
    built_.erase(it);
    if (name == current_) current_.clear();
    ++depth_;
    scene->destroy();
    --depth_;
    if (scene->view_) scene->view_->removeSelf();
    scene->view_.reset();
    // Freed at the next frame: the caller may be running code of the scene itself.
    graveyard_.push_back(std::move(scene));
}

void SceneManager::removeAll() {
    queue_.clear();
    pendingRemoval_.clear();
    std::vector<std::string> names;
    for (auto& [n, s] : built_) names.push_back(n);
    bool was = transitioning_;
    transitioning_ = false;
    depth_ = 0;
    for (auto& n : names) destroyNow(n);
    graveyard_.clear();
    current_.clear();
    if (was && input_ && *alive_) input_->setBlocked(false);
}

void SceneManager::update() {
    drain();
    if (depth_ == 0) graveyard_.clear();
}

}  // namespace eng
