// Told where a grid's content is: while it scrolls, and when a layout or a snap has put it at
// rest. Both positions are the content's bottom-left corner relative to the view's.
#pragma once

class KDGridViewScrollCallback {
public:
    virtual ~KDGridViewScrollCallback() = default;
    virtual void onScrolling(float x, float y) {
        (void)x;
        (void)y;
    }
    virtual void onScrollEnd(float x, float y) {
        (void)x;
        (void)y;
    }
};
