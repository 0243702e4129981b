/*
 * Draws a portrait from a comma-separated picture string and can make its eyes blink. The
 * constructor turns the fields into optional values, where an empty one leaves its layer out;
 * create() draws body, mouth and eyes at once and hands the masked pants, hair and beard to one
 * queue shared by all portraits, which lets through a limited number of drawings per frame. Timers
 * and the latest eye images sit in a separate State, so a moved portrait keeps blinking. The last
 * two functions make a group that owns its portrait and find such a portrait in WrestlerPictures.
 */
#include "game/classes/WrestlerPicture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "engine/display/Resources.h"
#include "engine/time/Runtime.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/UtilityFunctions.h"

namespace game {

namespace {

constexpr int kBodyTypes = 12;
constexpr int kPantTypes = 3;
constexpr double kBlinkShutMs = 150;

std::string trimBlanks(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The range is checked before the cast to int, so a huge number is rejected instead of being
// narrowed into range. With 1 to 12, a field of 13 gives nothing.
std::optional<int> wholeNumberIn(const std::string& field, int lo, int hi) {
    auto n = ReadWholeNumber(field);
    if (!n || *n < lo || *n > hi) return std::nullopt;
    return int(*n);
}

std::mt19937& blinkRandom() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

double nextBlinkDelay() { return double(std::uniform_int_distribution<int>(3000, 8000)(blinkRandom())); }

// Swaps the two eye layers by alpha alone. Timers can fire after a drawing is gone, hence the weak
// pointers and the check for removed images.
void showEyes(const std::weak_ptr<eng::Image>& open, const std::weak_ptr<eng::Image>& shut, bool eyesOpen) {
    auto o = open.lock();
    auto c = shut.lock();
    if (o && !o->isRemoved()) o->alpha = eyesOpen ? 1.0f : 0.0f;
    if (c && !c->isRemoved()) c->alpha = eyesOpen ? 0.0f : 1.0f;
}

// A masked layer: a w x h area in one colour, its centre y below the portrait's, shown only where
// its mask is white.
struct MaskedLayer {
    WrestlerPicture::MaskFile mask;
    double w, h, y;
    eng::Color color;
};

// The layer put in at index `at` of the group (then one further on): whatever the caller drew
// over the portrait meanwhile stays over it.
void maskedArea(const std::shared_ptr<eng::Group>& group, int& at, const MaskedLayer& l) {
    auto area = GUIModule::DrawRectangle(0, l.y, l.w, l.h, 0, l.color, 0, eng::Color{0, 0, 0, 1}, group);
    area->setMask(l.mask.path);
    area->maskScaleX = l.mask.scaleX;
    area->maskScaleY = l.mask.scaleY;
    // DrawRectangle has already added the area to the group, so it is taken out before going in at
    // the wanted index; the local pointer keeps it alive in between. Raising the index puts the
    // next layer above this one.
    group->remove(area.get());
    group->insert(at++, area);
}

// A shadow is its mask stretched a fiftieth wider and taller, drawn a little lower.
constexpr double kShadowGrowth = 400.0 / 392.0;

// A list that arrives with many portraits must not mask them all in one frame: the first few of a
// frame are drawn whole, the others show their plain layers (body, mouth, eyes) and get their
// masked layers a few a frame after, in the order they were drawn.
struct MaskedLayerTurns {
    double frame = -1;  // the clock's time of the frame counted
    int used = 0;
    std::deque<std::function<void()>> waiting;
    eng::TimerHandle drain;

    // Claims one of this frame's places. The count restarts when the clock shows a new time, so
    // with a limit of 2 a third call at the same time returns false.
    bool take() {
        const double now = eng::runtime().clock.now();
        if (now != frame) {
            frame = now;
            used = 0;
        }
        if (used >= WrestlerPicture::kMaskedPerFrame) return false;
        ++used;
        return true;
    }

    void runWaiting() {
        while (!waiting.empty() && take()) {
            std::function<void()> next = std::move(waiting.front());
            waiting.pop_front();
            next();
        }
        if (waiting.empty()) drain.cancel();
    }

    // Runs the job at once only when nothing is queued ahead of it; otherwise a new drawing could
    // overtake older ones. The drain timer is started if none is active and repeats until
    // runWaiting() finds the queue empty.
    void add(std::function<void()> layers) {
        if (waiting.empty() && take()) return layers();
        waiting.push_back(std::move(layers));
        if (!drain.active())
            drain = eng::performWithDelay(
                1, [this] { runWaiting(); }, 0);
    }
};

MaskedLayerTurns& maskedLayerTurns() {
    static MaskedLayerTurns turns;
    return turns;
}

}  // namespace

int WrestlerPicture::waitingForMaskedLayers() { return int(maskedLayerTurns().waiting.size()); }

// Kept apart from the portrait object so that the blink callback refers to it and not to the
// portrait, whose address changes when it is moved.
struct WrestlerPicture::State {
    std::weak_ptr<eng::Image> eyes, eyesClosed;  // of the latest drawing
    bool blinkStarted = false;
    eng::TimerHandle blink;      // waits for the next blink
    eng::TimerHandle reopen;     // opens the eyes after a blink
    eng::TimerHandle closedFor;  // opens the eyes after closeEyes(ms)

    void cancelAll() {
        blink.cancel();
        reopen.cancel();
        closedFor.cancel();
    }
};

namespace {

// Each blink schedules the next, so one call starts a chain that runs until the state is gone or
// the timer is cancelled. The callback holds the state weakly, because the state itself holds the
// timer.
void scheduleBlink(const std::shared_ptr<WrestlerPicture::State>& state) {
    std::weak_ptr<WrestlerPicture::State> weak = state;
    state->blink = eng::performWithDelay(nextBlinkDelay(), [weak] {
        auto s = weak.lock();
        if (!s) return;
        // Reopen the very eyes that were shut, even if a newer drawing has been made meanwhile.
        std::weak_ptr<eng::Image> open = s->eyes, shut = s->eyesClosed;
        showEyes(open, shut, false);
        s->reopen = eng::performWithDelay(kBlinkShutMs, [open, shut] { showEyes(open, shut, true); });
        scheduleBlink(s);
    });
}

}  // namespace

WrestlerPicture::WrestlerPicture(double width, double height, const std::string& pictureString, bool,
                                 bool makeBlink)
    : Width(width),
      Height(height),
      PictureString(pictureString),
      MakeBlink(makeBlink),
      state_(std::make_shared<State>()) {
    std::vector<std::string> f = split(pictureString, ",");
    // Field numbers count from 1, and a field past the end reads as empty text. The string
    // 3,2,1,{1~0~0~1},{0~0~1~1},0,25,6,63 gives body 3, pants 2 and 1 in red and blue, hair mask
    // 10, hair colour bucket 7 and facial mask 4.
    auto field = [&f](size_t n) -> std::string { return n <= f.size() ? f[n - 1] : std::string(); };
    BodyType = wholeNumberIn(field(1), 1, kBodyTypes);
    PantType1 = wholeNumberIn(field(2), 1, kPantTypes);
    PantType2 = wholeNumberIn(field(3), 1, kPantTypes);
    PantColor1 = ParseColor(field(4));
    PantColor2 = ParseColor(field(5));
    HairStyle = ReadWholeNumber(field(7));
    HairColor = ReadWholeNumber(field(8));
    FacialStyle = ReadWholeNumber(field(9));
    // Looks through the whole string for a comma directly followed by a capital O, so the first
    // field never counts.
    GreyHair = pictureString.find(",O") != std::string::npos;
}

WrestlerPicture::~WrestlerPicture() {
    if (state_) state_->cancelAll();
}

WrestlerPicture::WrestlerPicture(WrestlerPicture&& o) noexcept = default;

// This portrait's pending timers are stopped before its state is replaced; the other's state comes
// over with its timers running, so its blinking goes on. The source is left without a state, which
// is why the other methods test state_.
WrestlerPicture& WrestlerPicture::operator=(WrestlerPicture&& o) noexcept {
    if (this == &o) return *this;
    if (state_) state_->cancelAll();
    Width = o.Width;
    Height = o.Height;
    PictureString = std::move(o.PictureString);
    BodyType = o.BodyType;
    PantType1 = o.PantType1;
    PantType2 = o.PantType2;
    PantColor1 = o.PantColor1;
    PantColor2 = o.PantColor2;
    HairStyle = o.HairStyle;
    HairColor = o.HairColor;
    FacialStyle = o.FacialStyle;
    GreyHair = o.GreyHair;
    MakeBlink = o.MakeBlink;
    state_ = std::move(o.state_);
    return *this;
}

// Styles from 20 up wrap onto masks 1 to 16: 20 gives 5, 31 gives 16 and 32 gives 1.
std::optional<int> WrestlerPicture::HairMaskNumber(const std::optional<long long>& hairStyle) {
    if (!hairStyle || *hairStyle < 20) return std::nullopt;
    return int(*hairStyle % 16) + 1;
}

std::optional<int> WrestlerPicture::FacialMaskNumber(const std::optional<long long>& facialStyle) {
    if (!facialStyle || *facialStyle < 60) return std::nullopt;
    return int(*facialStyle % 10) + 1;
}

std::optional<eng::Color> WrestlerPicture::HairColorOf(const std::optional<long long>& hairColor) {
    if (!hairColor) return std::nullopt;
    // Adding 20 before the second remainder keeps negative input in range: the bucket is 1 to 20,
    // so 6 gives 7 and -1 gives 20.
    long long bucket = ((*hairColor % 20) + 20) % 20 + 1;
    // Whole numbers out of 256, darkest to lightest.
    auto c = [](int r, int g, int b) { return eng::Color{r / 256.0f, g / 256.0f, b / 256.0f, 1.0f}; };
    if (bucket <= 4) return c(8, 8, 8);
    if (bucket <= 7) return c(77, 53, 33);
    if (bucket <= 9) return c(116, 77, 43);
    if (bucket <= 11) return c(129, 93, 53);
    if (bucket == 12) return c(135, 62, 41);
    if (bucket <= 14) return c(178, 136, 84);
    if (bucket <= 17) return c(213, 175, 128);
    return c(239, 227, 127);
}

std::optional<eng::Color> WrestlerPicture::ParseColor(const std::string& text) {
    std::string t = trimBlanks(text);
    // Each brace is optional and removed at most once. All four parts must read as numbers, or
    // there is no colour; {1.5~0~0.5~1} is clamped to 1, 0, 0.5, 1.
    if (!t.empty() && t.front() == '{') t.erase(0, 1);
    if (!t.empty() && t.back() == '}') t.pop_back();
    std::vector<std::string> parts = split(t, "~");
    if (parts.size() != 4) return std::nullopt;
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
        const auto d = ReadNumber(parts[i]);
        if (!d) return std::nullopt;
        v[i] = float(std::clamp(*d, 0.0, 1.0));
    }
    return eng::Color{v[0], v[1], v[2], v[3]};
}

// A 120 x 120 request takes the 164 mask at scale 120 / 164, about 0.73. At 290 x 290 no square
// size is enough, so a hair mask comes from the 400 x 608 picture at 0.725 by about 0.48.
WrestlerPicture::MaskFile WrestlerPicture::ChooseMask(const std::string& name, double w, double h) {
    const double need = std::max(w, h);
    for (int size : kMaskSizes)
        if (size >= need)
            return {"images/" + name + "-" + std::to_string(size) + ".png", float(w / size), float(h / size)};
    // Larger than any reduced size: the full-size picture.
    const bool pants = name.rfind("Pants", 0) == 0;
    const double fullW = pants ? 850 : 400, fullH = pants ? 1100 : 608;
    return {"images/" + name + ".png", float(w / fullW), float(h / fullH)};
}

void WrestlerPicture::create(const std::shared_ptr<eng::Group>& group) {
    if (!group || !state_) return;
    const double W = Width, H = Height;

    if (BodyType)
        GUIModule::DisplayImage("images/WrestlerBody" + std::to_string(*BodyType) + ".png", W, H, 0, 0,
                                group);
    GUIModule::DisplayImage("images/Mouth1.png", W, H, 0, 0, group);
    auto eyes = GUIModule::DisplayImage("images/Eyes1.png", W, H, 0, 0, group);
    auto eyesClosed = GUIModule::DisplayImage("images/EyesClosed.png", W, H, 0, 0, group);
    eyesClosed->alpha = 0;
    // From here on new blinks and closeEyes() act on this drawing; the blink chain itself is
    // started only once, however often create() runs.
    state_->eyes = eyes;
    state_->eyesClosed = eyesClosed;

    if (MakeBlink && !state_->blinkStarted) {
        state_->blinkStarted = true;
        scheduleBlink(state_);
    }

    // The masked layers, bottom first; their masks start decoding now, so that they are ready
    // by the portrait's turn.
    std::vector<MaskedLayer> layers;
    const std::optional<eng::Color> hairColor = HairColorOf(HairColor);
    const std::optional<int> hair = HairMaskNumber(HairStyle), beard = FacialMaskNumber(FacialStyle);
    const double S = kShadowGrowth;
    auto layer = [&](const std::string& mask, double w, double h, double y, const eng::Color& color,
                     double mw, double mh) {
        layers.push_back({ChooseMask(mask, mw, mh), w, h, y, color});
    };
    if (PantType1 && PantColor1) layer("Pants" + std::to_string(*PantType1), W, H, 0, *PantColor1, W, H);
    if (PantType1 == 2 && PantType2 && PantColor2)
        layer("Pants" + std::to_string(*PantType2), W, H, 0, *PantColor2, W, H);
    if (hair && hairColor) {
        const std::string mask = "Hair" + std::to_string(*hair);
        // At W = 280 the shadow's area is centred at -81.2 and the hair's at -84, so the shadow
        // sits 2.8 lower. It is added first to stay underneath.
        layer(mask, W, H, -0.29 * W, Palette::PortraitShadow, W * S, H * S);
        layer(mask, W, H, -0.3 * W, *hairColor, W, H);
        if (GreyHair) layer(mask, W, H, -0.3 * W, Palette::PortraitGreyHair, W, H);
    }
    if (beard && hairColor) {
        // The beard's area is fixed; its mask follows the portrait's width.
        const std::string mask = "FacialMask" + std::to_string(*beard);
        layer(mask, 180, 200, 1, Palette::PortraitShadow, W * S, H * S);
        layer(mask, 180, 200, 0, *hairColor, W, W);
    }
    for (const MaskedLayer& l : layers) eng::preloadMask(l.mask.path);

    std::weak_ptr<eng::Group> into = group;
    std::weak_ptr<eng::Image> after = eyesClosed;
    // The job captures copies and weak pointers, not this, so the portrait object may be gone by
    // its turn, as with the temporary one in a list row, and a waiting job does not keep a closed
    // popup's group alive.
    maskedLayerTurns().add([into, after, layers = std::move(layers)] {
        auto group = into.lock();
        auto plain = after.lock();
        // A drawing gone before its turn costs nothing.
        if (!group || group->isRemoved() || !plain || plain->parent() != group.get()) return;
        int at = group->indexOf(plain.get()) + 1;
        for (const MaskedLayer& l : layers) maskedArea(group, at, l);
    });
}

void WrestlerPicture::closeEyes(double ms) {
    if (!state_) return;
    std::weak_ptr<eng::Image> open = state_->eyes, shut = state_->eyesClosed;
    showEyes(open, shut, false);
    // An earlier timed closing must not open the eyes during this one. With ms of 0 no timer is
    // set, and the eyes stay shut until something else opens them, such as the end of a blink.
    state_->closedFor.cancel();
    if (ms > 0) state_->closedFor = eng::performWithDelay(ms, [open, shut] { showEyes(open, shut, true); });
}

std::shared_ptr<eng::Image> WrestlerPicture::imgEyes() const {
    auto e = state_ ? state_->eyes.lock() : nullptr;
    return e && !e->isRemoved() ? e : nullptr;
}

std::shared_ptr<eng::Image> WrestlerPicture::imgEyesClosed() const {
    auto e = state_ ? state_->eyesClosed.lock() : nullptr;
    return e && !e->isRemoved() ? e : nullptr;
}

eng::TimerHandle WrestlerPicture::BlinkTimer() const { return state_ ? state_->blink : eng::TimerHandle(); }

std::shared_ptr<eng::DisplayObject> MakeKeptWrestlerPicture(const std::string& pictureString) {
    auto kept = std::make_shared<KeptWrestlerPicture>();
    kept->x = -300;
    kept->y = -300;
    kept->Picture = std::make_unique<WrestlerPicture>(280, 280, pictureString, false, true);
    kept->Picture->create(kept);
    return kept;
}

WrestlerPicture* FindKeptWrestlerPicture(long long wrestlerID) {
    auto it = WrestlerPictures.find(wrestlerID);
    if (it == WrestlerPictures.end()) return nullptr;
    // An entry of another type gives null too. The returned pointer belongs to the kept group and
    // is valid only as long as that group holds it.
    auto* kept = dynamic_cast<KeptWrestlerPicture*>(it->second.get());
    return kept ? kept->Picture.get() : nullptr;
}

}  // namespace game
