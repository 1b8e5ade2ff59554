#include "Classes/DecorationLayer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/Depends/utils/KDGridView.h"
#include "Classes/Depends/utils/KSSimpleAdapter.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Depends/utils/UnitScrollView.h"
#include "Classes/Dialog.h"
#include "Classes/GameLayer.h"
#include "Classes/StepLayer.h"
#include "Classes/Utils.h"
#include "engine/action/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

constexpr float kExtraFrameSeconds = 0.2f;

// The category bar.
constexpr float kBarWidth = 620.f;
constexpr float kBarHeight = 130.f;
constexpr float kBarColumnSpacing = 30.f;
constexpr float kBarSideMargin = 20.f;

// Where a new topping starts, and the cake pop's face.
const engine::Point kToppingStart(500.f, 320.5f);
const engine::Point kFaceStart(490.5f, 350.5f);

struct Recipe {
    const char* names[kDecorationCategoryCount];
    int counts[kDecorationCategoryCount];
};
const Recipe kCakePopRecipe = {{"candys", "extras", "face", "sticks"}, {30, 30, 30, 20}};
const Recipe kIceCreamRecipe = {{"candys", "frosting", "fruits", "extras"}, {30, 30, 29, 30}};

// The categories by their place in the bar.
enum CakePopCategory { kCakePopCandys = 0, kCakePopExtras, kCakePopFace, kCakePopSticks };
enum IceCreamCategory { kIceCreamCandys = 0, kIceCreamFrosting, kIceCreamFruits, kIceCreamExtras };

const char* resetQuestion(bool cakePop) {
    return cakePop ? "Are you sure you want to reset your Cake Pop?"
                   : "Are you sure you want to reset your Ice Cream?";
}

}  // namespace

DecorationLayer* DecorationLayer::create(GameLayer* gameLayer, int flavourIndex) {
    return createLayer<DecorationLayer>(gameLayer, flavourIndex);
}

DecorationLayer::DecorationLayer(GameLayer* gameLayer, int flavourIndex)
    : m_pGameLayer(gameLayer), m_iFlavorType(flavourIndex), m_iProjectType(g_iProjectType) {
    m_pExtrasNode = engine::Layer::create();
    m_pEatNode = engine::Layer::create();
    m_pBottomNode = engine::Layer::create();
    g_pDecorationLayer = m_pExtrasNode.get();
    g_pEatLayer = m_pEatNode.get();
    g_pBottomLayer = m_pBottomNode.get();
}

DecorationLayer::~DecorationLayer() {
    // The layers may outlive the stage where someone else still holds them: their tools must not
    // call back into it.
    for (engine::Node* layer : {static_cast<engine::Node*>(m_pExtrasNode.get()),
                                static_cast<engine::Node*>(m_pEatNode.get())}) {
        if (!layer) {
            continue;
        }
        for (engine::Node* child : layer->getChildren()) {
            auto* tool = dynamic_cast<ToolSprite*>(child);
            if (tool && tool->getDelegate() == this) {
                tool->setDelegate(nullptr);
            }
        }
    }
    // A later stage may have put its own layers in the globals; those stay.
    if (g_pDecorationLayer == m_pExtrasNode.get()) {
        g_pDecorationLayer = nullptr;
    }
    if (g_pEatLayer == m_pEatNode.get()) {
        g_pEatLayer = nullptr;
    }
    if (g_pBottomLayer == m_pBottomNode.get()) {
        g_pBottomLayer = nullptr;
    }
}

bool DecorationLayer::initData() {
    if (!m_pExtrasNode || !m_pEatNode || !m_pBottomNode) {
        engine::logError("DecorationLayer: the shared layers could not be made");
        return false;
    }
    const Recipe* recipe = nullptr;
    int flavours = 0;
    if (m_iProjectType == kProjectCakePop) {
        recipe = &kCakePopRecipe;
        flavours = kCakePopFlavorCount;
        m_normalButtons = listItemType;
        m_openButtons = listItemType_h;
    } else if (m_iProjectType == kProjectIceCream) {
        recipe = &kIceCreamRecipe;
        flavours = kIceCreamFlavorCount;
        m_normalButtons = Ice_listItemType;
        m_openButtons = Ice_listItemType_h;
    } else {
        engine::logError("DecorationLayer: no treat to decorate (project type %d)", m_iProjectType);
        return false;
    }
    if (m_iFlavorType < 0 || m_iFlavorType >= flavours) {
        engine::logError("DecorationLayer: no flavour %d for project type %d", m_iFlavorType,
                         m_iProjectType);
        return false;
    }
    for (int i = 0; i < kDecorationCategoryCount; ++i) {
        m_categoryNames[i] = recipe->names[i];
        m_categoryCounts[i] = recipe->counts[i];
    }
    fillItemLists();
    return true;
}

void DecorationLayer::fillItemLists() const {
    for (int i = 0; i < kDecorationCategoryCount && i < kToolItemTypeCount; ++i) {
        TOOL_ITEM_PATH[i] = m_categoryNames[i];
        TOOL_ITEM_NUMS[i] = m_categoryCounts[i];
    }
}

bool DecorationLayer::initUI() {
    return buildTreat() && buildCategoryBar() && buildItemPanel() && buildResetButton();
}

bool DecorationLayer::buildTreat() {
    AdapterScreen* adapter = AdapterScreen::getInstance();
    addToContentLayer(m_pBottomNode.get(), kBottomLayerZOrder);
    addToContentLayer(m_pEatNode.get(), kEatLayerZOrder);
    if (isCakePop()) {
        const std::string& ball = sugerType[m_iFlavorType];
        m_pCakeBall = Utils::getUISprite(ball.c_str());
        m_pStick = engine::Sprite::create(kStartStickPicture);
        if (!m_pCakeBall || !m_pStick) {
            engine::logError("DecorationLayer: the cake pop %s or its stick could not be loaded",
                             ball.c_str());
            return false;
        }
        adapter->setExactPosition(m_pCakeBall, 490.f, 250.5f);
        m_pEatNode->addChild(m_pCakeBall);
        adapter->setExactPosition(m_pStick, 490.5f, 200.5f);
        m_pBottomNode->addChild(m_pStick, 1);
        return true;
    }
    const std::string& scoop = IceCreamType[m_iFlavorType];
    m_pCone = engine::Sprite::create(kConePicture);
    m_pScoop = engine::Sprite::create(scoop);
    if (!m_pCone || !m_pScoop) {
        engine::logError("DecorationLayer: the cone or the scoop %s could not be loaded",
                         scoop.c_str());
        return false;
    }
    adapter->setExactPosition(m_pCone, 494.5f, 259.5f, engine::Point(0.5f, 0.5f), kBorderNone,
                              kBorderBottom);
    adapter->setExactPosition(m_pScoop, 485.f, 417.5f, engine::Point(0.5f, 0.5f), kBorderNone,
                              kBorderBottom);
    const float scale = iceCreamScale(adapter->getOffset().x);
    m_pCone->setScale(scale);
    m_pScoop->setScale(scale);
    m_pEatNode->addChild(m_pCone);
    m_pEatNode->addChild(m_pScoop);
    return true;
}

float DecorationLayer::iceCreamScale(float offsetX) {
    if (offsetX >= 80.f) {
        return 0.9f;
    }
    if (offsetX > 40.f) {
        return 0.95f;
    }
    return 1.f;
}

bool DecorationLayer::buildCategoryBar() {
    std::vector<engine::Sprite*> buttons;
    for (int i = 0; i < kDecorationCategoryCount; ++i) {
        engine::Sprite* button = Utils::getUISprite(m_normalButtons[i].c_str());
        if (!button) {
            engine::logError("DecorationLayer: category button %s could not be loaded",
                             m_normalButtons[i].c_str());
            return false;
        }
        buttons.push_back(button);
    }
    KSSimpleAdapter* adapter = KSSimpleAdapter::create(buttons);
    m_pCategoryBar = KDGridView::create(engine::Size(kBarWidth, kBarHeight));
    if (!adapter || !m_pCategoryBar) {
        engine::logError("DecorationLayer: the category bar could not be made");
        return false;
    }
    m_pCategoryBar->setDirection(KDGridView::Direction::Horizontal);
    m_pCategoryBar->m_Rows = 1;
    m_pCategoryBar->m_ColumnSpacing = kBarColumnSpacing;
    m_pCategoryBar->m_LeftMargin = kBarSideMargin;
    m_pCategoryBar->m_RightMargin = kBarSideMargin;
    // The row is centred vertically.
    const float margin = (kBarHeight - adapter->getItemHeight()) / 2.f;
    m_pCategoryBar->m_TopMargin = margin;
    m_pCategoryBar->m_BottomMargin = margin;
    AdapterScreen::getInstance()->setExactPosition(
        m_pCategoryBar, 480.f, 0.f, engine::Point(0.5f, 1.f), kBorderNone, kBorderTop);
    m_pCategoryBar->setAdapter(adapter);
    m_pCategoryBar->setItemClickCall(
        [this](int tag, engine::MenuItem* item, int index) { onTypeItemClick(tag, item, index); });
    m_pCategoryBar->m_AdjustEnable = false;
    m_pCategoryBar->m_ScrollView->setBounceable(false);
    addToContentLayer(m_pCategoryBar, kCategoryBarZOrder);
    return true;
}

bool DecorationLayer::buildItemPanel() {
    engine::Sprite* frame = Utils::getUISprite(kPanelPicture);
    if (!frame) {
        engine::logError("DecorationLayer: the item panel %s could not be loaded", kPanelPicture);
        return false;
    }
    const engine::Size frameSize = frame->getContentSize();
    m_pItemPanel = UnitScrollView::create(
        engine::Size(frameSize.width - 40.f, frameSize.height - 70.f), kIconRoot, kCellPicture);
    if (!m_pItemPanel) {
        engine::logError("DecorationLayer: the item panel could not be made");
        return false;
    }
    m_pItemPanel->setItemClickCall([this](int tag, engine::MenuItem* item, int index) {
        onGridItemCallback(tag, item, index);
    });
    AdapterScreen::getInstance()->setExactPosition(
        m_pItemPanel, 480.5f, 392.f, engine::Point(0.5f, 0.5f), kBorderNone, kBorderTop);
    m_pItemPanel->setDirection(KDGridView::Direction::Vertical);
    m_pItemPanel->m_Columns = 4;
    m_pItemPanel->m_ColumnSpacing = 4.f;
    m_pItemPanel->m_RowSpacing = 6.f;
    m_pItemPanel->m_LeftMargin = 10.f;
    m_pItemPanel->m_RightMargin = 10.f;
    m_pItemPanel->m_TopMargin = 20.f;
    m_pItemPanel->m_BottomMargin = 85.f;
    m_pItemPanel->setBackground(frame);
    m_pItemPanel->m_AdjustEnable = false;
    m_pItemPanel->m_ScrollView->setBounceable(false);
    m_pItemPanel->setVisible(false);
    addToContentLayer(m_pItemPanel, kItemPanelZOrder);
    return true;
}

bool DecorationLayer::buildResetButton() {
    m_pResetBtn = engine::Button::create(kResetPicture);
    if (!m_pResetBtn) {
        engine::logError("DecorationLayer: the reset button %s could not be loaded", kResetPicture);
        return false;
    }
    m_pResetBtn->setTouchCallback([this](engine::Ref* sender, engine::Button::TouchEventType type) {
        resetCallback(sender, type);
    });
    AdapterScreen::getInstance()->setExactPosition(m_pResetBtn, 10.f, 10.f, engine::Point(1.f, 1.f),
                                                   kBorderRight, kBorderTop);
    addToUILayer(m_pResetBtn, kResetButtonZOrder);
    return true;
}

void DecorationLayer::onEnter() {
    BaseLayer::onEnter();
    // The stage on the stage is the one the eating stage reads.
    g_pDecorationLayer = m_pExtrasNode.get();
    g_pEatLayer = m_pEatNode.get();
    g_pBottomLayer = m_pBottomNode.get();

    // The extras come back from the eating stage, which shows them over the bitten treat.
    engine::Layer* extras = m_pExtrasNode.get();
    if (extras->getParent()) {
        extras->removeFromParentAndCleanup(false);
    }
    addToContentLayer(extras, kDecorationLayerZOrder);
    // A layer taken with clean-up has lost its actions: the swaying extras sway again.
    for (engine::Node* child : extras->getChildren()) {
        auto* tool = dynamic_cast<ToolSprite*>(child);
        if (tool && tool->getTag() == kAnimatedExtraTag &&
            !tool->getActionByTag(kExtraAnimationActionTag)) {
            runExtraAnimation(tool, std::atoi(tool->getName().c_str()));
        }
    }
    // The eating stage locks the toppings; the plain sprites of the treat are left alone.
    ToolSprite::cancelEventOfChildren(extras, false);
    ToolSprite::cancelEventOfChildren(m_pEatNode.get(), false);

    if (m_pGameLayer) {
        m_pGameLayer->showNextButton(true);
        m_pGameLayer->changeBackGround(kBackgroundPicture);
        m_pGameLayer->setDecorationShowing(true);
        if (ToolSprite* music = m_pGameLayer->getMusicBtn()) {
            music->cancelEvent(false);
        }
    }
    if (m_pResetBtn) {
        m_pResetBtn->setEnabled(true);
    }
}

const std::string& DecorationLayer::getCategoryName(int index) const {
    static const std::string kNone;
    return index >= 0 && index < kDecorationCategoryCount ? m_categoryNames[index] : kNone;
}

int DecorationLayer::getCategoryCount(int index) const {
    return index >= 0 && index < kDecorationCategoryCount ? m_categoryCounts[index] : 0;
}

const std::string& DecorationLayer::getButtonPicture(int index, bool open) const {
    static const std::string kNone;
    if (index < 0 || index >= kDecorationCategoryCount || !m_normalButtons) {
        return kNone;
    }
    return open ? m_openButtons[index] : m_normalButtons[index];
}

std::string DecorationLayer::itemPicture(const std::string& category, int index) {
    char path[512];
    std::snprintf(path, sizeof(path), "images/Category/%s/%s%d.png", category.c_str(),
                  category.c_str(), index);
    return path;
}

bool DecorationLayer::isAnimatedExtra(int index) {
    return index == 4 || index == 23 || index == 24 || index == 26;
}

void DecorationLayer::showButtonPicture(engine::MenuItem* button, int index, bool open) {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(button);
    auto* picture = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
    const std::string& path = getButtonPicture(index, open);
    if (!picture || path.empty()) {
        engine::logError("DecorationLayer: category button %d cannot show its picture", index);
        return;
    }
    picture->setTexture(path);
}

void DecorationLayer::closeCategory() {
    m_pOpenCategoryBtn = nullptr;
    m_iOpenCategory = kNoCategory;
}

void DecorationLayer::onTypeItemClick(int /*tag*/, engine::MenuItem* item, int index) {
    if (index < 0 || index >= kDecorationCategoryCount || !item) {
        engine::logError("DecorationLayer: no category %d", index);
        return;
    }
    if (m_pOpenCategoryBtn && m_iOpenCategory != kNoCategory) {
        showButtonPicture(m_pOpenCategoryBtn, m_iOpenCategory, false);
        m_pItemPanel->setVisible(false);
    }
    if (item == m_pOpenCategoryBtn) {
        closeCategory();
    } else {
        showButtonPicture(item, index, true);
        // Another screen may have shown a pager since: the lists are the stage's again.
        fillItemLists();
        m_pItemPanel->loadingUnitScrollViewWithType(index);
        m_pOpenCategoryBtn = item;
        m_iOpenCategory = index;
    }
    if (m_pGameLayer) {
        m_pGameLayer->showNextButton(!m_pItemPanel->isVisible());
    }
}

ToolSprite* DecorationLayer::addTopping(const std::string& picture, engine::Node* parent, int z,
                                        engine::Node* area, float dx, float dy, float dw,
                                        float dh) {
    ToolSprite* tool = ToolSprite::create(picture.c_str(), nullptr);
    if (!tool) {
        engine::logError("DecorationLayer: topping %s could not be loaded", picture.c_str());
        return nullptr;
    }
    tool->setDrag(true);
    tool->setDelegate(this);
    AdapterScreen::getInstance()->setExactPosition(tool, kToppingStart.x, kToppingStart.y);
    parent->addChild(tool, z);
    if (area) {
        tool->setMoveRectByNode(area, dx, dy, dw, dh);
    }
    return tool;
}

void DecorationLayer::runExtraAnimation(ToolSprite* tool, int index) {
    const std::vector<std::string> frames = {
        itemPicture("extras", index),
        "images/Category/extras/extras" + std::to_string(index) + "_1.png",
    };
    engine::Action* sway =
        engine::RepeatForever::create(StepLayer::frameAnimation(frames, kExtraFrameSeconds));
    if (sway) {
        sway->setTag(kExtraAnimationActionTag);
        tool->runAction(sway);
    }
}

void DecorationLayer::onGridItemCallback(int /*tag*/, engine::MenuItem* /*item*/, int index) {
    const int category = m_iOpenCategory;
    if (category == kNoCategory || index < 0 || index >= m_categoryCounts[category]) {
        engine::logError("DecorationLayer: no item %d in category %d", index, category);
        return;
    }
    AudioHelp::getInstance()->playEffect("add.mp3");
    const std::string picture = itemPicture(m_categoryNames[category], index);
    if (m_pOpenCategoryBtn) {
        showButtonPicture(m_pOpenCategoryBtn, category, false);
    }

    const float oy = AdapterScreen::getInstance()->getOffset().y;
    if (isCakePop()) {
        switch (category) {
            case kCakePopCandys:
                addTopping(picture, m_pEatNode.get(), 3, m_pStick, -370.f, 90.f - oy, 740.f,
                           2.f * oy + 25.f);
                break;
            case kCakePopExtras:
                if (ToolSprite* extra = addTopping(picture, m_pExtrasNode.get(), 3, m_pStick,
                                                   -370.f, 110.f - oy, 740.f, 2.f * oy - 10.f);
                    extra && isAnimatedExtra(index)) {
                    extra->setTag(kAnimatedExtraTag);
                    extra->setName(std::to_string(index));
                    runExtraAnimation(extra, index);
                }
                break;
            case kCakePopFace:
                if (m_pFaceTool) {
                    m_pFaceTool->setTexture(picture);
                } else if ((m_pFaceTool = addTopping(picture, m_pEatNode.get(), 2, m_pStick, -370.f,
                                                     85.f - oy, 740.f, 2.f * oy + 30.f))) {
                    m_pFaceTool->setTag(kFaceToolTag);
                    AdapterScreen::getInstance()->setExactPosition(m_pFaceTool, kFaceStart.x,
                                                                   kFaceStart.y);
                }
                break;
            case kCakePopSticks:
                g_iSticksIndex = index;
                m_pStick->setTexture(picture);
                break;
            default:
                break;
        }
    } else {
        switch (category) {
            case kIceCreamCandys:
                addTopping(picture, m_pEatNode.get(), 0, m_pCone, -250.f, 55.f, 500.f,
                           2.f * oy - 35.f);
                break;
            case kIceCreamFrosting:
                addTopping(picture, m_pEatNode.get(), 0, m_pCone, -250.f, 25.f, 500.f,
                           2.f * oy - 30.f);
                break;
            case kIceCreamFruits:
                addTopping(picture, m_pEatNode.get(), 0, m_pCone, -250.f, 40.f, 500.f,
                           2.f * oy + 8.f);
                break;
            case kIceCreamExtras:
                if (ToolSprite* extra = addTopping(picture, m_pExtrasNode.get(), 0, m_pCone, -250.f,
                                                   65.f, 500.f, 2.f * oy - 55.f);
                    extra && isAnimatedExtra(index)) {
                    extra->setTag(kAnimatedExtraTag);
                    extra->setName(std::to_string(index));
                    runExtraAnimation(extra, index);
                }
                break;
            default:
                break;
        }
    }

    m_pItemPanel->setVisible(false);
    if (m_pGameLayer) {
        m_pGameLayer->showNextButton(true);
    }
    closeCategory();
}

void DecorationLayer::onTouchDown(ToolSprite* tool, engine::Touch* /*touch*/) {
    if (!tool || tool->getTag() == kFaceToolTag || !tool->getParent()) {
        return;
    }
    tool->getParent()->reorderChild(tool, tool->getLocalZOrder() + 1);
}

void DecorationLayer::resetCallback(engine::Ref* /*sender*/, engine::Button::TouchEventType type) {
    if (type != engine::Button::TouchEventType::Ended || m_bDialogShowing) {
        return;
    }
    Dialog* dialog = Dialog::createForScreen(resetQuestion(isCakePop()),
                                             reinterpret_cast<void*>(kResetDialogCode), this);
    if (!dialog) {
        engine::logError("DecorationLayer: the reset dialog could not be built");
        return;
    }
    m_bDialogShowing = true;
    if (m_pGameLayer) {
        m_pGameLayer->setKeypadEnabled(false);
        m_pGameLayer->addToUILayer(dialog, kDialogZOrder);
    } else {
        addToUILayer(dialog, kDialogZOrder);
    }
}

bool DecorationLayer::isResetAnswer(void* data) {
    if (data != reinterpret_cast<void*>(kResetDialogCode)) {
        engine::logError("DecorationLayer: an answer to a dialog it did not open");
        return false;
    }
    return true;
}

void DecorationLayer::onNegativeClick(void* data) {
    if (!isResetAnswer(data)) {
        return;
    }
    m_bDialogShowing = false;
    if (m_pGameLayer) {
        m_pGameLayer->setKeypadEnabled(true);
    }
}

void DecorationLayer::onPositiveClick(void* data) {
    if (!isResetAnswer(data)) {
        return;
    }
    m_bDialogShowing = false;
    if (m_pGameLayer) {
        m_pGameLayer->setKeypadEnabled(true);
    }
    AudioHelp::getInstance()->playEffect("reset.mp3");
    g_iSticksIndex = 0;
    resetTreat();
    if (m_pItemPanel->isVisible()) {
        if (m_pOpenCategoryBtn) {
            showButtonPicture(m_pOpenCategoryBtn, m_iOpenCategory, false);
        }
        m_pItemPanel->setVisible(false);
        closeCategory();
        if (m_pGameLayer) {
            m_pGameLayer->showNextButton(true);
        }
    }
}

void DecorationLayer::resetTreat() {
    m_pExtrasNode->removeAllChildren();
    if (isCakePop()) {
        engine::RefPtr<engine::Sprite> ball(m_pCakeBall);
        m_pEatNode->removeAllChildren();
        m_pEatNode->addChild(ball.get());
        m_pFaceTool = nullptr;
        m_pStick->setTexture(kStartStickPicture);
        return;
    }
    engine::RefPtr<engine::Sprite> cone(m_pCone);
    engine::RefPtr<engine::Sprite> scoop(m_pScoop);
    m_pEatNode->removeAllChildren();
    m_pEatNode->addChild(cone.get());
    m_pEatNode->addChild(scoop.get());
}
