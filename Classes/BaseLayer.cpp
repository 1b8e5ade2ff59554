/*
 * Prepares the parts a screen shares: director sizes copied into members, three sub-layers and key
 * input. init runs this setup before a derived class's initData and initUI, so both can use the
 * sizes and the sub-layers. The button, dialog and key hooks are empty, leaving a derived class to
 * override just the ones it handles.
 */
#include "Classes/BaseLayer.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"

BaseLayer* BaseLayer::create() {
    return createLayer<BaseLayer>();
}

bool BaseLayer::init() {
    // The short circuit keeps the sub-layers from being built on a layer the engine failed to set
    // up.
    if (!engine::Layer::init() || !initNecessary())
        return false;
    m_bDialogShowing = false;
    return true;
}

bool BaseLayer::initNecessary() {
    engine::Director* director = engine::Director::getInstance();
    // Copies, taken once: a later change of the design resolution does not reach them.
    m_visibleOrigin = director->getVisibleOrigin();
    m_visibleSize = director->getVisibleSize();
    m_winSize = director->getWinSize();
    initSubLayers();
    registEvent();
    return true;
}

void BaseLayer::initSubLayers() {
    m_pBackGroundLayer = engine::Layer::create();
    m_pContentLayer = engine::Layer::create();
    m_pUILayer = engine::Layer::create();
    addChild(m_pBackGroundLayer, kBackGroundLayerZOrder);
    addChild(m_pContentLayer, kContentLayerZOrder);
    addChild(m_pUILayer, kUILayerZOrder);
}

void BaseLayer::registEvent() {
    setKeypadEnabled(true);
}

void BaseLayer::addToBackGroundLayer(engine::Node* node, int z) {
    if (!node) {
        engine::logError("BaseLayer::addToBackGroundLayer: no node");
        return;
    }
    // The sub-layer exists only once init has run, so this must not be called from a constructor.
    m_pBackGroundLayer->addChild(node, z);
}

void BaseLayer::addToContentLayer(engine::Node* node, int z) {
    if (!node) {
        engine::logError("BaseLayer::addToContentLayer: no node");
        return;
    }
    m_pContentLayer->addChild(node, z);
}

void BaseLayer::addToUILayer(engine::Node* node, int z) {
    if (!node) {
        engine::logError("BaseLayer::addToUILayer: no node");
        return;
    }
    m_pUILayer->addChild(node, z);
}

void BaseLayer::onHomeCallback(engine::Node*) {}
void BaseLayer::onMoreCallback(engine::Node*) {}
void BaseLayer::onNextCallback(engine::Node*) {}
void BaseLayer::onBackCallback(engine::Node*) {}
void BaseLayer::onResetCallback(engine::Node*) {}
void BaseLayer::onNegativeClick(void*) {}
void BaseLayer::onPositiveClick(void*) {}
void BaseLayer::onKeyReleased(int) {}
