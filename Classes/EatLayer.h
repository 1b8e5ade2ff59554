// The eating and sharing stage, the last screen of a recipe: the decorated treat bitten as a
// canvas, its extras over it and its stand below it, and the share panel (see docs/DESIGN.md).
#pragma once

#include <string>

#include "Classes/BaseLayer.h"
#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Image;
class LayerColor;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace engine

class Dialog;
class ScribbleTouchNode;
class SwallowEventLayer;
class ToolSprite;
struct Recipe;

class EatLayer : public BaseLayer, public ToolSpriteDelegate {
public:
    // Button tags.
    static constexpr int kMusicTag = 0;
    static constexpr int kHomeTag = 1;
    static constexpr int kBackTag = 2;
    static constexpr int kShareTag = 3;
    static constexpr int kEmailTag = 4;
    static constexpr int kFavTag = 5;
    static constexpr int kAlbumTag = 6;
    static constexpr int kCloseTag = 7;

    // Dialog codes: a result shown (one button) and the start-over question.
    static constexpr int kResultDialogCode = 100;
    static constexpr int kStartOverDialogCode = 101;

    // Z-orders: the canvas and the extras in the content layer, the stick on this layer itself
    // (above the background, below the content), the panel and dialogs in the UI layer.
    static constexpr int kScribbleZOrder = 5;
    static constexpr int kExtrasZOrder = 10;
    static constexpr int kStickZOrder = 0;
    static constexpr int kSwallowZOrder = 32767;
    static constexpr int kSharePanelZOrder = 2000;
    static constexpr int kDialogZOrder = 9999;

    static constexpr float kScribbleDelay = 0.2f;

    static constexpr const char* kBackgroundPicture = "images/cakePop/Ingredients/bg_3.jpg";
    static constexpr const char* kTapToEatPicture = "images/ui/tap to eat.png";
    static constexpr const char* kMusicOnPicture = "images/ui/btn_music_on.png";
    static constexpr const char* kMusicOffPicture = "images/ui/btn_music_off.png";
    static constexpr const char* kHomePicture = "images/ui/btn_9.png";
    static constexpr const char* kBackPicture = "images/ui/btn_5.png";
    static constexpr const char* kSharePicture = "images/ui/btn_share.png";
    static constexpr const char* kFramePicture = "images/ui/frame.png";
    static constexpr const char* kEmailPicture = "images/ui/email.png";
    static constexpr const char* kFavPicture = "images/ui/fav.png";
    static constexpr const char* kAlbumPicture = "images/ui/album.png";
    static constexpr const char* kClosePicture = "images/ui/close.png";
    static constexpr const char* kBiteMaskPicture = "images/ui/eat_mask.png";
    // In the writable folder.
    static constexpr const char* kEatPictureName = "eat.png";
    // In the storage folder.
    static constexpr const char* kMailPictureName = "Yumbelle.png";
    // Shown when the mail could not be written, handed over or kept.
    static constexpr const char* kMailFailed = "Send Mail Failed!";
    static constexpr const char* kShareFolder = "Yumbelle";

    // nullptr, with a log line, when a sprite of the screen cannot be made; a broken picture
    // stands in with an empty texture.
    static EatLayer* create();
    ~EatLayer() override;

    // The background, the hint, the buttons and the share panel; then initLayer().
    bool initUI() override;
    // Takes the treat over from the shared layers and, 0.2 s later, builds the edible picture.
    void initLayer();
    // The edible picture: "eat.png" stamped whole into a canvas that bites from then on.
    void getScribbleCallback(float dt);

    void onTouchDown(ToolSprite* tool, engine::Touch* touch) override;
    void onTouchUp(ToolSprite* tool, engine::Touch* touch) override;

    // The answers of the favourites store and the album save: a result dialog.
    void addFavoriteCallback(bool saved);
    void saveToAlbumCallback(bool saved);
    void saveScreenShot(float dt);

    void addSwallowLayer();
    void removeSwallowLayer();

    void onNegativeClick(void* data) override;
    void onPositiveClick(void* data) override;
    void onKeyReleased(int keyCode) override;

    // The start-over question from the button ("?") or the back key ("!"); the result messages.
    static std::string startOverQuestion(int projectType, bool fromBackKey);
    static std::string favoriteMessage(int projectType, bool saved);
    static std::string albumMessage(int projectType, bool saved);
    // The mail's subject, or empty when no mail goes for the treat type.
    static std::string mailSubject(int projectType);
    static constexpr const char* kMailBody =
        "I just made app from the link below and see if you can make a better one!";

    ToolSprite* getMusicBtn() const { return m_pMusicBtn; }
    ToolSprite* getHomeBtn() const { return m_pHomeBtn; }
    ToolSprite* getBackBtn() const { return m_pBackBtn; }
    ToolSprite* getShareBtn() const { return m_pShareBtn; }
    ScribbleTouchNode* getScribble() const { return m_pScribble; }
    engine::Sprite* getTapToEat() const { return m_pTapToEat; }
    engine::LayerColor* getSharePanel() const { return m_pSharePanel; }
    ToolSprite* getEmailBtn() const { return m_pEmailBtn; }
    ToolSprite* getFavBtn() const { return m_pFavBtn; }
    ToolSprite* getAlbumBtn() const { return m_pAlbumBtn; }
    ToolSprite* getCloseBtn() const { return m_pCloseBtn; }
    SwallowEventLayer* getSwallowLayer() const { return m_pSwallowLayer; }
    engine::Sprite* getStick() const { return m_pStick; }
    // The dialog on screen, if this layer opened one that has not been answered.
    Dialog* getDialog() const { return m_pDialog; }
    bool isBackKeyDialog() const { return m_bBackKeyDialog; }
    // The full paths of the files this screen writes.
    static std::string eatPicturePath();
    static std::string mailPicturePath();

protected:
    friend class BaseLayer;
    EatLayer() = default;

private:
    bool buildButtons();
    bool buildSharePanel();
    // Draws g_pEatLayer into a picture of the visible size and saves it as "eat.png"; the drawing
    // is also kept in memory in case the file cannot be written or read back.
    void drawEatPicture();
    void addStick(const Recipe& recipe);
    // The music, start-over, back and share buttons; the four panel buttons.
    void setMainButtonsCancelled(bool cancelled);
    void setPanelButtonsCancelled(bool cancelled);
    // The panel leaves (scaled to 0 in 0.1 s), then after `wait` seconds `then` runs.
    void closePanelThen(float wait, void (EatLayer::*then)());
    // The background layer, the stick and the content layer (no UI) drawn into a new render
    // target.
    engine::RenderTexture* takePicture();
    void sendMail();
    void storeFavorite();
    void saveToAlbum();
    // A dialog of this screen in the UI layer; the back key is switched off unless it is the
    // back key's own question.
    void showDialog(const char* message, int buttons, int code, bool keepBackKey);

    // Children of the sub-layers (or of the panel); not owned here.
    ToolSprite* m_pMusicBtn = nullptr;
    ToolSprite* m_pHomeBtn = nullptr;
    ToolSprite* m_pBackBtn = nullptr;
    ToolSprite* m_pShareBtn = nullptr;
    ScribbleTouchNode* m_pScribble = nullptr;
    engine::Sprite* m_pTapToEat = nullptr;
    engine::LayerColor* m_pSharePanel = nullptr;
    ToolSprite* m_pEmailBtn = nullptr;
    ToolSprite* m_pFavBtn = nullptr;
    ToolSprite* m_pAlbumBtn = nullptr;
    ToolSprite* m_pCloseBtn = nullptr;
    SwallowEventLayer* m_pSwallowLayer = nullptr;
    bool m_bBackKeyDialog = false;

    engine::Sprite* m_pStick = nullptr;
    Dialog* m_pDialog = nullptr;
    // The treat as drawn when the screen opened.
    engine::RefPtr<engine::Image> m_eatPicture;
};
