// The frame in which a treat is made: the background, the music and next buttons, and the chain
// of step layers (recipe choice, the recipe's steps, decoration) that the next button walks
// through. The back key offers to start over.
#pragma once

#include <string>

#include "Classes/BaseLayer.h"
#include "Classes/DecorationLayer.h"
#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "Classes/ImageColorSpace.h"
#include "Classes/StepHost.h"
#include "Classes/StepLayer.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

class Dialog;
class ToolSprite;

class GameLayer : public BaseLayer, public StepHost, public ToolSpriteDelegate {
public:
    enum ButtonTag { kMusicTag = 0, kNextTag = 1 };
    static constexpr int kBackDialogCode = 103;
    static constexpr int kStepZOrder = 0;
    static constexpr const char* kBackgroundPicture = "images/bg_1.jpg";
    static constexpr const char* kMusicOnPicture = "images/ui/btn_music_on.png";
    static constexpr const char* kMusicOffPicture = "images/ui/btn_music_off.png";
    static constexpr const char* kNextPicture = "images/ui/btn_6.png";

    // Where the cooking flow stands, which decides what the next button does.
    enum class FlowState {
        // A step is at work; next is hidden and there is nothing to show.
        kStepWorking,
        // doNextStep() has handed a step over: next shows it.
        kStepPrepared,
        // OperateEndToDecoration() has handed the decoration stage over: next shows it.
        kDecorationPrepared,
        // The decoration stage is in the content sub-layer but has not said it is showing.
        kDecorationAdded,
        // The decoration stage is on screen (setDecorationShowing): next leads to eating.
        kDecorationShowing,
    };

    // Starts with the recipe choice.
    static GameLayer* create();
    // The background and the two buttons, then the recipe choice as the first step.
    bool initUI() override;

    // The step on screen at the start.
    void doFirstStep(StepLayer* step);
    // Keeps the step that the next button shows, and shows the button.
    void doNextStep(StepLayer* step) override;
    // Keeps the decoration stage that the next button shows after the last step, and shows the
    // button.
    void OperateEndToDecoration(DecorationLayer* deco) override;
    // Shown and pressable, or hidden and deaf.
    void setNextButtonEnable(bool on);
    void showNextButton(bool on) override { setNextButtonEnable(on); }
    void changeBackGround(std::string path) override;
    engine::Texture* getHSBTexture(const char* path, int hue, int saturation,
                                   int brightness) override;
    void addDialog(engine::Node* dialog, int z) override { addToUILayer(dialog, z); }
    void setBackKeyEnabled(bool enabled) override { setKeypadEnabled(enabled); }

    void onEnter() override;
    void onTouchUp(ToolSprite* sprite, engine::Touch* touch) override;
    void onKeyReleased(int keyCode) override;
    void onNegativeClick(void* data) override;
    void onPositiveClick(void* data) override;

    ToolSprite* getNextBtn() const override { return m_pNextBtn; }
    ToolSprite* getMusicBtn() const override { return m_pMusicBtn; }
    engine::Sprite* getBackground() const { return m_pBackground; }
    StepLayer* getPreparedStep() const { return m_pPreparedStep.get(); }
    StepLayer* getCurrentStep() const { return m_pCurrentStep; }
    DecorationLayer* getDecoration() const { return m_pDecoration.get(); }
    FlowState getFlowState() const { return m_eFlowState; }
    // The decoration stage has been handed over (and may be on screen).
    bool isNextIsDecoration() const { return m_eFlowState >= FlowState::kDecorationPrepared; }
    // Set by the decoration stage when it enters the stage: next then leads to eating.
    void setDecorationShowing(bool showing) override;
    bool isDecorationShowing() const { return m_eFlowState == FlowState::kDecorationShowing; }
    Dialog* getBackDialog() const { return m_pBackDialog; }

    // The start-over question for the treat finished last.
    static std::string backDialogMessage(int projectType);

protected:
    friend class BaseLayer;
    GameLayer() = default;

private:
    void onNextPressed();
    void onMusicPressed();
    // Hidden, and covered so that its tools take no more touches.
    void retireStep(StepLayer* step);
    void showMusicState();

    // Children of the UI and background sub-layers; not owned here.
    ToolSprite* m_pNextBtn = nullptr;
    engine::Sprite* m_pBackground = nullptr;
    // Held until the next button shows it.
    engine::RefPtr<StepLayer> m_pPreparedStep;
    // In the content sub-layer; not owned here.
    StepLayer* m_pCurrentStep = nullptr;
    // Held from the hand-over for as long as the game layer lives.
    engine::RefPtr<DecorationLayer> m_pDecoration;
    FlowState m_eFlowState = FlowState::kStepWorking;
    ToolSprite* m_pMusicBtn = nullptr;
    ImageColorSpace m_colorSpace;
    // While the back-key dialog is on screen; the dialog owns itself through its parent.
    Dialog* m_pBackDialog = nullptr;
};
