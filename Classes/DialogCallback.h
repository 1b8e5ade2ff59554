// The two answers of a modal dialog, told to whoever asked the question. `data` is the value
// the dialog was made with (the asker's code for the question).
#pragma once

class DialogCallback {
public:
    virtual ~DialogCallback() = default;

    virtual void onNegativeClick(void* data) { (void)data; }
    virtual void onPositiveClick(void* data) { (void)data; }
};
