// The home screen: play (through the ad wait into the cooking flow), favourites, more games,
// and a question before the back key leaves the game.
#pragma once

#include "Classes/BaseLayer.h"
#include "Classes/Depends/utils/ToolSpriteDelegate.h"

class Dialog;
class ToolSprite;

class HomeLayer : public BaseLayer, public ToolSpriteDelegate {
public:
    enum ButtonTag { kPlayTag = 0, kFavTag = 1, kMoreTag = 3 };
    static constexpr int kExitDialogCode = 103;
    static constexpr const char* kExitMessage = "Are you sure you want to exit the game?";
    static constexpr const char* kFavKey = "Fav";

    // True until the first home screen of the process has entered the stage.
    static bool s_bFirstHome;
    // Back to the state at program start (for a fresh run inside one process).
    static void resetClassState();

    // A broken picture stands in with an empty texture.
    static HomeLayer* create();
    // The background, the three buttons and the music.
    bool initUI() override;
    void onEnter() override;

    void onTouchUp(ToolSprite* sprite, engine::Touch* touch) override;
    void onKeyReleased(int keyCode) override;
    void onNegativeClick(void* data) override;
    void onPositiveClick(void* data) override;

    ToolSprite* getPlayBtn() const { return m_pPlayBtn; }
    ToolSprite* getMoreBtn() const { return m_pMoreBtn; }
    ToolSprite* getFavBtn() const { return m_pFavBtn; }
    bool isExitDialogShowing() const { return m_bExitDialogShowing; }

protected:
    friend class BaseLayer;
    HomeLayer() = default;
    // The exit question, not yet placed; null when it cannot be made.
    virtual Dialog* makeExitDialog();

private:
    ToolSprite* addButton(const char* picture, int tag, float x, float y);

    // Children of the UI sub-layer; not owned here.
    ToolSprite* m_pPlayBtn = nullptr;
    ToolSprite* m_pMoreBtn = nullptr;
    ToolSprite* m_pFavBtn = nullptr;
    bool m_bExitDialogShowing = false;
};
