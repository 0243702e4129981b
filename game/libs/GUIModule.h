#pragma once
// The drawing toolkit every screen, widget and popup builds with. Reached as game::GUIModule::X.
// Nothing here keeps state between calls; animations belong to the object they run on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TextField.h"
#include "game/libs/ScreenBounds.h"

namespace game::GUIModule {

using GroupPtr = std::shared_ptr<eng::Group>;
using TextPtr = std::shared_ptr<eng::Text>;
using ImagePtr = std::shared_ptr<eng::Image>;
using RectPtr = std::shared_ptr<eng::Rect>;
using ButtonPtr = std::shared_ptr<eng::Button>;

// One record for the three text operations. Field order allows designated initialisers:
//   GUIModule::DisplayEmbossedText({.text = "BACK", .x = 560, .y = yMax - 30,
//                                   .font = "Lato-Bold", .fontSize = 18, .DisplayGroup = view});
struct TextOptions {
    std::string text = "";
    double x = 0;
    double y = 0;
    std::string font = "Lato-Bold";
    double fontSize = 24;
    eng::Color color{1, 1, 1, 1};
    double maxWidth = 1000;                         // wider texts shrink to this on both axes
    eng::TextAlign align = eng::TextAlign::Center;  // which edge of the text x names
    GroupPtr DisplayGroup = nullptr;                // inserted here when set; else the caller inserts it
    eng::Color strokeColor{0, 0, 0, 1};             // embossed text only
    eng::Color ShadowColor{0, 0, 0, 1};             // shadowed text only
    double ShadowDepth = 2;                         // shadowed text only: offset right and down
};

// The two texts of DisplayTextShadow. Change both when the text changes.
struct ShadowText {
    TextPtr shadow;
    TextPtr face;
    void setText(const std::string& text);
    void setVisible(bool visible);
    void removeSelf();
};

// Every touch phase of a push button: began, moved, ended, cancelled. A release off the button
// arrives as cancelled, so handlers that act on ended never fire for a slid-off finger.
using ButtonHandler = std::function<void(const eng::TouchEvent&)>;

// A rectangle centred at (x, y); rounded when cornerRadius > 0; a border only when
// strokeWidth > 0. Inserted into group when given.
RectPtr DrawRectangle(double x, double y, double width, double height, double cornerRadius,
                      const eng::Color& fillColor, double strokeWidth, const eng::Color& strokeColor,
                      const GroupPtr& group);

// An image shown at width x height centred at (x, y), optionally with a tap or a touch listener.
ImagePtr DisplayImage(const std::string& path, double width, double height, double x, double y,
                      const GroupPtr& group);
ImagePtr DisplayImage(const std::string& path, double width, double height, double x, double y,
                      const GroupPtr& group, eng::TapListener onTap);
ImagePtr DisplayImage(const std::string& path, double width, double height, double x, double y,
                      const GroupPtr& group, eng::TouchListener onTouch);

// A two-image push button centred at (x, y): defaultFile, and overFile while pressed. The
// button is a group holding both images; move, fade or hide it as one.
ButtonPtr DisplayButtonWidget(const std::string& defaultFile, const std::string& overFile, double width,
                              double height, double x, double y, const GroupPtr& group,
                              ButtonHandler onEvent);

// Plain one-line text. The options record is filled with the defaults it used.
TextPtr DisplayText(TextOptions& options);
TextPtr DisplayText(TextOptions&& options);
// Outlined text in strokeColor.
TextPtr DisplayEmbossedText(TextOptions& options);
TextPtr DisplayEmbossedText(TextOptions&& options);
// One plain Lato-Bold line in group, and its embossed twin: the short forms most screens and
// cards write their texts with.
TextPtr PlainLine(const GroupPtr& group, const std::string& text, double x, double y, double size,
                  const eng::Color& color = {1, 1, 1, 1}, eng::TextAlign align = eng::TextAlign::Center,
                  double maxWidth = 1000);
TextPtr EmbossedLine(const GroupPtr& group, const std::string& text, double x, double y, double size,
                     const eng::Color& color = {1, 1, 1, 1}, eng::TextAlign align = eng::TextAlign::Center,
                     double maxWidth = 1000);
// Shadow copy at (x + ShadowDepth, y + ShadowDepth) in ShadowColor, then the face above it.
ShadowText DisplayTextShadow(TextOptions& options);
ShadowText DisplayTextShadow(TextOptions&& options);

// Endless pulse of xScale/yScale between scaleA and scaleB, timeMs each way, linear.
void growAndShrinkForever(const std::shared_ptr<eng::DisplayObject>& object, double scaleA, double scaleB,
                          double timeMs, bool towardsA);
// Endless spin: one full turn per timeMs from wherever the rotation stands.
void spinForever(const std::shared_ptr<eng::DisplayObject>& object, bool counterClockwise, double timeMs);

// The standard screen background; screens draw it first. Moves the smoke layer into group.
// (Built with the smoke layer's class, among the widget classes.)
void SetupBackground(const GroupPtr& group);

// The card face of a card quality: 1 bronze .. 4 diamond; any other quality has no colour of
// its own and gets the neutral face, so such a card still turns over.
std::string CardQualityBackground(int quality);

// A vertical scroll list with its top-left corner at (x, y), clipped to width x height; rows go
// in with insertContent.
std::shared_ptr<eng::ScrollView> ScrollArea(double x, double y, double width, double height);

// The handler of a one-line name field: every edit hands onText the text as typed, and the
// return key closes the keyboard.
std::function<void(eng::TextField&, const eng::TextFieldEvent&)> NameFieldHandler(
    std::function<void(const std::string&)> onText);

// ---- Standard compositions ---------------------------------------------------------------

// Full-screen black cover that swallows taps and touches. Popups draw it first.
RectPtr DrawModalBlocker(const GroupPtr& group, double alpha = 0.9, double strokeWidth = 0);

// Closes a popup from inside a touch on one of its own buttons; pass each phase the button
// gets from the first one it acts on. The tap that follows a release goes to whatever lies under
// the finger, so the popup vanishes at once but keeps catching taps until that touch has ended,
// and is removed on the next frame.
void ClosePopupOnTouch(const GroupPtr& popup, eng::TouchPhase phase);

// Spinning "images/Processing.png" (72 x 72) with an embossed 18-pt caption 60 below it. With
// blockerAlpha > 0 a modal blocker is drawn under it. Remove the returned group to close it.
GroupPtr ShowBusyOverlay(const GroupPtr& group, const std::string& caption, double blockerAlpha = 0,
                         double x = 320, double y = 480);

// "images/Help.png" (42 x 46) at (x, y) (default: (620, yMin + 25)); a single tap opens a
// HelpPanel with title and pages in panelParent (default: group). (Built with HelpPanel.)
ImagePtr DisplayHelpIcon(const GroupPtr& group, const std::string& title,
                         const std::vector<std::string>& pages, const GroupPtr& panelParent = nullptr);
ImagePtr DisplayHelpIcon(const GroupPtr& group, const std::string& title,
                         const std::vector<std::string>& pages, double x, double y,
                         const GroupPtr& panelParent = nullptr);

// Round buttons stand at one of these x positions, at yMax - 100, caption at yMax - 30.
inline constexpr double kRoundButtonRightX = 560;
inline constexpr double kRoundButtonLeftX = 80;

struct RoundButton {
    ButtonPtr button;
    TextPtr caption;
    void setVisible(bool visible);
    void removeSelf();
};

// "images/ButtonCircle" + name + ".png" with its "Down" twin, 120 x 120 at (x, yMax - 100),
// and an embossed 18-pt caption under it.
RoundButton DisplayRoundButton(const GroupPtr& group, const std::string& name, const std::string& caption,
                               double x, ButtonHandler onEvent);

}  // namespace game::GUIModule
