#include "game/classes/SmokyBackground.h"

#include <algorithm>

#include "engine/particles/Emitter.h"
#include "game/config.h"
#include "game/libs/GUIModule.h"

namespace game {

std::shared_ptr<SmokyBackground> Smoky;

namespace {

// Large, soft, warm puffs rising slowly from below the bottom edge and fading over ~15 s.
eng::ParticleSettings smokeSettings() {
    eng::ParticleSettings s;
    s.texture = "gfx_particles/smoke4.png";
    s.textureWidth = 256;
    s.textureHeight = 256;
    // Far fewer puffs than a GPU would draw: every puff is a big blended, tinted sprite that the
    // software renderer scales anew each frame, so the count, their size, spin and colour change
    // are what a frame costs. Unrotated and in one colour they keep the hub near 30 fps.
    s.emissionRate = 1;
    s.maxParticles = 12;
    s.lifetimeMs = 15000;
    s.emissionRadius = 400;
    s.speedMin = 55;
    s.speedMax = 105;
    s.angleMin = -110;
    s.angleMax = -70;
    s.accelY = -2;  // a light upward pull: the smoke rises
    s.drag = 0.02f;
    s.startScaleMin = 0.7f;
    s.startScaleMax = 1.1f;
    s.endScale = 1.6f;
    s.startAlpha = 0.45f;
    s.endAlpha = 0;
    s.fadeInMs = 1500;
    s.startColor = {1, 0.7f, 0.35f, 1};
    s.endColor = s.startColor;
    return s;
}

}  // namespace

SmokyBackground::SmokyBackground() : DisplayGroup(eng::Group::create()) {}

void SmokyBackground::create() {
    if (DisplayGroup) DisplayGroup->removeSelf();
    DisplayGroup = eng::Group::create();
    emitter_ = eng::Emitter::create(smokeSettings());
    // Centred across the canvas, 60 below its bottom edge.
    emitter_->x = 320;
    emitter_->y = 1020;
    emitter_->alpha = 0.5f;
    DisplayGroup->insert(emitter_);
    emitter_->start();
}

namespace GUIModule {

void SetupBackground(const GroupPtr& group) {
    const double w = VisibleWidth(), h = VisibleHeight();
    // The arena light at half strength over the grey, composed when the art is built.
    DisplayImage("images/ScreenBackground.png", w, h, _W / 2, _H / 2, group);

    if (Smoky) {
        // The smoke goes down with whatever screen held it last (the splash has no background
        // to take it over); build it afresh then rather than leave every later screen bare.
        if (!Smoky->DisplayGroup || Smoky->DisplayGroup->isRemoved()) Smoky->create();
        if (group) group->insert(Smoky->DisplayGroup);
        Smoky->DisplayGroup->y = 100;
    }

    DrawRectangle(320, yMin + 27, w, 54, 0, {0, 0, 0, 1}, 0, {0, 0, 0, 1}, group);
    DisplayImage("images/QuorvaneWrestling.png", 600, 50, _W / 2 - 20, yMin + 25, group);
    DisplayImage("images/TopLine.png", w, 20, _W / 2, yMin + 58, group);

    const auto& names = config::DiagnosticsManagerNames;
    if (!CurrentManager.ManagerName.empty() &&
        std::find(names.begin(), names.end(), CurrentManager.ManagerName) != names.end()) {
        DisplayText({.text = CurrentManager.Meta,
                     .x = 20,
                     .y = yMin + 8,
                     .font = "Lato-Bold",
                     .fontSize = 14,
                     .color = {1, 1, 0, 1},
                     .align = eng::TextAlign::Left,
                     .DisplayGroup = group});
    }
}

}  // namespace GUIModule
}  // namespace game
