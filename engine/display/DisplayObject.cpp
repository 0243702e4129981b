/*
 * Implements the tree of things on screen. A Group owns its children through shared pointers,
 * while a child holds a plain parent_ pointer that insert, remove and the Group destructor keep in
 * step. Position, alpha, visibility and clips are worked out by walking up parent_ on each call,
 * so a change to an ancestor takes effect at once. Group::remove only detaches a child; removeSelf
 * also tears it down, after which it takes no touches and cancels any timer or tween given to it.
 */
#include "engine/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"

namespace eng {
namespace {
long gLive = 0;
// Touch and tap listeners share this counter, so an id names one listener whichever list it is in,
// and removeListener can search both.
int gNextListenerId = 1;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

template <class V>
void pruneExpired(V& v) {
    // Short lists are left alone: an expired entry does no harm, since each use locks it first.
    if (v.size() < 16) return;
    v.erase(std::remove_if(v.begin(), v.end(), [](auto& w) { return w.expired(); }), v.end());
}
}  // namespace

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "";
}

// Fails when the matrix flattens everything, as with a scale of 0. For scale 2 and tx 10 the
// inverse has a = 0.5 and tx = -5, so 30 maps back to 10. The last two lines need the inverted a
// to d, and out must not be this same object, whose fields are still being read.
bool Affine::invert(Affine& out) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    float id = 1.0f / det;
    out.a = d * id;
    out.b = -b * id;
    out.c = -c * id;
    out.d = a * id;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

DisplayObject::DisplayObject(ObjectKind kind) : kind_(kind) { ++gLive; }

// Covers objects that are dropped without removeSelf. Timers and tweens are held weakly and may
// live on elsewhere, so they are told to stop through their flag.
DisplayObject::~DisplayObject() {
    --gLive;
    for (auto& w : timers_)
        if (auto t = w.lock()) t->cancelled = true;
    for (auto& w : tweens_)
        if (auto t = w.lock()) t->cancelled = true;
    releaseRenderCache();
}

long DisplayObject::liveCount() { return gLive; }

// Gives up the texture but carries over seenW, seenH, still, look and key; the other cache fields
// go back to their defaults. The texture must be destroyed before cache_ is overwritten, as its
// handle is lost then.
void DisplayObject::releaseRenderCache() const {
    if (cache_.texture) Renderer::destroyTexture(cache_.texture, cache_.generation);
    RenderCache fresh;
    fresh.seenW = cache_.seenW;
    fresh.seenH = cache_.seenH;
    fresh.still = cache_.still;
    fresh.look = cache_.look;
    fresh.key = cache_.key;
    cache_ = fresh;
}

void DisplayObject::setMask(const std::string& imagePath) {
    maskPath_ = imagePath;
    maskData_.reset();
    releaseRenderCache();
}

void DisplayObject::clearMask() {
    maskPath_.clear();
    maskData_.reset();
    releaseRenderCache();
}

void DisplayObject::removeSelf() {
    // Keep ourselves alive until the teardown is over: the parent may hold the last reference.
    std::shared_ptr<DisplayObject> keep;
    if (parent_) {
        // Having a parent means a shared pointer to this object exists, which shared_from_this
        // requires.
        keep = shared_from_this();
        parent_->remove(this);
    }
    // Runs without a parent too, so a detached object or a root also loses its listeners and
    // timers.
    tearDown();
}

void DisplayObject::tearDown() {
    removed_ = true;
    touchListeners_.clear();
    tapListeners_.clear();
    for (auto& w : timers_)
        if (auto t = w.lock()) t->cancelled = true;
    for (auto& w : tweens_)
        if (auto t = w.lock()) t->cancelled = true;
    timers_.clear();
    tweens_.clear();
}

void DisplayObject::toFront() {
    if (parent_) parent_->toFront(this);
}

void DisplayObject::toBack() {
    if (parent_) parent_->toBack(this);
}

int DisplayObject::addTouchListener(TouchListener listener) {
    int id = gNextListenerId++;
    touchListeners_.emplace_back(id, std::move(listener));
    return id;
}

int DisplayObject::addTapListener(TapListener listener) {
    int id = gNextListenerId++;
    tapListeners_.emplace_back(id, std::move(listener));
    return id;
}

void DisplayObject::removeListener(int id) {
    auto pred = [id](auto& p) { return p.first == id; };
    touchListeners_.erase(std::remove_if(touchListeners_.begin(), touchListeners_.end(), pred),
                          touchListeners_.end());
    tapListeners_.erase(std::remove_if(tapListeners_.begin(), tapListeners_.end(), pred),
                        tapListeners_.end());
}

void DisplayObject::removeAllListeners() {
    touchListeners_.clear();
    tapListeners_.clear();
}

bool DisplayObject::dispatchTouch(const TouchEvent& event) {
    if (removed_) return false;
    // Keeps the object alive if a listener drops the last reference. Unlike shared_from_this, this
    // gives null instead of throwing when no shared pointer owns the object.
    auto keep = weak_from_this().lock();
    // A listener may remove the object or add listeners: iterate over a copy.
    auto listeners = touchListeners_;
    for (auto& [id, fn] : listeners) {
        // An earlier listener removed the object: the remaining ones are skipped and the touch
        // counts as handled.
        if (removed_) return true;
        if (fn && fn(event)) return true;
    }
    return false;
}

bool DisplayObject::dispatchTap(const TapEvent& event) {
    if (removed_) return false;
    auto keep = weak_from_this().lock();
    // A copy again, so a listener taken off by an earlier one during this tap is still called,
    // unless the whole object was removed.
    auto listeners = tapListeners_;
    for (auto& [id, fn] : listeners) {
        if (removed_) return true;
        if (fn && fn(event)) return true;
    }
    return false;
}

// Scales first, then rotates, then moves. With rotation 90 and xScale 2 the local point (1, 0)
// ends up at (x, y + 2).
Affine DisplayObject::localTransform() const {
    float r = rotation * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * xScale, sn * xScale, -sn * yScale, cs * yScale, x, y};
}

Affine DisplayObject::contentTransform() const {
    Affine m = localTransform();
    // The parent goes on the left because its transform applies after the child's; swapped, a
    // moved child in a rotated group would land in the wrong place.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

Point DisplayObject::localToContent(float lx, float ly) const { return contentTransform().apply(lx, ly); }

bool DisplayObject::contentToLocal(float cx, float cy, Point& out) const {
    Affine inv;
    if (!contentTransform().invert(inv)) return false;
    out = inv.apply(cx, cy);
    return true;
}

// The upright box around the four transformed corners. With width 100 and anchorX 0.5 the local
// edges are -50 and 50; a 100 x 100 square turned by 45 degrees gives a box about 141 wide, larger
// than the shape itself.
Bounds DisplayObject::contentBounds() const {
    Affine m = contentTransform();
    float l = -anchorX * width, t = -anchorY * height;
    Point p[4] = {m.apply(l, t), m.apply(l + width, t), m.apply(l, t + height),
                  m.apply(l + width, t + height)};
    Bounds b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (auto& q : p) {
        b.xMin = std::min(b.xMin, q.x);
        b.yMin = std::min(b.yMin, q.y);
        b.xMax = std::max(b.xMax, q.x);
        b.yMax = std::max(b.yMax, q.y);
    }
    return b;
}

// Alpha multiplies down the tree: 0.5 inside a group at 0.5 gives 0.25. One hidden ancestor makes
// it 0.
float DisplayObject::effectiveAlpha() const {
    float a = 1;
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (!o->isVisible) return 0;
        a *= o->alpha;
    }
    return a;
}

// Looks at isVisible alone, so an object with alpha 0 still counts as visible here.
bool DisplayObject::effectivelyVisible() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!o->isVisible) return false;
    return true;
}

// Tests in local space, so a rotated object is hit on its real shape and not on its contentBounds.
// The edges count as inside, and an object scaled to 0 is not hit.
bool DisplayObject::hitTest(float cx, float cy) const {
    Point p;
    if (!contentToLocal(cx, cy, p)) return false;
    float l = -anchorX * width, t = -anchorY * height;
    return p.x >= l && p.x <= l + width && p.y >= t && p.y <= t + height;
}

void DisplayObject::adoptTimer(const std::shared_ptr<TimerState>& timer) {
    // Something started for an object already torn down would have no later teardown to stop it,
    // so it is cancelled now.
    if (removed_) {
        timer->cancelled = true;
        return;
    }
    pruneExpired(timers_);
    timers_.push_back(timer);
}

void DisplayObject::adoptTween(const std::shared_ptr<TweenState>& tween) {
    if (removed_) {
        tween->cancelled = true;
        return;
    }
    pruneExpired(tweens_);
    tweens_.push_back(tween);
}

// ---- Group

Group::Group() : DisplayObject(ObjectKind::Group) {}

Group::~Group() {
    // Children may outlive the group through other shared pointers; without this their parent_
    // would dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const DisplayObjectPtr& child) { insert(numChildren(), child); }

void Group::insert(int index, const DisplayObjectPtr& child) {
    if (!child || child.get() == this) return;
    // Refuse to make a cycle (a group inserted into its own descendant).
    for (Group* p = this; p; p = p->parent_)
        if (p == child.get()) return;
    // child may refer to an entry in the old parent's own list, which remove erases, so a separate
    // reference is held.
    DisplayObjectPtr keep = child;
    if (child->parent_) child->parent_->remove(child.get());
    // Clamped after detaching, since the child may come from this same group: with three children,
    // insert(3, first) finds two left and puts it at 2, the end.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
    keep->parent_ = this;
}

// Listeners, timers and tweens are kept, so the child can be inserted again elsewhere; that is how
// insert moves it.
void Group::remove(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // The list may hold the last reference, and parent_ is still written after the erase.
    DisplayObjectPtr keep = *it;
    children_.erase(it);
    keep->parent_ = nullptr;
}

int Group::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return int(i);
    return -1;
}

// The end of the list is the front. Calling this for an object that is not a child does nothing.
void Group::toFront(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return;
    auto keep = children_[size_t(i)];
    children_.erase(children_.begin() + i);
    children_.push_back(keep);
}

void Group::toBack(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return;
    auto keep = children_[size_t(i)];
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin(), keep);
}

Bounds Group::contentBounds() const {
    bool any = false;
    Bounds b;
    for (auto& c : children_) {
        Bounds cb = c->contentBounds();
        // An empty group reports a single point at its origin, which would stretch the box for
        // nothing. A group of zero size that has children is still counted.
        if (c->kind() == ObjectKind::Group && cb.width() <= 0 && cb.height() <= 0 &&
            std::static_pointer_cast<Group>(c)->numChildren() == 0)
            continue;
        if (!any) {
            b = cb;
            any = true;
        } else {
            b.xMin = std::min(b.xMin, cb.xMin);
            b.yMin = std::min(b.yMin, cb.yMin);
            b.xMax = std::max(b.xMax, cb.xMax);
            b.yMax = std::max(b.yMax, cb.yMax);
        }
    }
    if (!any) {
        // Nothing to enclose: the result is a box of no size at the group's own origin.
        Point p = localToContent(0, 0);
        return {p.x, p.y, p.x, p.y};
    }
    return b;
}

void Group::setClip(float left, float top, float width, float height) {
    clips_ = true;
    clipLeft = left;
    clipTop = top;
    clipWidth = width;
    clipHeight = height;
}

// The clip rectangle is in local coordinates, apart from the group's width and height. When the
// group is rotated, the result is the upright box around it. Without a clip, out is left
// untouched.
bool Group::clipBounds(Bounds& out) const {
    if (!clips_) return false;
    Affine m = contentTransform();
    Point p[4] = {m.apply(clipLeft, clipTop), m.apply(clipLeft + clipWidth, clipTop),
                  m.apply(clipLeft, clipTop + clipHeight),
                  m.apply(clipLeft + clipWidth, clipTop + clipHeight)};
    out = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (auto& q : p) {
        out.xMin = std::min(out.xMin, q.x);
        out.yMin = std::min(out.yMin, q.y);
        out.xMax = std::max(out.xMax, q.x);
        out.yMax = std::max(out.yMax, q.y);
    }
    return true;
}

// The point must lie inside the clip of this group and of every ancestor that has one.
bool Group::insideClips(float cx, float cy) const {
    for (const Group* g = this; g; g = g->parent_) {
        Bounds b;
        if (g->clipBounds(b) && !b.contains(cx, cy)) return false;
    }
    return true;
}

void Group::tearDown() {
    // The group itself goes first, so it already refuses touches, timers and tweens while its
    // children are torn down.
    DisplayObject::tearDown();
    // Children are torn down too, then released with the group.
    auto kids = children_;
    for (auto& c : kids) c->tearDown();
}

// ---- Rect

Rect::Rect(float w, float h) : DisplayObject(ObjectKind::Rect) {
    width = w;
    height = h;
}

void Rect::setGradient(const Color& top, const Color& bottom) {
    hasGradient_ = true;
    gradTop_ = top;
    gradBottom_ = bottom;
}

bool Rect::hitTest(float cx, float cy) const { return DisplayObject::hitTest(cx, cy); }

// ---- Image

Image::Image(const std::string& path, float w, float h) : DisplayObject(ObjectKind::Image), path_(path) {
    data_ = loadImage(path);
    // Each side falls back on its own: a 64 x 64 image asked for as 48 by 0 becomes 48 x 64. With
    // no image data, a side not given is 0.
    width = w > 0 ? w : (data_ ? data_->naturalWidth : 0);
    height = h > 0 ? h : (data_ ? data_->naturalHeight : 0);
}

bool Image::loaded() const { return data_ != nullptr; }
float Image::naturalWidth() const { return data_ ? data_->naturalWidth : 0; }
float Image::naturalHeight() const { return data_ ? data_->naturalHeight : 0; }
bool Image::hitTest(float cx, float cy) const { return DisplayObject::hitTest(cx, cy); }
bool Image::imageExists(const std::string& path) { return !resolveImageFile(path).empty(); }

// ---- Text

Text::Text(const std::string& text, const std::string& font, float size)
    : DisplayObject(ObjectKind::Text), text_(text), font_(font), size_(size) {
    measure();
}

// width and height stay at the measured size and only the scale shrinks to fit: 200 wide with a
// limit of 150 gives 0.75. Short text goes back to 1, so a limit overrides any scale set by hand.
// version_ moves whenever the text, its size or its stroke changes.
void Text::measure() {
    TextSize s = measureText(font_, size_, text_);
    width = s.width;
    height = s.height;
    if (maxWidth_ > 0) {
        float k = width > maxWidth_ ? maxWidth_ / width : 1.0f;
        xScale = yScale = k;
    }
    ++version_;
}

void Text::setText(const std::string& text) {
    // Setting the same text each frame costs no measuring and leaves version_ alone.
    if (text == text_) return;
    text_ = text;
    measure();
}

void Text::setFontSize(float size) {
    if (size == size_) return;
    size_ = size;
    measure();
}

void Text::setAlign(TextAlign align) {
    // Alignment moves the anchor, so x marks the left edge, the right edge or the middle of the
    // text.
    anchorX = align == TextAlign::Left ? 0.0f : align == TextAlign::Right ? 1.0f : 0.5f;
}

void Text::setMaxWidth(float maxWidth) {
    maxWidth_ = maxWidth;
    if (maxWidth_ > 0) {
        // Same fit as in measure; version_ stays, because only the scale changes.
        float k = width > maxWidth_ ? maxWidth_ / width : 1.0f;
        xScale = yScale = k;
    }
}

void Text::setStroke(const Color& c, float widthUnits) {
    // hasStroke_ is checked as well, since a first stroke could equal the stored colour and width
    // and would otherwise be ignored.
    if (hasStroke_ && c == strokeColor_ && widthUnits == strokeWidth_) return;
    hasStroke_ = true;
    strokeColor_ = c;
    strokeWidth_ = widthUnits;
    ++version_;
}

bool Text::hitTest(float cx, float cy) const { return DisplayObject::hitTest(cx, cy); }

}  // namespace eng
