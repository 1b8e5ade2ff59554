// A full-screen layer that takes every touch, freezing what lies beneath it.
#pragma once

#include "engine/scene/Layer.h"

class SwallowEventLayer : public engine::Layer {
public:
    static SwallowEventLayer* create();
    bool init() override;

protected:
    SwallowEventLayer() = default;
};
