// A stage that is not built out yet: its background picture, a tap anywhere to go back to the
// scene before it and the back key to go home.
#pragma once

#include "BaseLayer.h"

class StandInLayer : public BaseLayer {
public:
    // The picture centred on the design and the tap. False, with a log line naming the owner,
    // when the picture cannot be loaded.
    bool initUI() final;
    void onKeyReleased(int keyCode) override;

protected:
    // `owner` names the screen in log lines; both are string constants.
    StandInLayer(const char* owner, const char* picture) : m_owner(owner), m_picture(picture) {}

private:
    const char* m_owner;
    const char* m_picture;
};
