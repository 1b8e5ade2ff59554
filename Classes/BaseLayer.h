// The base of every screen and cooking step: three stacked sub-layers, back-key input, empty
// dialog and button hooks, and the one way to make a layer, createLayer<T>() (see docs/DESIGN.md).
#pragma once

#include <utility>

#include "Classes/DialogCallback.h"
#include "engine/base/Math.h"
#include "engine/scene/Layer.h"

class BaseLayer : public engine::Layer, public DialogCallback {
public:
    static constexpr int kBackGroundLayerZOrder = 0;
    static constexpr int kContentLayerZOrder = 5;
    static constexpr int kUILayerZOrder = 10;

    static BaseLayer* create();
    // The engine layer's initialisation, then initNecessary(); clears the dialog flag.
    bool init() final;
    // The class's own data and content, run by createLayer() after init() in this order. The
    // base ones do nothing and succeed; a class overrides the ones it needs.
    virtual bool initData() { return true; }
    virtual bool initUI() { return true; }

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

    // The one way a screen or step is made: constructs a T with the arguments, runs init(),
    // initData() and initUI(), and answers it autoreleased, or nullptr (the object deleted) when
    // one of them fails. T's constructor may be protected when T declares `friend class
    // BaseLayer;`.
    template <typename T, typename... Args>
    static T* createLayer(Args&&... args) {
        T* layer = new T(std::forward<Args>(args)...);
        BaseLayer* base = layer;
        return engine::autoreleaseIf(layer, base->init() && base->initData() && base->initUI());
    }

    engine::Size m_visibleSize;
    engine::Size m_winSize;
    engine::Point m_visibleOrigin;
    // Children of this layer; not owned here.
    engine::Layer* m_pBackGroundLayer = nullptr;
    engine::Layer* m_pContentLayer = nullptr;
    engine::Layer* m_pUILayer = nullptr;
    // True while a dialog of this layer is on screen.
    bool m_bDialogShowing = false;

private:
    // Stores the director's sizes, builds the sub-layers and enables the back key; run once, by
    // init().
    bool initNecessary();
    // The three empty sub-layers, as children with z-orders 0, 5 and 10.
    void initSubLayers();
    // Enables key input, so that the back key reaches onKeyReleased().
    void registEvent();
};
