// The picture shown while the game waits for a full-screen ad: the loading artwork with three
// dots that count up every half second. It hides the banner while it is on stage.
#pragma once

#include "Classes/ads/AdLoadingLayerBase.h"

namespace engine {
class Sprite;
}

class AdLoadingLayer : public AdLoadingLayerBase {
public:
    static constexpr int kDotCount = 3;

    static AdLoadingLayer* create();
    bool init() override;
    ~AdLoadingLayer() override;
    void onEnter() override;
    void onExit() override;

    // Shows the first m_iDotCount dots, then moves the count on: 1, 2, 3, 0, 1, ...
    void updateAnim(float dt);

    engine::Sprite* getDot(int index) const { return m_pDots[index]; }
    int getDotCount() const { return m_iDotCount; }

private:
    engine::Sprite* m_pDots[kDotCount] = {};
    int m_iDotCount = 0;
};
