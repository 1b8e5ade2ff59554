#include "Classes/FavLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes/AudioHelp.h"
#include "Classes/Depends/utils/KDGridView.h"
#include "Classes/Depends/utils/KFavoriteAdapter.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Dialog.h"
#include "Classes/FavoriteManager.h"
#include "Classes/SceneManager.h"
#include "Classes/platform/DeviceServices.h"
#include "engine/app/Director.h"
#include "engine/app/Settings.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// These orders count within a sub-layer: the background and the grid each go to their own, so only
// the buttons and the dialog, both in the UI layer, compete with each other.
constexpr int kBackgroundZOrder = 0;
constexpr int kGridZOrder = 1;
constexpr int kButtonZOrder = 0;
constexpr int kDialogZOrder = 9999;
// z-order among the items of the one drawn in front.
constexpr int kFrontItemZOrder = 1;
constexpr float kGridHeight = 350.f;
constexpr float kColumnSpacing = 20.f;
constexpr float kTopMargin = 10.f;
constexpr float kButtonsY = 90.f;
constexpr const char* kPrefetchKey = "FavLayer.prefetch";

// "a/b.png" gives "b.png"; a path without a slash is returned whole.
std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "a/b.png" gives "a"; a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// How far past the edge of the strip an item's thumbnail stays decoded: one item's step is
// decoded ahead (one a frame), and pictures are let go of two steps out, so a snap back and
// forth at an edge does not decode the same picture again and again.
constexpr float kPrefetchSteps = 1.f;
constexpr float kKeepSteps = 2.f;
// Items this many steps past the edge of the strip stay on the stage; beyond it they wait off
// it. One step more than those kept decoded (and so drawn), so what shows never changes.
constexpr float kStagedSteps = kKeepSteps + 1.f;

}  // namespace

FavLayer* FavLayer::create() {
    return createLayer<FavLayer>();
}

FavLayer::~FavLayer() {
    engine::logDebug("%s", "~FavLayer");
}

bool FavLayer::initData() {
    m_thumbnailPaths.clear();
    m_picturePaths.clear();
    m_thumbnailSprites.clear();
    m_decoded.clear();
    std::vector<std::string> pictures;
    std::vector<std::string> thumbnails;
    m_bListFailed =
        !FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails, kFolder);
    // The thumbnails are the list: a thumbnail is written last, so it marks a whole favourite.
    // Its picture is the file of the same name one folder up, whether or not it is still there;
    // a picture without a thumbnail is not listed.
    std::sort(thumbnails.begin(), thumbnails.end(), [](const std::string& a, const std::string& b) {
        return fileNameOf(a) < fileNameOf(b);
    });
    for (const std::string& thumbnail : thumbnails) {
        m_thumbnailPaths.push_back(thumbnail);
        m_picturePaths.push_back(folderOf(folderOf(thumbnail)) + "/" + fileNameOf(thumbnail));
        m_thumbnailSprites.emplace_back(FavThumbnail::create(thumbnail));
    }
    return true;
}

bool FavLayer::initUI() {
    AdapterScreen* adapter = AdapterScreen::getInstance();
    engine::Sprite* background = engine::Sprite::create(kBackgroundPicture);
    if (!background) {
        engine::logError("FavLayer: background %s could not be made", kBackgroundPicture);
        return false;
    }
    adapter->setExactPosition(background, 480.f, 320.f, engine::Point(0.5f, 0.5f), kBorderNone,
                              kBorderNone);
    addToBackGroundLayer(background, kBackgroundZOrder);

    const std::vector<engine::Sprite*> sprites = thumbnailSpritePointers();
    m_pAdapter = KFavoriteAdapter::create(sprites);
    m_pGridView = KDGridView::create(engine::Size(m_visibleSize.width, kGridHeight));
    if (!m_pAdapter || !m_pGridView) {
        engine::logError("FavLayer: the strip could not be made");
        return false;
    }
    m_pGridView->m_ColumnSpacing = kColumnSpacing;
    m_pGridView->m_Rows = 1;
    // The first and the last item can stop in the middle.
    m_pGridView->m_LeftMargin = m_visibleSize.width / 2.f - m_pAdapter->getItemWidth() / 2.f;
    m_pGridView->m_RightMargin = m_pGridView->m_LeftMargin;
    m_pGridView->m_TopMargin = kTopMargin;
    m_pGridView->setDirection(KDGridView::Direction::Horizontal);
    // A long strip keeps only the items near the screen on the stage, so a frame, a touch or a
    // delete costs what those few cost.
    m_pGridView->setStagingMargin(kStagedSteps *
                                  (m_pAdapter->getItemWidth() + m_pGridView->m_ColumnSpacing));
    adapter->setExactPosition(m_pGridView, 480.f, 320.f, engine::Point(0.5f, 0.5f), kBorderNone,
                              kBorderNone);
    // On the stage before the layout, so the scroll listener measures items in world points.
    addToContentLayer(m_pGridView, kGridZOrder);
    m_pGridView->setScrollCallback(this);
    m_pGridView->setAdapter(m_pAdapter);
    resetStrip();

    m_pDeleteBtn = addButton("images/ui/favorite/delete.png", kDeleteTag, 250.f, kButtonsY,
                             engine::Point(0.5f, 0.5f), kBorderNone);
    m_pEmailBtn = addButton("images/ui/favorite/email.png", kEmailTag, 480.f, kButtonsY,
                            engine::Point(0.5f, 0.5f), kBorderNone);
    m_pCameraBtn = addButton("images/ui/favorite/camera.png", kCameraTag, 710.f, kButtonsY,
                             engine::Point(0.5f, 0.5f), kBorderNone);
    m_pBackBtn = addButton("images/ui/btn_5.png", kBackTag, 10.f, kButtonsY,
                           engine::Point(0.f, 0.5f), kBorderLeft);
    if (!m_pDeleteBtn || !m_pEmailBtn || !m_pCameraBtn || !m_pBackBtn)
        return false;

    refreshThumbnails();
    schedule([this](float) { prefetchThumbnail(); }, kPrefetchKey);
    return true;
}

ToolSprite* FavLayer::addButton(const char* picture, int tag, float x, float y,
                                engine::Point anchor, BorderType horizontalBorder) {
    ToolSprite* button = ToolSprite::create(picture, nullptr);
    if (!button) {
        engine::logError("FavLayer: button %s could not be made", picture);
        return nullptr;
    }
    button->setTag(tag);
    button->setDelegate(this);
    button->setScaleBtn(true);
    AdapterScreen::getInstance()->setExactPosition(button, x, y, anchor, horizontalBorder,
                                                   kBorderBottom);
    addToUILayer(button, kButtonZOrder);
    return button;
}

void FavLayer::onEnter() {
    BaseLayer::onEnter();
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setBoolForKey(kFavKey, true);
    settings->flush();
    if (m_bListFailed) {
        showFailure(kListFailed);
    }
}

void FavLayer::showFailure(const char* message) {
    m_bDialogShowing = true;
    setButtonsBlocked(true);
    showDialog(message, kDialogSingleButton);
}

// Falls in a straight line from 1 in the middle to 0 at the strip's edge: at 960 wide, 48 points
// away gives 0.9 and 240 gives 0.5. Beyond the edge the result is negative, so callers that draw
// with it must clamp it.
float FavLayer::carouselScale(float distance, float width) {
    return 1.f - distance / (width / 2.f);
}

std::vector<float> FavLayer::distancesFromMiddle(size_t begin, size_t end) const {
    const std::vector<engine::MenuItem*>& items = m_pGridView->m_MenuItems;
    std::vector<float> distances(end - begin, std::numeric_limits<float>::infinity());
    engine::Node* gridParent = m_pGridView->getParent();
    const engine::Point middle = gridParent
                                     ? gridParent->convertToWorldSpace(m_pGridView->getPosition())
                                     : m_pGridView->getPosition();
    // The items share one parent (the grid's menu): its transform is worked out once, not once
    // an item.
    const engine::Node* parent = nullptr;
    engine::AffineTransform toWorld;
    for (size_t i = begin; i < end && i < items.size(); ++i) {
        engine::MenuItem* item = items[i];
        if (!item || !item->getParent())
            continue;
        if (item->getParent() != parent) {
            parent = item->getParent();
            toWorld = parent->getNodeToWorldTransform();
        }
        // Along the strip: the items sit a few points above its middle line, and one that has
        // stopped in the middle is meant to be drawn full size.
        distances[i - begin] = std::fabs(toWorld.apply(item->getPosition()).x - middle.x);
    }
    return distances;
}

void FavLayer::applyCarouselScale(bool log) {
    const float width = m_pGridView->getContentSize().width;
    const float logRange = width / 2.f + KFavoriteAdapter::kItemWidth / 2.f +
                           kPrefetchSteps * (KFavoriteAdapter::kItemWidth + kColumnSpacing);
    // Only the items on the stage: the others are not drawn, and each gets its scale here
    // when it comes back on.
    const std::vector<engine::MenuItem*>& items = m_pGridView->m_MenuItems;
    const size_t begin = m_pGridView->getStagedBegin();
    const size_t end = std::min(m_pGridView->getStagedEnd(), items.size());
    const std::vector<float> distances = distancesFromMiddle(begin, end);
    for (size_t i = begin; i < end; ++i) {
        engine::MenuItem* item = items[i];
        if (!item)
            continue;
        const float distance = distances[i - begin];
        const float scale = carouselScale(distance, width);
        // Only the items on or near the screen are logged: a long strip would otherwise write
        // a line per favourite every frame of a scroll.
        if (log && distance <= logRange)
            engine::logDebug("%d:===== dis = %f--------scale = %f", static_cast<int>(i), distance,
                             scale);
        item->setScale(std::max(scale, kMinScale));
        if (distance <= kFrontDistance && item->getParent())
            item->getParent()->reorderChild(item, kFrontItemZOrder);
    }
}

// Expects the grid to hold its current items. It puts the selection back to the first favourite,
// so an index from before a delete is not carried over to the shorter list.
void FavLayer::resetStrip() {
    const std::vector<engine::MenuItem*>& items = m_pGridView->m_MenuItems;
    if (m_thumbnailSprites.empty() || items.empty()) {
        m_iSelectedIndex = -1;
    } else {
        applyCarouselScale(false);
        if (engine::MenuItem* first = items.front(); first && first->getParent())
            first->getParent()->reorderChild(first, kFrontItemZOrder);
        m_iSelectedIndex = 0;
    }
    m_pGridView->m_ScrollView->setBounceable(false);
}

void FavLayer::refreshThumbnails() {
    const float width = m_pGridView->getContentSize().width;
    const float step = KFavoriteAdapter::kItemWidth + kColumnSpacing;
    const float onScreen = width / 2.f + KFavoriteAdapter::kItemWidth / 2.f;
    const std::vector<engine::MenuItem*>& items = m_pGridView->m_MenuItems;
    const size_t begin = m_pGridView->getStagedBegin();
    const size_t end =
        std::min({m_pGridView->getStagedEnd(), items.size(), m_thumbnailSprites.size()});
    // Those decoded whose items left the stage (a quick scroll can take one from the screen off
    // it in a frame) are let go of as well.
    for (size_t k = m_decoded.size(); k-- > 0;) {
        const size_t i = m_decoded[k];
        if (i >= begin && i < end)
            continue;
        if (i < m_thumbnailSprites.size())
            m_thumbnailSprites[i]->unload();
        m_decoded.erase(m_decoded.begin() + static_cast<std::ptrdiff_t>(k));
    }
    const std::vector<float> distances = distancesFromMiddle(begin, end);
    for (size_t i = begin; i < end; ++i) {
        const float distance = distances[i - begin];
        if (distance <= onScreen)
            loadThumbnail(i);
        else if (distance > onScreen + kKeepSteps * step)
            unloadThumbnail(i);
        // Items far off the screen are not drawn at all.
        if (items[i])
            items[i]->setVisible(distance <= onScreen + kKeepSteps * step);
    }
}

void FavLayer::loadThumbnail(size_t index) {
    FavThumbnail* thumbnail = m_thumbnailSprites[index].get();
    const bool wasLoaded = thumbnail->isLoaded();
    if (thumbnail->load() && !wasLoaded)
        m_decoded.push_back(index);
}

void FavLayer::unloadThumbnail(size_t index) {
    FavThumbnail* thumbnail = m_thumbnailSprites[index].get();
    if (!thumbnail->isLoaded())
        return;
    thumbnail->unload();
    m_decoded.erase(std::remove(m_decoded.begin(), m_decoded.end(), index), m_decoded.end());
}

float FavLayer::prefetchDistance() const {
    const float width = m_pGridView->getContentSize().width;
    const float step = KFavoriteAdapter::kItemWidth + kColumnSpacing;
    return width / 2.f + KFavoriteAdapter::kItemWidth / 2.f + kPrefetchSteps * step;
}

void FavLayer::planDecodingForDelete(size_t selected) {
    // A delete takes the strip back to its start: the items there then, on screen and one step
    // ahead, are those before the selected one and those after it moved up a place.
    m_decodeForDelete.clear();
    const float step = KFavoriteAdapter::kItemWidth + kColumnSpacing;
    const float ahead = prefetchDistance();
    for (size_t i = 0; static_cast<float>(i) * step <= ahead; ++i) {
        const size_t before = i < selected ? i : i + 1;
        if (before >= m_thumbnailSprites.size())
            break;
        m_decodeForDelete.push_back(before);
    }
}

void FavLayer::prefetchThumbnail() {
    // The frames that ask about a delete and make it have work enough: what comes near is
    // decoded from the next one on.
    if (engine::Director::getInstance()->getTotalFrames() == m_busyFrame)
        return;
    // While the delete question is up, what its yes would show is decoded, one a frame.
    while (!m_decodeForDelete.empty() && m_bDialogShowing) {
        const size_t index = m_decodeForDelete.front();
        m_decodeForDelete.erase(m_decodeForDelete.begin());
        const FavThumbnail* thumbnail = m_thumbnailSprites[index].get();
        if (!thumbnail->isLoaded() && !thumbnail->isBroken()) {
            loadThumbnail(index);
            return;
        }
    }
    const float ahead = prefetchDistance();
    size_t nearest = m_thumbnailSprites.size();
    float nearestDistance = ahead;
    // What is off the stage is farther than that.
    const size_t begin = m_pGridView->getStagedBegin();
    const size_t end = std::min(m_pGridView->getStagedEnd(), m_thumbnailSprites.size());
    const std::vector<float> distances = distancesFromMiddle(begin, end);
    for (size_t i = begin; i < end; ++i) {
        FavThumbnail* thumbnail = m_thumbnailSprites[i].get();
        if (thumbnail->isLoaded() || thumbnail->isBroken())
            continue;
        const float distance = distances[i - begin];
        if (distance <= nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    if (nearest < m_thumbnailSprites.size())
        loadThumbnail(nearest);
}

void FavLayer::onScrolling(float, float) {
    // A single item keeps the scale and the selection that resetStrip gave it.
    if (m_thumbnailSprites.size() > 1)
        applyCarouselScale(true);
    refreshThumbnails();
}

void FavLayer::onScrollEnd(float, float) {
    if (m_thumbnailSprites.size() > 1) {
        // Off the stage nothing is near the middle.
        const std::vector<engine::MenuItem*>& items = m_pGridView->m_MenuItems;
        const size_t begin = m_pGridView->getStagedBegin();
        for (size_t i = std::min(m_pGridView->getStagedEnd(), items.size()); i-- > begin;) {
            if (items[i] && items[i]->getScale() > kSelectedScale) {
                m_iSelectedIndex = static_cast<int>(i);
                break;
            }
        }
    }
    refreshThumbnails();
}

// The pointers are borrowed: m_thumbnailSprites keeps the references, so take a new list each time
// initData has run.
std::vector<engine::Sprite*> FavLayer::thumbnailSpritePointers() const {
    std::vector<engine::Sprite*> sprites;
    sprites.reserve(m_thumbnailSprites.size());
    for (const engine::RefPtr<FavThumbnail>& thumbnail : m_thumbnailSprites)
        sprites.push_back(thumbnail.get());
    return sprites;
}

// Must be checked before indexing the path lists, as the index is -1 while the strip is empty.
bool FavLayer::hasSelection() const {
    return m_iSelectedIndex >= 0 && m_iSelectedIndex < static_cast<int>(m_thumbnailPaths.size());
}

void FavLayer::setButtonsBlocked(bool blocked) {
    for (ToolSprite* button : {m_pDeleteBtn, m_pEmailBtn, m_pCameraBtn, m_pBackBtn}) {
        if (button)
            button->cancelEvent(blocked);
    }
}

// Callers set m_bDialogShowing and block the buttons first; the failure branch undoes both,
// because no answer would ever come to do it.
void FavLayer::showDialog(const char* message, int buttons) {
    Dialog* dialog =
        Dialog::createForScreen(message, reinterpret_cast<void*>(kDialogCode), this, buttons);
    if (!dialog) {
        // Nothing could answer a question that is not there: the screen stays usable.
        engine::logError("FavLayer: the dialog \"%s\" could not be made", message);
        m_bDialogShowing = false;
        setButtonsBlocked(false);
        return;
    }
    addToUILayer(dialog, kDialogZOrder);
}

void FavLayer::onTouchUp(ToolSprite* sprite, engine::Touch*) {
    switch (sprite->getTag()) {
        case kDeleteTag:
            if (!hasSelection())
                return;
            m_bDialogShowing = true;
            setButtonsBlocked(true);
            showDialog(kDeleteQuestion, kDialogTwoButtons);
            if (m_bDialogShowing) {
                m_busyFrame = engine::Director::getInstance()->getTotalFrames();
                planDecodingForDelete(static_cast<size_t>(m_iSelectedIndex));
            }
            break;
        case kEmailTag:
            if (!hasSelection())
                return;
            if (!DeviceServices().sendEmailAndFilePic(
                    kEmailSubject, kEmailBody,
                    m_thumbnailPaths[static_cast<size_t>(m_iSelectedIndex)].c_str())) {
                engine::logError("FavLayer: the mail could be neither handed over nor kept");
                showFailure(kMailFailed);
            }
            break;
        case kCameraTag: {
            if (!hasSelection())
                return;
            setButtonsBlocked(true);
            const std::string& path = m_thumbnailPaths[static_cast<size_t>(m_iSelectedIndex)];
            engine::RefPtr<engine::Image> image =
                engine::Image::createWithFile(path, FavThumbnail::pixelBudget());
            if (!image || !image->hasPixels()) {
                engine::logError("FavLayer: %s could not be read for the album", path.c_str());
                saveToAlbumCallback(false);
                return;
            }
            // The album answers before saveToAlbum returns.
            DeviceServices().saveToAlbum(
                image.get(), [this, image](bool ok) { saveToAlbumCallback(ok); }, kFolder);
            break;
        }
        case kBackTag:
            AudioHelp::getInstance()->playEffect("pre.mp3");
            setButtonsBlocked(true);
            SceneManager::getInstance()->popScene();
            break;
        default:
            break;
    }
}

// Also called directly when the file cannot be read, so success and both kinds of failure end in
// the same dialog.
void FavLayer::saveToAlbumCallback(bool ok) {
    m_bDialogShowing = true;
    showDialog(ok ? kAlbumDone : kAlbumFailed, kDialogSingleButton);
}

void FavLayer::onNegativeClick(void*) {
    m_bDialogShowing = false;
    setButtonsBlocked(false);
    // What was decoded for a delete not made is let go of where it is far from the screen.
    m_decodeForDelete.clear();
    refreshThumbnails();
}

void FavLayer::onPositiveClick(void* data) {
    m_bDialogShowing = false;
    if (data != reinterpret_cast<void*>(kDialogCode))
        return;
    setButtonsBlocked(false);
    AudioHelp::getInstance()->playEffect("delete.mp3");
    m_busyFrame = engine::Director::getInstance()->getTotalFrames();
    m_decodeForDelete.clear();
    bool deleted = true;
    if (hasSelection()) {
        const size_t selected = static_cast<size_t>(m_iSelectedIndex);
        FavoriteManager* store = FavoriteManager::getInstance();
        // The thumbnail marks the favourite: while it stays, so does the picture, and the
        // favourite stays whole. A picture left without its thumbnail is tidied at the next start.
        deleted = store->deleteFile(m_thumbnailPaths[selected]);
        if (deleted) {
            store->deleteFile(m_picturePaths[selected]);
            // The one favourite leaves the lists and the strip; the others' items, thumbnails
            // and decoded pictures stay, so a delete costs the same with ten thousand
            // favourites as with one.
            const auto at = static_cast<std::ptrdiff_t>(selected);
            m_thumbnailPaths.erase(m_thumbnailPaths.begin() + at);
            m_picturePaths.erase(m_picturePaths.begin() + at);
            m_thumbnailSprites.erase(m_thumbnailSprites.begin() + at);
            // Its picture went with its sprite; the later ones moved up a place.
            m_decoded.erase(std::remove(m_decoded.begin(), m_decoded.end(), selected),
                            m_decoded.end());
            for (size_t& index : m_decoded) {
                if (index > selected)
                    --index;
            }
            m_pAdapter->removeAt(m_iSelectedIndex);
            m_pGridView->removeItem(m_iSelectedIndex);
        }
    }
    resetStrip();
    refreshThumbnails();
    if (!deleted) {
        showFailure(kDeleteFailed);
    } else if (m_bListFailed) {
        showFailure(kListFailed);
    }
}

// Goes back to the root scene, whereas the back button pops just this one.
void FavLayer::onKeyReleased(int keyCode) {
    if (keyCode != engine::kKeyCodeBack || m_bDialogShowing)
        return;
    // The buttons answer no more once the gallery is leaving.
    setButtonsBlocked(true);
    SceneManager::getInstance()->popToRootScene();
}
