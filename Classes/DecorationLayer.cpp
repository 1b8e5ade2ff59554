/*
 * Lets the player dress a treat: categories open an item panel, and a picked item becomes a
 * draggable topping, a face or a new stand picture. Construction makes three layers and publishes
 * them through globals; initData checks the recipe and flavour before initUI builds the treat and
 * controls from them. onEnter takes the extras layer back, publishes the layers again and restores
 * what another stage may have locked or stopped. A pick runs from onTypeItemClick through the
 * panel to onGridItemCallback. A reset goes through a dialog, and a positive answer calls
 * resetTreat.
 */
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
#include "Classes/StepHost.h"
#include "Classes/StepLayer.h"
#include "Classes/Utils.h"
#include "Classes/recipes/Recipe.h"
#include "engine/action/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

constexpr float kExtraFrameSeconds = 0.2f;

// The stage's layout, in points of the 960 x 640 design area; the treat's own parts and the
// toppings' drag areas are the recipe's.
// The category bar hangs from the top edge; its row is centred vertically.
constexpr float kBarWidth = 620.f;
constexpr float kBarHeight = 130.f;
constexpr float kBarColumnSpacing = 30.f;
constexpr float kBarSideMargin = 20.f;
// The y is a distance from the top edge, as buildCategoryBar places the bar with kBorderTop; 0
// puts its top on that edge.
const engine::Point kBarPosition(480.f, 0.f);
// The item panel, its grid inset in its frame, below the top edge.
const engine::Point kPanelPosition(480.5f, 392.f);
// Total amounts taken off the frame's width and height, not per side.
const engine::Size kPanelInset(40.f, 70.f);
constexpr int kPanelColumns = 4;
constexpr float kPanelColumnSpacing = 4.f;
constexpr float kPanelRowSpacing = 6.f;
constexpr float kPanelSideMargin = 10.f;
constexpr float kPanelTopMargin = 20.f;
constexpr float kPanelBottomMargin = 85.f;
// The reset button, from the top-right corner.
const engine::Point kResetPosition(10.f, 10.f);
// Where a new topping starts, and the face.
const engine::Point kToppingStart(500.f, 320.5f);
const engine::Point kFaceStart(490.5f, 350.5f);

}  // namespace

DecorationLayer* DecorationLayer::create(StepHost* host, const Recipe* recipe, int flavourIndex) {
    return createLayer<DecorationLayer>(host, recipe, flavourIndex);
}

DecorationLayer::DecorationLayer(StepHost* host, const Recipe* recipe, int flavourIndex)
    : m_pHost(host), m_pRecipe(recipe), m_iFlavorType(flavourIndex) {
    // Made this early so that the globals can point at them at once; a layer that could not be
    // made is reported by initData, which makes creation fail.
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
        // Creation of a layer may have failed, and the destructor runs for such a stage too.
        if (!layer) {
            continue;
        }
        for (engine::Node* child : layer->getChildren()) {
            auto* tool = dynamic_cast<ToolSprite*>(child);
            // A tool that has been given another delegate keeps it.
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
    if (!m_pRecipe) {
        engine::logError("DecorationLayer: no treat to decorate");
        return false;
    }
    // partPicture indexes flavourPictures with m_iFlavorType unchecked and relies on this test.
    if (!m_pRecipe->checkFlavour("DecorationLayer", m_iFlavorType)) {
        return false;
    }
    fillItemLists();
    return true;
}

void DecorationLayer::fillItemLists() const {
    const std::vector<DecorationCategory>& categories = m_pRecipe->categories;
    // Bounded by the recipe and by the tables: categories past the tables' end are left out, and
    // slots past the recipe's last category keep their old content.
    for (size_t i = 0; i < categories.size() && i < kToolItemTypeCount; ++i) {
        TOOL_ITEM_PATH[i] = categories[i].name;
        TOOL_ITEM_NUMS[i] = categories[i].count;
    }
}

bool DecorationLayer::initUI() {
    // Stops at the first failure. The treat comes first, and its success guarantees the topping
    // area that addTopping needs later.
    return buildTreat() && buildCategoryBar() && buildItemPanel() && buildResetButton();
}

std::string DecorationLayer::partPicture(int index) const {
    const TreatPart& part = m_pRecipe->treat[index];
    // A part with its own picture looks the same in each flavour; the others take theirs from the
    // flavour's entry.
    return part.picture ? part.picture : part.flavourPictures[m_iFlavorType];
}

bool DecorationLayer::buildTreat() {
    AdapterScreen* adapter = AdapterScreen::getInstance();
    addToContentLayer(m_pBottomNode.get(), kBottomLayerZOrder);
    addToContentLayer(m_pEatNode.get(), kEatLayerZOrder);
    const float scale = iceCreamScale(adapter->getOffset().x);
    for (size_t i = 0; i < m_pRecipe->treat.size(); ++i) {
        const TreatPart& part = m_pRecipe->treat[i];
        engine::Sprite* sprite = Utils::getUISprite(partPicture(static_cast<int>(i)).c_str());
        if (!sprite) {
            engine::logError("DecorationLayer: part %zu of the %s has no picture", i,
                             m_pRecipe->name);
            return false;
        }
        adapter->setExactPosition(sprite, part.x, part.y, engine::Point(0.5f, 0.5f), kBorderNone,
                                  part.vertical);
        if (part.scaledOnWideScreens) {
            sprite->setScale(scale);
        }
        (part.below ? m_pBottomNode : m_pEatNode)->addChild(sprite, part.z);
        // Pushed for each part in recipe order, so an index means the same part here and in the
        // recipe; getTreatPart and resetTreat depend on it.
        m_treatParts.push_back(sprite);
    }
    // addTopping limits dragging by this sprite, so a treat without it is refused here.
    if (!getToppingArea()) {
        engine::logError("DecorationLayer: the %s has no part to bound its toppings",
                         m_pRecipe->name);
        return false;
    }
    return true;
}

engine::Sprite* DecorationLayer::getTreatPart(int index) const {
    return index >= 0 && index < static_cast<int>(m_treatParts.size()) ? m_treatParts[index]
                                                                       : nullptr;
}

engine::Sprite* DecorationLayer::getStand() const {
    return m_pRecipe ? getTreatPart(m_pRecipe->standPart) : nullptr;
}

engine::Sprite* DecorationLayer::getToppingArea() const {
    return m_pRecipe ? getTreatPart(m_pRecipe->toppingAreaPart) : nullptr;
}

int DecorationLayer::getProjectType() const {
    return m_pRecipe ? m_pRecipe->projectType : kProjectNone;
}

float DecorationLayer::iceCreamScale(float offsetX) {
    // An offset of 40 still gives 1, 60 gives 0.95 and 80 gives 0.9, so the parts marked for
    // scaling shrink as the screen gets wider.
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
    for (const DecorationCategory& category : m_pRecipe->categories) {
        engine::Sprite* button = Utils::getUISprite(category.button->c_str());
        if (!button) {
            engine::logError("DecorationLayer: category %s has no button", category.name.c_str());
            return false;
        }
        // Kept in category order, because onTypeItemClick uses the reported index as an index into
        // the recipe's categories.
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
    // Buttons 100 high leave (130 - 100) / 2 = 15 above and below.
    m_pCategoryBar->m_TopMargin = margin;
    m_pCategoryBar->m_BottomMargin = margin;
    AdapterScreen::getInstance()->setExactPosition(m_pCategoryBar, kBarPosition.x, kBarPosition.y,
                                                   engine::Point(0.5f, 1.f), kBorderNone,
                                                   kBorderTop);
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
        engine::logError("DecorationLayer: the item panel %s could not be made", kPanelPicture);
        return false;
    }
    // The grid's size is derived from the frame: a frame of 500 x 400 gives a grid of 460 x 330.
    const engine::Size frameSize = frame->getContentSize();
    m_pItemPanel = UnitScrollView::create(
        engine::Size(frameSize.width - kPanelInset.width, frameSize.height - kPanelInset.height),
        kIconRoot, kCellPicture);
    if (!m_pItemPanel) {
        engine::logError("DecorationLayer: the item panel could not be made");
        return false;
    }
    m_pItemPanel->setItemClickCall([this](int tag, engine::MenuItem* item, int index) {
        onGridItemCallback(tag, item, index);
    });
    // The centre lies 392 points below the top edge, whatever the height of the screen.
    AdapterScreen::getInstance()->setExactPosition(m_pItemPanel, kPanelPosition.x, kPanelPosition.y,
                                                   engine::Point(0.5f, 0.5f), kBorderNone,
                                                   kBorderTop);
    m_pItemPanel->setDirection(KDGridView::Direction::Vertical);
    m_pItemPanel->m_Columns = kPanelColumns;
    m_pItemPanel->m_ColumnSpacing = kPanelColumnSpacing;
    m_pItemPanel->m_RowSpacing = kPanelRowSpacing;
    m_pItemPanel->m_LeftMargin = kPanelSideMargin;
    m_pItemPanel->m_RightMargin = kPanelSideMargin;
    m_pItemPanel->m_TopMargin = kPanelTopMargin;
    m_pItemPanel->m_BottomMargin = kPanelBottomMargin;
    m_pItemPanel->setBackground(frame);
    m_pItemPanel->m_AdjustEnable = false;
    m_pItemPanel->m_ScrollView->setBounceable(false);
    // Starts hidden, with no category open; the panel's visibility also decides whether a category
    // tap leaves the next button showing.
    m_pItemPanel->setVisible(false);
    addToContentLayer(m_pItemPanel, kItemPanelZOrder);
    return true;
}

bool DecorationLayer::buildResetButton() {
    m_pResetBtn = engine::Button::create(kResetPicture);
    if (!m_pResetBtn) {
        engine::logError("DecorationLayer: the reset button %s could not be made", kResetPicture);
        return false;
    }
    m_pResetBtn->setTouchCallback([this](engine::Ref* sender, engine::Button::TouchEventType type) {
        resetCallback(sender, type);
    });
    // Anchored at its top-right corner, so that corner ends 10 points in from both edges.
    AdapterScreen::getInstance()->setExactPosition(m_pResetBtn, kResetPosition.x, kResetPosition.y,
                                                   engine::Point(1.f, 1.f), kBorderRight,
                                                   kBorderTop);
    addToUILayer(m_pResetBtn, kResetButtonZOrder);
    return true;
}

void DecorationLayer::onEnter() {
    BaseLayer::onEnter();
    // The stage on the stage is the one the eating stage reads.
    g_pDecorationLayer = m_pExtrasNode.get();
    // Set again because a stage constructed after this one may have put its own layers here.
    g_pEatLayer = m_pEatNode.get();
    g_pBottomLayer = m_pBottomNode.get();

    // The extras come back from the eating stage, which shows them over the bitten treat.
    engine::Layer* extras = m_pExtrasNode.get();
    if (extras->getParent()) {
        // A node can have only one parent, so the extras leave the old one first. Without clean-up
        // their running actions survive the move, and m_pExtrasNode's reference keeps the layer
        // alive meanwhile.
        extras->removeFromParentAndCleanup(false);
    }
    addToContentLayer(extras, kDecorationLayerZOrder);
    // A layer taken with clean-up has lost its actions: the swaying extras sway again.
    for (engine::Node* child : extras->getChildren()) {
        auto* tool = dynamic_cast<ToolSprite*>(child);
        // The action's tag shows whether the sway still runs, so it is not started a second time.
        if (tool && tool->getTag() == kAnimatedExtraTag &&
            !tool->getActionByTag(kExtraAnimationActionTag)) {
            // The name holds the item index that onGridItemCallback stored, for instance "23",
            // from which the two frames are found again.
            runExtraAnimation(tool, std::atoi(tool->getName().c_str()));
        }
    }
    // The eating stage locks the toppings; the plain sprites of the treat are left alone.
    ToolSprite::cancelEventOfChildren(extras, false);
    ToolSprite::cancelEventOfChildren(m_pEatNode.get(), false);

    if (m_pHost) {
        m_pHost->showNextButton(true);
        m_pHost->changeBackGround(kBackgroundPicture);
        m_pHost->setDecorationShowing(true);
        if (ToolSprite* music = m_pHost->getMusicBtn()) {
            music->cancelEvent(false);
        }
    }
    if (m_pResetBtn) {
        m_pResetBtn->setEnabled(true);
    }
}

int DecorationLayer::getCategoryTotal() const {
    return m_pRecipe ? static_cast<int>(m_pRecipe->categories.size()) : 0;
}

const std::string& DecorationLayer::getCategoryName(int index) const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string kNone;
    return index >= 0 && index < getCategoryTotal() ? m_pRecipe->categories[index].name : kNone;
}

int DecorationLayer::getCategoryCount(int index) const {
    return index >= 0 && index < getCategoryTotal() ? m_pRecipe->categories[index].count : 0;
}

const std::string& DecorationLayer::getButtonPicture(int index, bool open) const {
    static const std::string kNone;
    if (index < 0 || index >= getCategoryTotal()) {
        return kNone;
    }
    const DecorationCategory& category = m_pRecipe->categories[index];
    return open ? *category.openButton : *category.button;
}

std::string DecorationLayer::itemPicture(const std::string& category, int index) {
    char path[512];
    // Category extras with index 4 gives images/Category/extras/extras4.png; a path longer than
    // the buffer is cut off.
    std::snprintf(path, sizeof(path), "images/Category/%s/%s%d.png", category.c_str(),
                  category.c_str(), index);
    return path;
}

bool DecorationLayer::isAnimatedExtra(int index) {
    // Each index listed needs a second picture with the suffix _1, which runExtraAnimation uses as
    // the other frame.
    return index == 4 || index == 23 || index == 24 || index == 26;
}

void DecorationLayer::showButtonPicture(engine::MenuItem* button, int index, bool open) {
    // Either cast can give null, and then the button keeps the picture it has.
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
    // Button and index are cleared together, since onTypeItemClick treats a category as open only
    // when both are set.
    m_pOpenCategoryBtn = nullptr;
    m_iOpenCategory = kNoCategory;
}

void DecorationLayer::onTypeItemClick(int /*tag*/, engine::MenuItem* item, int index) {
    if (index < 0 || index >= getCategoryTotal() || !item) {
        engine::logError("DecorationLayer: no category %d", index);
        return;
    }
    // Runs for a switch and for a second tap alike. With category 0 open, a tap on 2 first closes
    // 0 and then opens 2, while a tap on 0 closes it and opens nothing.
    if (m_pOpenCategoryBtn && m_iOpenCategory != kNoCategory) {
        showButtonPicture(m_pOpenCategoryBtn, m_iOpenCategory, false);
        m_pItemPanel->setVisible(false);
    }
    if (item == m_pOpenCategoryBtn) {
        closeCategory();
    } else {
        showButtonPicture(item, index, true);
        // The tables are shared, so they are filled again in case another stage has written its
        // own categories since.
        fillItemLists();
        const DecorationCategory& category = m_pRecipe->categories[index];
        m_pItemPanel->loadItems(category.name, category.count);
        m_pOpenCategoryBtn = item;
        m_iOpenCategory = index;
    }
    if (m_pHost) {
        // Moving on is offered only while the panel is out of the way.
        m_pHost->showNextButton(!m_pItemPanel->isVisible());
    }
}

ToolSprite* DecorationLayer::addTopping(const std::string& picture,
                                        const DecorationCategory& category) {
    ToolSprite* tool = ToolSprite::create(picture.c_str(), nullptr);
    if (!tool) {
        engine::logError("DecorationLayer: no topping %s", picture.c_str());
        return nullptr;
    }
    tool->setDrag(true);
    tool->setDelegate(this);
    AdapterScreen::getInstance()->setExactPosition(tool, kToppingStart.x, kToppingStart.y);
    engine::Layer* parent =
        category.layer == ToppingLayer::kExtras ? m_pExtrasNode.get() : m_pEatNode.get();
    parent->addChild(tool, category.z);
    // Above zero on screens taller in shape than the design. A 1024 x 768 frame gives a design
    // resolution of 960 x 720 and an oy of 40, so a dhPerOffset of 2 adds 80 to the drag area's
    // height.
    const float oy = AdapterScreen::getInstance()->getOffset().y;
    tool->setMoveRectByNode(getToppingArea(), category.dx, category.dy + category.dyPerOffset * oy,
                            category.dw, category.dh + category.dhPerOffset * oy);
    return tool;
}

void DecorationLayer::runExtraAnimation(ToolSprite* tool, int index) {
    // Index 4 gives extras4.png and extras4_1.png as the two frames.
    const std::vector<std::string> frames = {
        itemPicture("extras", index),
        "images/Category/extras/extras" + std::to_string(index) + "_1.png",
    };
    engine::Action* sway =
        engine::RepeatForever::create(StepLayer::frameAnimation(frames, kExtraFrameSeconds));
    if (sway) {
        // onEnter looks for this tag before starting a sway.
        sway->setTag(kExtraAnimationActionTag);
        tool->runAction(sway);
    }
}

void DecorationLayer::onGridItemCallback(int /*tag*/, engine::MenuItem* /*item*/, int index) {
    const int open = m_iOpenCategory;
    // A tap that arrives after closeCategory has run ends here, before a sound is played or a
    // topping made.
    if (open == kNoCategory || index < 0 || index >= getCategoryCount(open)) {
        engine::logError("DecorationLayer: no item %d in category %d", index, open);
        return;
    }
    const DecorationCategory& category = m_pRecipe->categories[open];
    AudioHelp::getInstance()->playEffect("add.mp3");
    const std::string picture = itemPicture(category.name, index);
    if (m_pOpenCategoryBtn) {
        showButtonPicture(m_pOpenCategoryBtn, open, false);
    }

    switch (category.kind) {
        case ToppingKind::kTopping:
            if (ToolSprite* topping = addTopping(picture, category);
                topping && category.sways && isAnimatedExtra(index)) {
                // Tag and name are what onEnter has to recognise a swaying extra and rebuild its
                // frames.
                topping->setTag(kAnimatedExtraTag);
                topping->setName(std::to_string(index));
                runExtraAnimation(topping, index);
            }
            break;
        case ToppingKind::kFace:
            // There is one face at a time: a further pick changes its picture and leaves it where
            // it was dragged.
            if (m_pFaceTool) {
                m_pFaceTool->setTexture(picture);
            } else if ((m_pFaceTool = addTopping(picture, category))) {
                // The tag keeps onTouchDown from raising the face when it is touched.
                m_pFaceTool->setTag(kFaceToolTag);
                AdapterScreen::getInstance()->setExactPosition(m_pFaceTool, kFaceStart.x,
                                                               kFaceStart.y);
            }
            break;
        case ToppingKind::kStand:
            // Recorded even when the treat has no stand sprite to show the picture.
            g_iSticksIndex = index;
            if (engine::Sprite* stand = getStand()) {
                stand->setTexture(picture);
            }
            break;
    }

    m_pItemPanel->setVisible(false);
    if (m_pHost) {
        m_pHost->showNextButton(true);
    }
    closeCategory();
}

void DecorationLayer::onTouchDown(ToolSprite* tool, engine::Touch* /*touch*/) {
    if (!tool || tool->getTag() == kFaceToolTag || !tool->getParent()) {
        return;
    }
    // Each touch adds one and nothing here takes it back: a topping at 5 is at 7 after two
    // touches.
    tool->getParent()->reorderChild(tool, tool->getLocalZOrder() + 1);
}

void DecorationLayer::resetCallback(engine::Ref* /*sender*/, engine::Button::TouchEventType type) {
    // Only a finished press counts, and the flag keeps a second dialog from opening over the
    // first.
    if (type != engine::Button::TouchEventType::Ended || m_bDialogShowing) {
        return;
    }
    // The code travels as a pointer value that isResetAnswer compares and this class does not
    // dereference.
    Dialog* dialog = Dialog::createForScreen(m_pRecipe->resetQuestion().c_str(),
                                             reinterpret_cast<void*>(kResetDialogCode), this);
    if (!dialog) {
        engine::logError("DecorationLayer: the reset dialog could not be built");
        return;
    }
    // Set only after the dialog exists, since otherwise a failed one would block the button for
    // good.
    m_bDialogShowing = true;
    if (m_pHost) {
        // Both answers enable the key again; a new way of closing the dialog has to do the same.
        m_pHost->setBackKeyEnabled(false);
        m_pHost->addDialog(dialog, kDialogZOrder);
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
    if (m_pHost) {
        m_pHost->setBackKeyEnabled(true);
    }
}

void DecorationLayer::onPositiveClick(void* data) {
    if (!isResetAnswer(data)) {
        return;
    }
    m_bDialogShowing = false;
    if (m_pHost) {
        m_pHost->setBackKeyEnabled(true);
    }
    AudioHelp::getInstance()->playEffect("reset.mp3");
    // Goes with the stand's starting picture, which resetTreat restores.
    g_iSticksIndex = 0;
    resetTreat();
    if (m_pItemPanel->isVisible()) {
        if (m_pOpenCategoryBtn) {
            // Must come before closeCategory, which clears the button and index used here.
            showButtonPicture(m_pOpenCategoryBtn, m_iOpenCategory, false);
        }
        m_pItemPanel->setVisible(false);
        closeCategory();
        if (m_pHost) {
            m_pHost->showNextButton(true);
        }
    }
}

void DecorationLayer::resetTreat() {
    m_pExtrasNode->removeAllChildren();
    // The treat's own parts stay; every topping on it goes.
    std::vector<engine::RefPtr<engine::Sprite>> edible;
    for (size_t i = 0; i < m_treatParts.size(); ++i) {
        if (!m_pRecipe->treat[i].below) {
            // The references hold the parts while removeAllChildren drops the layer's own; without
            // them the parts could be destroyed before they are added back. Parts in the bottom
            // layer are not touched.
            edible.emplace_back(m_treatParts[i]);
        }
    }
    m_pEatNode->removeAllChildren();
    for (const engine::RefPtr<engine::Sprite>& part : edible) {
        m_pEatNode->addChild(part.get());
    }
    // The face went with its layer; a pointer left here would make the next pick set a texture on
    // it rather than make a new one.
    m_pFaceTool = nullptr;
    if (engine::Sprite* stand = getStand()) {
        // The stand's sprite stays in use, so a picture chosen for it is undone by setting the
        // starting one again.
        stand->setTexture(partPicture(m_pRecipe->standPart));
    }
}
