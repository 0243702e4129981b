#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace eng {

enum class ScenePhase { Will, Did };
const char* scenePhaseName(ScenePhase phase);  // "will", "did"

// A screen. The view group is made by the manager before create(); everything the scene draws
// goes into it, and removing the scene removes the view with its timers and listeners.
class Scene {
  public:
    virtual ~Scene() = default;
    virtual void create(Group& view) {}
    virtual void show(ScenePhase phase) {}
    virtual void hide(ScenePhase phase) {}
    virtual void destroy() {}

    const std::string& sceneName() const { return name_; }
    const std::shared_ptr<Group>& view() const { return view_; }

  private:
    friend class SceneManager;
    std::string name_;
    std::shared_ptr<Group> view_;
};

enum class SceneEffect { None, SlideLeft, SlideRight, Fade };

struct SceneOptions {
    SceneEffect effect = SceneEffect::None;
    double timeMs = 0;
};

class Input;
class Transitions;

class SceneManager {
  public:
    using Factory = std::function<std::unique_ptr<Scene>()>;
    // layer: the group the scene views go into. input: blocked while a change runs.
    SceneManager(std::shared_ptr<Group> layer, Transitions& transitions, Input* input);
    ~SceneManager();

    void registerScene(const std::string& name, Factory factory);
    bool hasScene(const std::string& name) const { return factories_.count(name) > 0; }

    // Opens a scene: created if not built, the current one hidden. Changes asked for while a
    // change runs (or from inside a scene's handler) are queued and done in order. Returns
    // false for an unknown name (nothing changes).
    bool gotoScene(const std::string& name, const SceneOptions& options = {});
    // Destroys a built scene (its view removed). The scene on show may remove itself; a
    // removal asked from inside a handler happens when the handler returns.
    void removeScene(const std::string& name);
    void removeAll();

    const std::string& currentSceneName() const { return current_; }
    Scene* currentScene() const;
    Scene* findScene(const std::string& name) const;
    bool isBuilt(const std::string& name) const { return built_.count(name) > 0; }
    bool transitioning() const { return transitioning_; }
    // Screen width in content units the slides travel (the visible width).
    float slideDistance = 640;

    // Called by the app each frame: finishes removals left for later.
    void update();

  private:
    void start(const std::string& name, const SceneOptions& options);
    void finish(const std::string& from, const std::string& to);
    void drain();
    void destroyNow(const std::string& name);
    void setBusy(bool busy);

    std::shared_ptr<Group> layer_;
    Transitions& transitions_;
    Input* input_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::unique_ptr<Scene>> built_;
    // Picture paths each scene's making asked for, decoded ahead when it is made again.
    std::map<std::string, std::vector<std::string>> pictures_;
    std::string current_;
    bool transitioning_ = false;
    int depth_ = 0;  // inside a scene handler
    std::deque<std::pair<std::string, SceneOptions>> queue_;
    std::vector<std::string> pendingRemoval_;
    std::vector<std::unique_ptr<Scene>> graveyard_;
    std::shared_ptr<bool> alive_;
};

}  // namespace eng
