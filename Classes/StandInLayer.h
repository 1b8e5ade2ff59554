// A stage that is not built out yet: its background picture, a tap anywhere to go back to the
// scene before it and the back key to go home.
#pragma once

#include "BaseLayer.h"

class StandInLayer : public BaseLayer {
public:
    void onKeyReleased(int keyCode) override;

protected:
    StandInLayer() = default;

    // The base layer, then the picture centred on the design and the tap. False, with a log line
    // naming `owner`, when the picture cannot be loaded.
    bool initWithBackground(const char* owner, const char* picture);
};
