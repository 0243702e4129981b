#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

struct Point {
    float x = 0, y = 0;
};

// Axis-aligned box in content (canvas) units.
struct Bounds {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    float centerX() const { return (xMin + xMax) * 0.5f; }
    float centerY() const { return (yMin + yMax) * 0.5f; }
    bool contains(float x, float y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

// 2x3 affine transform: content = M * local.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty
    Point apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    bool invert(Affine& out) const;
};

class DisplayObject;
class Group;
struct ImageData;  // decoded pixels shared by every Image of one file
struct MaskData;   // a mask's coverage, shared by every object masked by one file

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* touchPhaseName(TouchPhase phase);  // "began", "moved", "ended", "cancelled"

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;               // content units
    float xStart = 0, yStart = 0;     // where the touch began
    int id = 0;                       // finger id (0 for the mouse)
    DisplayObject* target = nullptr;  // the object receiving the event
    const char* phaseName() const { return touchPhaseName(phase); }
};

struct TapEvent {
    float x = 0, y = 0;
    int numTaps = 1;  // 2 for a double tap, and so on
    DisplayObject* target = nullptr;
};

// Return true to mark the event handled, which stops it reaching objects beneath.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

enum class ObjectKind { Group, Rect, Image, Text };

struct TimerState;
struct TweenState;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    explicit DisplayObject(ObjectKind kind);
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    ObjectKind kind() const { return kind_; }

    // Plain properties; tweens and the renderer read them every frame.
    float x = 0, y = 0;
    float anchorX = 0.5f, anchorY = 0.5f;  // ignored by groups, whose origin is their (x, y)
    float width = 0, height = 0;
    float xScale = 1, yScale = 1;
    float rotation = 0;  // degrees, clockwise
    float alpha = 1;
    bool isVisible = true;
    // Hit-testable even when fully transparent (alpha 0): invisible tap areas.
    bool isHitTestable = false;
    // A modal cover (a dimming rect over the whole screen): while it covers the whole window,
    // unrotated, at 70 % or more, what is drawn beneath it is kept as one picture and not drawn
    // again; it shows what it showed when the cover came to rest.
    bool isCover = false;
    // Fill colour of rects and tint (multiply) of images and texts, RGBA 0..1.
    Color fill{1, 1, 1, 1};
    std::string name;  // free label for debugging and lookups

    // Optional mask image (white shows, black hides; outside the image hides), centred on the
    // object, scaled across and down separately and offset by maskX/maskY. Rects and images.
    void setMask(const std::string& imagePath);
    void clearMask();
    const std::string& maskPath() const { return maskPath_; }
    // The decoded mask, held while the object has it (the renderer loads it on first use).
    std::shared_ptr<MaskData>& maskData() const { return maskData_; }
    float maskScaleX = 1, maskScaleY = 1, maskX = 0, maskY = 0;

    void setFillColor(float r, float g, float b, float a = 1) { fill = {r, g, b, a}; }
    void setFillColor(const Color& c) { fill = c; }

    Group* parent() const { return parent_; }
    // Detaches from the parent and tears down this object and its descendants: listeners are
    // dropped and owned timers and transitions cancelled, so no callback runs against it again.
    void removeSelf();
    bool isRemoved() const { return removed_; }
    void toFront();
    void toBack();

    int addTouchListener(TouchListener listener);
    int addTapListener(TapListener listener);
    void removeListener(int id);
    void removeAllListeners();
    bool hasTouchListeners() const { return !touchListeners_.empty(); }
    bool hasTapListeners() const { return !tapListeners_.empty(); }
    // Delivers to this object's listeners in the order added; true when one handled it.
    bool dispatchTouch(const TouchEvent& event);
    bool dispatchTap(const TapEvent& event);

    // Transform of this object's local space into content units (parents included).
    Affine localTransform() const;
    Affine contentTransform() const;
    Point localToContent(float lx, float ly) const;
    bool contentToLocal(float cx, float cy, Point& out) const;
    // Box of the drawn area in content units (groups: union of their children).
    virtual Bounds contentBounds() const;
    // Alpha after the parents'; 0 when this or a parent is hidden.
    float effectiveAlpha() const;
    bool effectivelyVisible() const;
    // True when the content point lies on the object's drawn area.
    virtual bool hitTest(float cx, float cy) const;

    // Owned timers and transitions stop when the object is removed (internal bookkeeping).
    void adoptTimer(const std::shared_ptr<TimerState>& timer);
    void adoptTween(const std::shared_ptr<TweenState>& tween);

    // Number of display objects alive in the process (leak checks in tests).
    static long liveCount();

    // Renderer cache slot: owned by the renderer, dropped when the object changes shape.
    struct RenderCache {
        SDL_Texture* texture = nullptr;
        uint64_t generation = 0;
        uint64_t key = 0;
        int w = 0, h = 0;
        // The pixel size asked for by the latest draw and for how many draws in a row; kept
        // when the texture is released.
        int seenW = 0, seenH = 0, still = 0;
        uint64_t look = 0;    // what the texture named by key shows, whatever its size
        uint64_t frozen = 0;  // a cover: the picture of what lies beneath it
        uint64_t turned = 0;  // the turned draw made last, kept as a picture when made again
    };
    RenderCache& renderCache() const { return cache_; }
    void releaseRenderCache() const;

  protected:
    virtual void tearDown();
    friend class Group;
    ObjectKind kind_;
    Group* parent_ = nullptr;
    bool removed_ = false;
    std::string maskPath_;
    mutable std::shared_ptr<MaskData> maskData_;
    mutable RenderCache cache_;
    std::vector<std::pair<int, TouchListener>> touchListeners_;
    std::vector<std::pair<int, TapListener>> tapListeners_;
    std::vector<std::weak_ptr<TimerState>> timers_;
    std::vector<std::weak_ptr<TweenState>> tweens_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
  public:
    Group();
    ~Group() override;
    static std::shared_ptr<Group> create() { return std::make_shared<Group>(); }

    // Appends (draws on top). An object in another group is moved out of it first.
    void insert(const DisplayObjectPtr& child);
    // index 0 is the bottom; clamped to 0..numChildren().
    void insert(int index, const DisplayObjectPtr& child);
    // Detaches without teardown (the child may be inserted elsewhere).
    void remove(DisplayObject* child);
    int numChildren() const { return int(children_.size()); }
    const DisplayObjectPtr& child(int index) const { return children_[size_t(index)]; }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    int indexOf(const DisplayObject* child) const;
    void toFront(DisplayObject* child);
    void toBack(DisplayObject* child);

    Bounds contentBounds() const override;
    bool hitTest(float, float) const override { return false; }

    // Clipping: children show and take touches only inside this box of the group's own
    // units (left, top, width, height from the group's origin). For unrotated groups.
    void setClip(float left, float top, float width, float height);
    void clearClip() { clips_ = false; }
    bool clips() const { return clips_; }
    float clipLeft = 0, clipTop = 0, clipWidth = 0, clipHeight = 0;
    // The clip box in content units; false when the group does not clip.
    bool clipBounds(Bounds& out) const;
    // True unless the content point lies outside the clip of this group or of a parent.
    bool insideClips(float cx, float cy) const;

  protected:
    void tearDown() override;

  private:
    std::vector<DisplayObjectPtr> children_;
    bool clips_ = false;
};

using GroupPtr = std::shared_ptr<Group>;

class Rect : public DisplayObject {
  public:
    Rect(float width, float height);
    static std::shared_ptr<Rect> create(float w, float h) { return std::make_shared<Rect>(w, h); }
    float cornerRadius = 0;
    float strokeWidth = 0;
    Color strokeColor{0, 0, 0, 1};
    // Vertical two-colour fill (top to bottom); replaces the plain fill while set.
    void setGradient(const Color& top, const Color& bottom);
    void clearGradient() { hasGradient_ = false; }
    bool hasGradient() const { return hasGradient_; }
    const Color& gradientTop() const { return gradTop_; }
    const Color& gradientBottom() const { return gradBottom_; }
    bool hitTest(float cx, float cy) const override;

  private:
    bool hasGradient_ = false;
    Color gradTop_, gradBottom_;
};

class RoundedRect : public Rect {
  public:
    RoundedRect(float width, float height, float radius) : Rect(width, height) { cornerRadius = radius; }
    static std::shared_ptr<RoundedRect> create(float w, float h, float r) {
        return std::make_shared<RoundedRect>(w, h, r);
    }
};

class Image : public DisplayObject {
  public:
    // path relative to the resource folder ("images/Help.png"); width/height <= 0 take the
    // file's natural size in content units. A missing file draws nothing (logged once).
    explicit Image(const std::string& path, float width = 0, float height = 0);
    static std::shared_ptr<Image> create(const std::string& path, float w = 0, float h = 0) {
        return std::make_shared<Image>(path, w, h);
    }
    const std::string& path() const { return path_; }
    bool loaded() const;
    float naturalWidth() const;
    float naturalHeight() const;
    const std::shared_ptr<ImageData>& data() const { return data_; }
    bool hitTest(float cx, float cy) const override;

    // True when the file (or its "@2x" twin) is in the resource folder.
    static bool imageExists(const std::string& path);

  private:
    std::string path_;
    std::shared_ptr<ImageData> data_;
};

enum class TextAlign { Left, Center, Right };

class Text : public DisplayObject {
  public:
    // font: "Lato-Bold" (or a path to a .ttf file); size in points of content units.
    Text(const std::string& text, const std::string& font, float size);
    static std::shared_ptr<Text> create(const std::string& text, const std::string& font, float size) {
        return std::make_shared<Text>(text, font, size);
    }
    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::string& font() const { return font_; }
    float fontSize() const { return size_; }
    void setFontSize(float size);
    // Letter colour; same as fill.
    void setTextColor(const Color& c) { fill = c; }
    // Alignment puts the horizontal anchor on the left edge, the centre or the right edge.
    void setAlign(TextAlign align);
    // Shrinks the text (both axes) so that it appears at most maxWidth wide; re-applied when
    // the text changes. 0 switches it off.
    void setMaxWidth(float maxWidth);
    float maxWidth() const { return maxWidth_; }
    // Optional outline drawn around the letters (embossed look).
    void setStroke(const Color& c, float widthUnits = 1.5f);
    void clearStroke() { hasStroke_ = false; }
    bool hasStroke() const { return hasStroke_; }
    const Color& strokeColor() const { return strokeColor_; }
    float strokeWidth() const { return strokeWidth_; }
    // Bumped whenever the letters must be drawn anew.
    uint64_t version() const { return version_; }
    bool hitTest(float cx, float cy) const override;

  private:
    void measure();
    std::string text_, font_;
    float size_;
    float maxWidth_ = 0;
    bool hasStroke_ = false;
    Color strokeColor_{0, 0, 0, 1};
    float strokeWidth_ = 1.5f;
    uint64_t version_ = 1;
};

// Width and height of one line of text in content units.
struct TextSize {
    float width = 0, height = 0;
};
TextSize measureText(const std::string& font, float size, const std::string& text);
// Path of the font file for a font name ("Lato-Bold" -> the Lato Bold ttf).
std::string fontPath(const std::string& font);

}  // namespace eng
