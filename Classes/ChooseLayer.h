// The recipe choice, the first step of every cooking flow: one card per recipe of the book, side
// by side. A tap on one slides the others away, centres it and hands its first step to the host.
#pragma once

#include <vector>

#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "Classes/StepLayer.h"

namespace engine {
class Sprite;
}

class ToolSprite;
struct Recipe;

class ChooseLayer : public StepLayer, public ToolSpriteDelegate {
public:
    // A card's tag is its place in the book; its mark has this one.
    static constexpr int kMarkTag = 100;
    static constexpr const char* kMarkPicture = "images/ui/9.png";
    // Two cards are shown at this scale, more smaller again.
    static constexpr float kChoiceScale = 0.8f;
    static constexpr float kSlideOutSeconds = 0.4f;
    static constexpr float kCentringSeconds = 0.5f;

    static ChooseLayer* create(StepHost* host);
    // The cards with their hidden marks.
    bool initUI() override;

    void onTouchUp(ToolSprite* sprite, engine::Touch* touch) override;

    int getChoiceCount() const { return static_cast<int>(m_choices.size()); }
    // The card of recipe `index` of the book and its mark, or null.
    ToolSprite* getChoice(int index) const;
    engine::Sprite* getMark(int index) const;
    // The design layout's x of card `index` of `count`.
    static float choiceX(int index, int count);

protected:
    friend class BaseLayer;
    explicit ChooseLayer(StepHost* host) : StepLayer(host) {}

private:
    struct Choice {
        const Recipe* recipe;
        // In the content sub-layer, the mark its child; not owned here.
        ToolSprite* card;
        engine::Sprite* mark;
    };
    bool addChoice(const Recipe* recipe, int index, int count);
    // Slides the other cards off the screen, then centres `chosen` and hands its first step over.
    void handOver(int chosen);

    std::vector<Choice> m_choices;
};
