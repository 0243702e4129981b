#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/net/HttpClient.h"

namespace eng {

// Test fixture: a headless app with a fake web client and a manual clock. Services (audio,
// preferences) are plugged in by the caller; the game's tests wrap this.
class Tester {
  public:
    explicit Tester(int windowW = 640, int windowH = 960, const std::string& resDir = "");
    ~Tester();

    App& app() { return *app_; }
    FakeHttpClient& http() { return http_; }
    SceneManager& scenes() { return app_->scenes(); }
    const std::shared_ptr<Group>& stage() { return app_->stage(); }
    void setAudio(Audio* audio) { app_->setAudio(audio); }
    void setPreferences(Preferences* prefs) { app_->setPreferences(prefs); }

    // Advances the clock in frame steps of 33 ms (the last one shorter).
    void pump(double ms);

    std::shared_ptr<Text> findText(const std::string& text) const { return app_->findText(text); }
    std::vector<std::shared_ptr<Text>> findTexts(const std::string& text) const {
        return app_->findTexts(text);
    }
    std::shared_ptr<Image> findImage(const std::string& path) const { return app_->findImage(path); }

    // Taps through the real hit test at the object's centre (false when obj is null or
    // hidden).
    bool tap(const std::shared_ptr<DisplayObject>& obj);
    void tap(float x, float y);
    // One touch phase at the object's centre.
    bool touch(const std::shared_ptr<DisplayObject>& obj, TouchPhase phase);
    bool key(const std::string& name);  // down and up; true when handled
    void typeText(const std::string& text);
    bool screenshot(const std::string& path) { return app_->screenshot(path); }
    std::vector<std::string> dumpLines() { return app_->dumpLines(); }

  private:
    FakeHttpClient http_;
    std::unique_ptr<App> app_;
};

}  // namespace eng
