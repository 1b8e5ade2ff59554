/*
 * Runs the eating stage, where the treat is rubbed away bite by bite and can be mailed or saved as
 * a picture. Set-up builds the buttons and a hidden share panel, borrows the decoration layer and
 * draws the treat into a picture; after a delay that picture is stamped on a canvas and the brush
 * turns into an eraser. Taps arrive in onTouchUp by tag. Share actions close the panel, take a
 * picture and, by a dialog's answer or directly, give the buttons back. The cancel flags of the
 * two button groups and the swallow layer must change together.
 */
#include "Classes/EatLayer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/Depends/utils/Scribble/ScribbleTouchNode.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Dialog.h"
#include "Classes/FavoriteManager.h"
#include "Classes/GameData.h"
#include "Classes/SceneManager.h"
#include "Classes/SwallowEventLayer.h"
#include "Classes/platform/DeviceServices.h"
#include "Classes/platform/FileUtility.h"
#include "Classes/recipes/Recipes.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kHintZOrder = 0;
constexpr int kMusicZOrder = 2;
constexpr int kButtonZOrder = 0;
constexpr unsigned char kPanelOpacity = 150;
constexpr float kPanelScaleSeconds = 0.1f;
constexpr float kMailWait = 0.2f;
constexpr float kSaveWait = 0.02f;
const engine::Point kCentre(0.5f, 0.5f);

// The code travels as the pointer's value and must never be dereferenced. Going through intptr_t
// makes the widths match, and dialogCode turns it back into the same int.
void* dialogData(int code) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(code));
}

int dialogCode(void* data) {
    return static_cast<int>(reinterpret_cast<intptr_t>(data));
}

// The smallest rectangle holding every pixel of the picture that is not fully transparent, in
// pixels from its bottom-left (rows of an image are top first); empty when there is none.
engine::Rect visibleBounds(const engine::Image& image) {
    // Expects four bytes per pixel with alpha as the fourth. Example: a 10 x 8 picture whose
    // visible pixels span columns 2 to 4 and rows 1 to 3 gives x = 2, y = 8 - 1 - 3 = 4, width 3
    // and height 3.
    const int width = image.getWidth();
    const int height = image.getHeight();
    const uint8_t* pixels = image.getData();
    // The limits start inside out, so the first visible pixel sets all four. If none is found,
    // right is still -1, which is the test for an empty result.
    int left = width, right = -1, top = height, bottom = -1;
    for (int row = 0; row < height; ++row) {
        // Widened before multiplying, so the byte offset is not computed in int.
        const uint8_t* line = pixels + static_cast<size_t>(row) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            if (line[x * 4 + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    }
    if (right < 0)
        return engine::Rect();
    // Row 0 is the top, so the lowest visible row gives the distance from the bottom. The + 1
    // counts both end pixels.
    return engine::Rect(static_cast<float>(left), static_cast<float>(height - 1 - bottom),
                        static_cast<float>(right - left + 1), static_cast<float>(bottom - top + 1));
}

}  // namespace

EatLayer* EatLayer::create() {
    return createLayer<EatLayer>();
}

EatLayer::~EatLayer() {
    // The shared layers belong to the decoration stage, which may already be gone: nothing here
    // touches them.
}

std::string EatLayer::eatPicturePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kEatPictureName;
}

std::string EatLayer::mailPicturePath() {
    return FileUtility::getStoragePath() + "/" + kMailPictureName;
}

std::string EatLayer::startOverQuestion(int projectType, bool fromBackKey) {
    const Recipe* recipe = recipes::find(projectType);
    // A bare eating stage with no treat finished asks as the ice cream does.
    return (recipe ? recipe : &kIceCreamRecipe)->startOverQuestion(fromBackKey);
}

// The failure text needs no recipe and is chosen first. A saved picture of an unknown project type
// gives an empty message.
std::string EatLayer::favoriteMessage(int projectType, bool saved) {
    if (!saved) {
        return "Save Favorite Failed!";
    }
    const Recipe* recipe = recipes::find(projectType);
    return recipe ? recipe->favoriteMessage() : "";
}

std::string EatLayer::albumMessage(int projectType, bool saved) {
    if (!saved) {
        return "Save to album Failed!";
    }
    const Recipe* recipe = recipes::find(projectType);
    return recipe ? recipe->albumMessage() : "";
}

// An empty subject is the sign by which sendMail knows that there is nothing to mail for this
// project type.
std::string EatLayer::mailSubject(int projectType) {
    const Recipe* recipe = recipes::find(projectType);
    return recipe ? recipe->mailSubject() : "";
}

bool EatLayer::initUI() {
    AdapterScreen* adapter = AdapterScreen::getInstance();
    engine::Sprite* background = engine::Sprite::create(kBackgroundPicture);
    m_pTapToEat = engine::Sprite::create(kTapToEatPicture);
    if (!background || !m_pTapToEat) {
        engine::logError("EatLayer: the background or the hint could not be made");
        return false;
    }
    adapter->setExactPosition(background, 480.f, 320.f, kCentre, kBorderNone, kBorderNone);
    addToBackGroundLayer(background, 0);
    adapter->setExactPosition(m_pTapToEat, 492.5f, 54.5f, kCentre, kBorderNone, kBorderTop);
    addToUILayer(m_pTapToEat, kHintZOrder);

    if (!buildButtons() || !buildSharePanel()) {
        return false;
    }
    // Comes last because it takes the shared decoration layer from its parent and starts the
    // delayed canvas step; if a button or the panel cannot be made, neither has happened yet.
    initLayer();
    return true;
}

bool EatLayer::buildButtons() {
    AdapterScreen* adapter = AdapterScreen::getInstance();
    const char* music =
        AudioHelp::getInstance()->getSoundVolume() > 0.f ? kMusicOnPicture : kMusicOffPicture;
    m_pMusicBtn = ToolSprite::create(music, nullptr);
    m_pHomeBtn = ToolSprite::create(kHomePicture, nullptr);
    m_pBackBtn = ToolSprite::create(kBackPicture, nullptr);
    m_pShareBtn = ToolSprite::create(kSharePicture, nullptr);
    if (!m_pMusicBtn || !m_pHomeBtn || !m_pBackBtn || !m_pShareBtn) {
        engine::logError("EatLayer: a button could not be made");
        return false;
    }
    struct Placement {
        ToolSprite* button;
        int tag;
        float x, y;
        engine::Point anchor;
        BorderType horizontal, vertical;
        int z;
    };
    // Each anchor is the sprite's corner on the side of its two borders: left and top give (0, 1),
    // right and bottom give (1, 0).
    const Placement placements[] = {
        {m_pMusicBtn, kMusicTag, 10.f, 10.f, {0.f, 1.f}, kBorderLeft, kBorderTop, kMusicZOrder},
        {m_pHomeBtn, kHomeTag, 10.f, 10.f, {1.f, 1.f}, kBorderRight, kBorderTop, kButtonZOrder},
        {m_pBackBtn, kBackTag, 10.f, 90.f, {0.f, 0.f}, kBorderLeft, kBorderBottom, kButtonZOrder},
        {m_pShareBtn,
         kShareTag,
         10.f,
         90.f,
         {1.f, 0.f},
         kBorderRight,
         kBorderBottom,
         kButtonZOrder},
    };
    // The tag selects the button's case in onTouchUp, and without the delegate the sprite would
    // claim no touch at all.
    for (const Placement& p : placements) {
        adapter->setExactPosition(p.button, p.x, p.y, p.anchor, p.horizontal, p.vertical);
        p.button->setTag(p.tag);
        p.button->setDelegate(this);
        p.button->setScaleBtn(true);
        addToUILayer(p.button, p.z);
    }
    return true;
}

bool EatLayer::buildSharePanel() {
    AdapterScreen* adapter = AdapterScreen::getInstance();
    m_pSharePanel = engine::LayerColor::create(engine::Color4B{0, 0, 0, kPanelOpacity});
    engine::Sprite* frame = engine::Sprite::create(kFramePicture);
    m_pEmailBtn = ToolSprite::create(kEmailPicture, nullptr);
    m_pFavBtn = ToolSprite::create(kFavPicture, nullptr);
    m_pAlbumBtn = ToolSprite::create(kAlbumPicture, nullptr);
    m_pCloseBtn = ToolSprite::create(kClosePicture, nullptr);
    // All parts are checked before the first one is added, so a failure leaves no half-built panel
    // on the screen.
    if (!m_pSharePanel || !frame || !m_pEmailBtn || !m_pFavBtn || !m_pAlbumBtn || !m_pCloseBtn) {
        engine::logError("EatLayer: the share panel could not be built");
        return false;
    }
    m_pSharePanel->setPosition(0.f, 0.f);
    m_pSharePanel->setVisible(false);
    addToUILayer(m_pSharePanel, kSharePanelZOrder);

    adapter->setExactPosition(frame, 473.5f, 338.f, kCentre, kBorderNone, kBorderNone);
    m_pSharePanel->addChild(frame);
    struct Placement {
        ToolSprite* button;
        int tag;
        float x, y;
    };
    const Placement placements[] = {
        {m_pEmailBtn, kEmailTag, 471.5f, 486.f},
        {m_pFavBtn, kFavTag, 471.5f, 343.f},
        {m_pAlbumBtn, kAlbumTag, 471.5f, 196.f},
        {m_pCloseBtn, kCloseTag, 675.f, 574.f},
    };
    for (const Placement& p : placements) {
        adapter->setExactPosition(p.button, p.x, p.y, kCentre, kBorderNone, kBorderNone);
        p.button->setTag(p.tag);
        p.button->setDelegate(this);
        // The panel's buttons start out ignoring touches and are released when the share button
        // opens the panel.
        p.button->cancelEvent(true);
        m_pSharePanel->addChild(p.button);
    }
    return true;
}

void EatLayer::initLayer() {
    if (g_pDecorationLayer) {
        // A node can have one parent at a time, so the layer is detached before it is added here.
        // It is removed without cleanup, because it is shared and goes on being used.
        if (g_pDecorationLayer->getParent()) {
            g_pDecorationLayer->removeFromParentAndCleanup(false);
        }
        addToContentLayer(g_pDecorationLayer, kExtrasZOrder);
    } else {
        engine::logError("EatLayer: no extras to show");
    }
    // The extras and the treat were made of draggable tools; here they are only shown, so their
    // own touches are switched off. A layer that is null is skipped.
    ToolSprite::cancelEventOfChildren(g_pDecorationLayer, true);
    ToolSprite::cancelEventOfChildren(g_pEatLayer, true);

    // Has to run before the delayed call below, which reads the file or the in-memory image that
    // this leaves behind.
    drawEatPicture();
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kScribbleDelay),
        engine::CallFunc::create([this]() { getScribbleCallback(kScribbleDelay); })));
    const Recipe* recipe = recipes::current();
    // Only recipes that name a stand picture get a stick; for the others m_pStick is not set here.
    if (recipe && recipe->eatingStandFormat) {
        addStick(*recipe);
    }
}

void EatLayer::drawEatPicture() {
    if (!g_pEatLayer) {
        engine::logError("EatLayer: no treat to eat");
        return;
    }
    // As large as the canvas that getScribbleCallback makes from the same m_visibleSize, so that
    // one stamp can cover it.
    engine::RenderTexture* target = engine::RenderTexture::create(
        static_cast<int>(m_visibleSize.width), static_cast<int>(m_visibleSize.height));
    if (!target) {
        engine::logError("EatLayer: the treat could not be drawn");
        return;
    }
    // Cleared to fully transparent, so that alpha marks where the treat is. visibleBounds depends
    // on that.
    target->beginWithClear(engine::Color4F{0.f, 0.f, 0.f, 0.f});
    target->drawNode(g_pEatLayer);
    target->end();
    // This copy has two uses: it replaces the file when that cannot be read back, and its alpha
    // gives the area of the treat.
    m_eatPicture = target->newImage();
    const std::string path = eatPicturePath();
    // A failed write is only logged, since the copy in m_eatPicture is enough to go on with.
    if (!target->saveToFile(path, false)) {
        engine::logError("EatLayer: %s could not be written; the treat is kept in memory",
                         path.c_str());
    }
}

void EatLayer::addStick(const Recipe& recipe) {
    // The recipe's format is filled with the stick index, so it must contain a single integer
    // conversion. A result longer than 255 characters is cut.
    char picture[256];
    std::snprintf(picture, sizeof picture, recipe.eatingStandFormat, g_iSticksIndex);
    m_pStick = engine::Sprite::create(picture);
    if (!m_pStick) {
        engine::logError("EatLayer: the stick %s could not be made", picture);
        return;
    }
    AdapterScreen::getInstance()->setExactPosition(
        m_pStick, recipe.eatingStandX, recipe.eatingStandY, kCentre, kBorderNone, kBorderNone);
    // Added to this layer itself and not to the content layer, which is why takePicture has to
    // draw the stick separately.
    addChild(m_pStick, kStickZOrder);
}

void EatLayer::getScribbleCallback(float /*dt*/) {
    // The canvas is made once; a further call must not stamp a fresh treat over the bites.
    if (m_pScribble) {
        return;
    }
    const std::string path = eatPicturePath();
    // The file of an earlier visit may still be cached under the same name.
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->removeTextureForKey(path);
    if (!cache->addImage(path)) {
        // The in-memory picture is cached under the file's path, so useTarget and useBrush below
        // use the same key whichever source supplied it. With neither source the stage stays
        // without a canvas.
        if (!m_eatPicture || !m_eatPicture->hasPixels() ||
            !cache->addImage(m_eatPicture.get(), path)) {
            engine::logError("EatLayer: there is no picture of the treat to eat");
            return;
        }
        engine::logWarn("EatLayer: %s could not be read back; the treat is eaten from memory",
                        path.c_str());
    }
    m_pScribble = ScribbleTouchNode::create(m_visibleSize);
    if (!m_pScribble) {
        engine::logError("EatLayer: the canvas of the treat could not be made");
        return;
    }
    m_pScribble->getScribble()->antiAliasing(m_pScribble->getCanvas());
    m_pScribble->useTarget(path);
    m_pScribble->useBrush(path, Scribble::kBrushPaint);
    // The node is still at the origin, which is the canvas centre: one stamp copies it all.
    m_pScribble->paint(engine::Point(0.f, 0.f));
    // Moved only after the stamp. Placed at (480, 320) first, the point (0, 0) would no longer be
    // the canvas centre and the treat would land off its place.
    AdapterScreen::getInstance()->setExactPosition(m_pScribble, 480.f, 320.f, kCentre, kBorderNone,
                                                   kBorderNone);
    addToContentLayer(m_pScribble, kScribbleZOrder);
    m_pScribble->enable();
    // Changed only after the stamp: with the erasing brush set earlier, the treat would never get
    // onto the canvas. From here on each stroke removes pixels in the shape of the mask.
    m_pScribble->useBrush(kBiteMaskPicture, Scribble::kBrushErase);
    // Bites only take pixels away: the canvas need never be drawn beyond the treat.
    engine::RenderTexture* canvas = m_pScribble->getCanvas();
    // The bounds are in pixels of the picture and fit the canvas only when both measure the same.
    // Otherwise no area is set.
    if (m_eatPicture && m_eatPicture->hasPixels() &&
        m_eatPicture->getWidth() == canvas->getPixelsWide() &&
        m_eatPicture->getHeight() == canvas->getPixelsHigh()) {
        m_pScribble->setContentArea(visibleBounds(*m_eatPicture));
    }
}

void EatLayer::onTouchDown(ToolSprite* /*tool*/, engine::Touch* /*touch*/) {}

// Switches the four buttons outside the share panel. They are given back when the panel closes,
// after a mail is handed over, or by the answer to a dialog.
void EatLayer::setMainButtonsCancelled(bool cancelled) {
    for (ToolSprite* button : {m_pMusicBtn, m_pHomeBtn, m_pBackBtn, m_pShareBtn}) {
        if (button) {
            button->cancelEvent(cancelled);
        }
    }
}

// The counterpart for the panel: its buttons are live only while it is open and no share action
// has begun.
void EatLayer::setPanelButtonsCancelled(bool cancelled) {
    for (ToolSprite* button : {m_pEmailBtn, m_pFavBtn, m_pAlbumBtn, m_pCloseBtn}) {
        if (button) {
            button->cancelEvent(cancelled);
        }
    }
}

void EatLayer::onTouchUp(ToolSprite* tool, engine::Touch* /*touch*/) {
    if (!tool) {
        return;
    }
    AudioHelp* audio = AudioHelp::getInstance();
    switch (tool->getTag()) {
        case kMusicTag:
            // The picture follows the state that toggleSound returns, so sound and button cannot
            // drift apart.
            m_pMusicBtn->setTexture(audio->toggleSound() ? kMusicOnPicture : kMusicOffPicture);
            break;
        case kHomeTag:
            showDialog(startOverQuestion(g_iProjectType, false).c_str(), kDialogTwoButtons,
                       kStartOverDialogCode, false);
            break;
        case kBackTag:
            // The decoration stage takes the extras back when it shows again.
            if (g_pDecorationLayer && g_pDecorationLayer->getParent()) {
                g_pDecorationLayer->removeFromParentAndCleanup(false);
            }
            audio->playEffect("pre.mp3");
            SceneManager::getInstance()->popScene();
            break;
        case kShareTag:
            // Cancelled at once, so that a second tap cannot open the panel again; this is also
            // why the loop below lists only the other three buttons.
            m_pShareBtn->cancelEvent(true);
            if (!m_pSharePanel->isVisible()) {
                m_pSharePanel->setVisible(true);
                // Shields the canvas while the panel is open. It has to go again whenever the main
                // buttons come back, or the treat could not be eaten.
                addSwallowLayer();
                setPanelButtonsCancelled(false);
                for (ToolSprite* button : {m_pMusicBtn, m_pHomeBtn, m_pBackBtn}) {
                    button->cancelEvent(true);
                }
            }
            break;
        case kEmailTag:
            // The panel takes a moment to shrink, and a second tap in that time would start
            // another action; this holds for all three share buttons.
            setPanelButtonsCancelled(true);
            closePanelThen(kMailWait, &EatLayer::sendMail);
            break;
        case kFavTag:
            setPanelButtonsCancelled(true);
            closePanelThen(kSaveWait, &EatLayer::storeFavorite);
            break;
        case kAlbumTag:
            setPanelButtonsCancelled(true);
            closePanelThen(kSaveWait, &EatLayer::saveToAlbum);
            break;
        case kCloseTag:
            // Undoes each step of the share case: panel, swallow layer, panel buttons, main
            // buttons.
            m_pSharePanel->setVisible(false);
            removeSwallowLayer();
            setPanelButtonsCancelled(true);
            setMainButtonsCancelled(false);
            break;
        default:
            break;
    }
}

void EatLayer::closePanelThen(float wait, void (EatLayer::*then)()) {
    // Shrinks the panel for 0.1 s, waits, then calls the given method: about 0.3 s after the tap
    // for mail and 0.12 s for the two saves. The panel is still flagged visible at that point, at
    // scale 0, until takePicture hides it.
    m_pSharePanel->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kPanelScaleSeconds, 0.f), engine::DelayTime::create(wait),
        engine::CallFunc::create([this, then]() { (this->*then)(); })));
}

engine::RenderTexture* EatLayer::takePicture() {
    // Hiding matters beyond the picture: onNegativeClick leaves the buttons locked while the panel
    // is visible, so a result dialog could not free the screen without this.
    m_pSharePanel->setVisible(false);
    // Undoes the shrinking of closePanelThen, or the panel would open at scale 0 the next time.
    m_pSharePanel->setScale(1.f);
    engine::RenderTexture* target = engine::RenderTexture::create(
        static_cast<int>(m_visibleSize.width), static_cast<int>(m_visibleSize.height));
    if (!target) {
        engine::logError("EatLayer: the picture to share could not be made");
        return nullptr;
    }
    // Drawn from back to front: background, stick, then the content layer with the canvas and the
    // extras. The UI layer is left out, so no button, hint or dialog gets into the picture.
    target->beginWithClear(engine::Color4F{0.f, 0.f, 0.f, 0.f});
    target->drawNode(m_pBackGroundLayer);
    // The cake pop's stick under the treat, as the screen shows it.
    target->drawNode(m_pStick);
    target->drawNode(m_pContentLayer);
    target->end();
    if (engine::Texture* texture = target->getTexture()) {
        texture->setFilter(engine::TextureFilter::Linear);
    }
    return target;
}

void EatLayer::sendMail() {
    engine::RenderTexture* target = takePicture();
    const std::string subjectText = mailSubject(g_iProjectType);
    // Points into subjectText, which therefore has to live until the mail call is done.
    const char* subject = subjectText.empty() ? nullptr : subjectText.c_str();
    // Stays true when the folder exists but there is no subject: nothing is mailed then, no
    // failure is shown and the screen is simply freed.
    bool sent = true;
    // Tested first, because with an empty folder mailPicturePath would give a path directly under
    // the root.
    if (FileUtility::getStoragePath().empty()) {
        engine::logError("EatLayer: no storage folder; the picture is not mailed");
        sent = false;
    } else if (target && subject) {
        engine::RefPtr<engine::Image> image(target->newImage());
        const std::string path = mailPicturePath();
        if (!image || !image->saveToFile(path, true)) {
            engine::logError("EatLayer: %s could not be written; the picture is not mailed",
                             path.c_str());
            sent = false;
        } else if (!DeviceServices().sendEmailAndFilePic(subject, kMailBody, path.c_str())) {
            engine::logError("EatLayer: the mail could be neither handed over nor kept");
            sent = false;
        }
    } else if (subject) {
        sent = false;
    }
    if (!sent) {
        // The player is told, as for a failed save; the dialog's answer frees the screen.
        showDialog(kMailFailed, kDialogSingleButton, kResultDialogCode, false);
        return;
    }
    // A mail that was handed over brings no result dialog, so the buttons and the canvas are freed
    // here, as onNegativeClick does after a failure.
    setMainButtonsCancelled(false);
    removeSwallowLayer();
}

void EatLayer::storeFavorite() {
    engine::RenderTexture* target = takePicture();
    // A missing picture takes the same way as a failed save, because the result dialog is what
    // later gives the buttons back; returning silently would leave them locked.
    if (!target) {
        addFavoriteCallback(false);
        return;
    }
    // The result comes in through the callback, so nothing is unlocked here.
    FavoriteManager::getInstance()->saveToFavorite(
        target, [this](bool saved) { addFavoriteCallback(saved); }, kShareFolder);
}

void EatLayer::saveToAlbum() {
    engine::RenderTexture* target = takePicture();
    // A null target gives a null image, so one test below covers both failures.
    engine::RefPtr<engine::Image> image(target ? target->newImage() : nullptr);
    if (!image) {
        saveToAlbumCallback(false);
        return;
    }
    DeviceServices().saveToAlbum(
        image.get(), [this](bool saved) { saveToAlbumCallback(saved); }, kShareFolder);
}

// The dialog has a single ok button, whose tap arrives as the negative answer, and onNegativeClick
// then unlocks the screen. saveToAlbumCallback works the same way.
void EatLayer::addFavoriteCallback(bool saved) {
    showDialog(favoriteMessage(g_iProjectType, saved).c_str(), kDialogSingleButton,
               kResultDialogCode, false);
}

void EatLayer::saveToAlbumCallback(bool saved) {
    showDialog(albumMessage(g_iProjectType, saved).c_str(), kDialogSingleButton, kResultDialogCode,
               false);
}

void EatLayer::saveScreenShot(float /*dt*/) {}

void EatLayer::showDialog(const char* message, int buttons, int code, bool keepBackKey) {
    // The message is copied into the dialog during this call, so callers may pass the c_str() of a
    // temporary string.
    Dialog* dialog = Dialog::createForScreen(message, dialogData(code), this, buttons);
    if (!dialog) {
        // No question to answer: the screen goes back to eating as a "no" would.
        engine::logError("EatLayer: the dialog \"%s\" could not be built", message);
        onNegativeClick(dialogData(code));
        return;
    }
    // Switches the keypad off until the dialog is answered. The back key's own dialog leaves it on
    // and relies on m_bBackKeyDialog to ignore repeated presses.
    if (!keepBackKey) {
        setKeypadEnabled(false);
    }
    m_pDialog = dialog;
    addToUILayer(dialog, kDialogZOrder);
}

void EatLayer::addSwallowLayer() {
    // The pointer records whether the layer is up, so there is never more than one, and removing
    // it twice does nothing.
    if (m_pSwallowLayer) {
        return;
    }
    m_pSwallowLayer = SwallowEventLayer::create();
    if (m_pSwallowLayer) {
        addToContentLayer(m_pSwallowLayer, kSwallowZOrder);
    }
}

void EatLayer::removeSwallowLayer() {
    if (!m_pSwallowLayer) {
        return;
    }
    m_pSwallowLayer->removeFromParentAndCleanup(true);
    m_pSwallowLayer = nullptr;
}

// Reached by a "no", by the ok of a result dialog and by showDialog when no dialog could be built.
// It therefore has to bring the screen back to eating from each of these states.
void EatLayer::onNegativeClick(void* /*data*/) {
    m_pDialog = nullptr;
    setKeypadEnabled(true);
    m_bBackKeyDialog = false;
    if (m_pSharePanel && m_pSharePanel->isVisible()) {
        // The back key asked while the share panel was open: the panel stays, and so does what
        // keeps the screen behind it still.
        return;
    }
    // After a "no" to the home button nothing was locked, and both calls then change nothing.
    setMainButtonsCancelled(false);
    removeSwallowLayer();
}

void EatLayer::onPositiveClick(void* data) {
    m_pDialog = nullptr;
    setKeypadEnabled(true);
    // Only the start-over question leads anywhere on a yes: it leaves for the root scene.
    if (dialogCode(data) == kStartOverDialogCode) {
        SceneManager::getInstance()->popToRootScene();
    }
}

void EatLayer::onKeyReleased(int keyCode) {
    if (keyCode != engine::kKeyCodeBack || m_bBackKeyDialog) {
        return;
    }
    engine::logDebug("================EatLayer");
    // Set before showDialog: if the dialog cannot be built, showDialog calls onNegativeClick,
    // which clears the flag. Set afterwards, it would stay true with no dialog to answer, and the
    // back key would be dead.
    m_bBackKeyDialog = true;
    showDialog(startOverQuestion(g_iProjectType, true).c_str(), kDialogTwoButtons,
               kStartOverDialogCode, true);
}
