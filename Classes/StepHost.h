// What a cooking step and the decoration stage ask of the screen that hosts them (the game
// layer in the game, a double in a test): the hand-overs, the background and the next button.
#pragma once

#include <string>

namespace engine {
class Node;
class Texture;
}  // namespace engine

class DecorationLayer;
class StepLayer;
class ToolSprite;

class StepHost {
public:
    virtual ~StepHost() = default;

    // The step that the next button shows; a null step is logged and not offered.
    virtual void doNextStep(StepLayer* step) = 0;
    // The decoration stage that the next button shows after the last step.
    virtual void OperateEndToDecoration(DecorationLayer* deco) = 0;
    virtual void changeBackGround(std::string path) = 0;
    // The picture file recoloured by hue (degrees) and saturation and brightness (percent), as
    // a new texture; nullptr when it cannot be recoloured.
    virtual engine::Texture* getHSBTexture(const char* path, int hue, int saturation,
                                           int brightness) = 0;
    // Shown and pressable, or hidden and deaf.
    virtual void showNextButton(bool on) = 0;
    virtual ToolSprite* getNextBtn() const = 0;
    virtual ToolSprite* getMusicBtn() const = 0;
    // The decoration stage says it is (or is no longer) on screen: next then leads to eating.
    virtual void setDecorationShowing(bool showing) = 0;
    // A dialog over everything the host shows.
    virtual void addDialog(engine::Node* dialog, int z) = 0;
    // Whether the host's back key question can be asked.
    virtual void setBackKeyEnabled(bool enabled) = 0;
};
