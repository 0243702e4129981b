#pragma once
// A wrestler's layered portrait, drawn from his picture string: body, mouth, eyes, tinted pants,
// hair and beard with shadows; optionally blinking at random.
//
// Picture string: comma-separated fields
//   1 body (1-12), 2 pants (1-3), 3 second pants (drawn only when field 2 is 2), 4 and 5 pants
//   colours "{r~g~b~a}", 6 unused, 7 hair style (hair from 20 up), 8 hair colour,
//   9 facial style (beard from 60 up), 10 unused. A field starting with a capital O greys the hair.
// Every number comes from the server as text: a field that is not a whole number in its range
// draws nothing for its layer (the body too), and the other layers are drawn as usual.
#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/time/Timer.h"

namespace game {

class WrestlerPicture {
  public:
    // Reads the fields and keeps them; draws nothing. The fourth argument is not used.
    WrestlerPicture(double width, double height, const std::string& pictureString, bool ignored = false,
                    bool makeBlink = false);
    // Blinking stops with the portrait: keep the object for as long as it should blink.
    ~WrestlerPicture();
    WrestlerPicture(const WrestlerPicture&) = delete;
    WrestlerPicture& operator=(const WrestlerPicture&) = delete;
    WrestlerPicture(WrestlerPicture&&) noexcept;
    WrestlerPicture& operator=(WrestlerPicture&&) noexcept;

    // Draws a full set of layers into group, centred on its origin. May be called again with
    // another group; blinking then moves to the newest drawing. Only kMaskedPerFrame drawings of
    // a frame get their masked layers (pants, hair, beard) at once; the others show the plain
    // layers until their turn in a later frame.
    void create(const std::shared_ptr<eng::Group>& group);
    static constexpr int kMaskedPerFrame = 2;
    // Drawings still waiting for their masked layers.
    static int waitingForMaskedLayers();

    // Shuts the eyes of the latest drawing; with ms > 0 they open again after ms.
    void closeEyes(double ms = 0);

    // Eye layers of the latest drawing (null before the first drawing or once removed).
    std::shared_ptr<eng::Image> imgEyes() const;
    std::shared_ptr<eng::Image> imgEyesClosed() const;

    double Width = 0;
    double Height = 0;
    std::string PictureString;
    std::optional<int> BodyType;   // 1..12
    std::optional<int> PantType1;  // 1..3
    std::optional<int> PantType2;  // 1..3
    std::optional<eng::Color> PantColor1;
    std::optional<eng::Color> PantColor2;
    std::optional<long long> HairStyle;
    std::optional<long long> HairColor;
    std::optional<long long> FacialStyle;
    bool GreyHair = false;
    bool MakeBlink = false;
    // The portrait's one blink timer (the wait for the next blink); empty until the first
    // drawing of a blinking portrait.
    eng::TimerHandle BlinkTimer() const;

    // Mask numbers and colours the fields select.
    static std::optional<int> HairMaskNumber(const std::optional<long long>& hairStyle);
    static std::optional<int> FacialMaskNumber(const std::optional<long long>& facialStyle);
    static std::optional<eng::Color> HairColorOf(const std::optional<long long>& hairColor);
    // "{r~g~b~a}" with blanks allowed around each component; components kept within 0..1.
    static std::optional<eng::Color> ParseColor(const std::string& text);

    // Beside each full-size mask the art build makes square ones of these sizes (content units,
    // each with its "@2x" twin), named NAME-SIZE.png.
    static constexpr int kMaskSizes[] = {84, 164, 288};
    struct MaskFile {
        std::string path;
        float scaleX = 1, scaleY = 1;  // the mask scales that stretch it over the asked extent
    };
    // The mask ("Pants1", "Hair5", "FacialMask2") to stretch over w x h content units: the
    // smallest square size not smaller on either side, else the full-size picture.
    static MaskFile ChooseMask(const std::string& name, double w, double h);

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// The portrait the manager load keeps per wrestler: 280 x 280, blinking, drawn once into this
// group placed off-screen at (-300, -300). The group owns its portrait, so the portrait and its
// blinking live as long as the cache entry.
class KeptWrestlerPicture : public eng::Group {
  public:
    std::unique_ptr<WrestlerPicture> Picture;
};

// Suits WrestlerPictureFactory (GameState.h): makes one KeptWrestlerPicture.
std::shared_ptr<eng::DisplayObject> MakeKeptWrestlerPicture(const std::string& pictureString);

// The kept portrait of a wrestler from WrestlerPictures; null when there is none.
WrestlerPicture* FindKeptWrestlerPicture(long long wrestlerID);

}  // namespace game
