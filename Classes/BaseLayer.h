// The base of every screen and cooking step: three stacked sub-layers (background, content,
// UI), back-key input, and empty answers to the modal dialog and to the button hooks.
#pragma once

#include "DialogCallback.h"
#include "engine/base/Math.h"
#include "engine/scene/Layer.h"

class BaseLayer : public engine::Layer, public DialogCallback {
public:
    static constexpr int kBackGroundLayerZOrder = 0;
    static constexpr int kContentLayerZOrder = 5;
    static constexpr int kUILayerZOrder = 10;

    static BaseLayer* create();
    bool init() override;

    // Stores the director's sizes, builds the sub-layers and enables the back key.
    bool initNecessary();
    // The three empty sub-layers, as children with z-orders 0, 5 and 10.
    void initUI();
    // Enables key input, so that the back key reaches onKeyReleased().
    void registEvent();

    void addToBackGroundLayer(engine::Node* node, int z);
    void addToContentLayer(engine::Node* node, int z);
    void addToUILayer(engine::Node* node, int z);

    virtual void onHomeCallback(engine::Node* node);
    virtual void onMoreCallback(engine::Node* node);
    virtual void onNextCallback(engine::Node* node);
    virtual void onBackCallback(engine::Node* node);
    virtual void onResetCallback(engine::Node* node);
    void onNegativeClick(void* data) override;
    void onPositiveClick(void* data) override;

    void onKeyReleased(int keyCode) override;

    engine::Layer* getBackGroundLayer() const { return m_pBackGroundLayer; }
    engine::Layer* getContentLayer() const { return m_pContentLayer; }
    engine::Layer* getUILayer() const { return m_pUILayer; }
    bool isDialogShowing() const { return m_bDialogShowing; }

protected:
    BaseLayer() = default;

    engine::Size m_visibleSize;
    engine::Size m_winSize;
    engine::Point m_visibleOrigin;
    // Children of this layer; not owned here.
    engine::Layer* m_pBackGroundLayer = nullptr;
    engine::Layer* m_pContentLayer = nullptr;
    engine::Layer* m_pUILayer = nullptr;
    // True while a dialog of this layer is on screen.
    bool m_bDialogShowing = false;
};
