// The game's message box: the window dimmed, a framed panel with a message, and one ok button
// or a no/yes pair. The answer goes to a DialogCallback with the caller's code, after the
// dialog has left the screen.
#pragma once

#include <string>

#include "Classes/DialogCallback.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Label;
class Menu;
class Ref;
class Renderer;
}  // namespace engine

enum DialogButtons {
    kDialogSingleButton = 1,
    kDialogTwoButtons = 2,
};

enum DialogDirection {
    kDialogHorizontal = 0,
    kDialogVertical = 1,
};

// Carried for the dialog's owner and written into the answer's log line.
enum DialogFuncType : int {
    kDialogFuncNone = 0,
};

class Dialog : public engine::LayerColor {
public:
    // The user values of the buttons: no (or ok) and yes.
    static constexpr int kNegativeButtonTag = 1;
    static constexpr int kPositiveButtonTag = 99;
    static constexpr const char* kFontFile = "images/ui/dialog/FrankfurterMediumStd.otf";

    // Any `buttons` other than kDialogSingleButton gives the no/yes pair.
    static Dialog* create(const engine::Size& size, void* data, int buttons,
                          DialogDirection direction);
    // A dialog as the screens open theirs: 417 x 346, the dim over the whole screen from its
    // bottom-left corner, the message in the screens' text colour, the buttons' pictures without
    // words, the answers going to `callback`. Not yet added to any layer; null when it cannot be
    // built.
    static Dialog* createForScreen(const char* message, void* data, DialogCallback* callback,
                                   int buttons = kDialogTwoButtons,
                                   DialogDirection direction = kDialogHorizontal);

    void setCallback(DialogCallback* callback) { m_pCallback = callback; }
    DialogCallback* getCallback() const { return m_pCallback; }

    virtual void setContentText(const char* text);
    virtual void setContentTextColor(const engine::Color3B& color);
    virtual void setPositiveBtnText(const char* text);
    virtual void setNegativeBtnText(const char* text);
    virtual void setTitleText(const char* text);
    virtual DialogFuncType getFuncType() const { return m_eFuncType; }
    virtual void setFuncType(DialogFuncType type) { m_eFuncType = type; }

    // Places the message below the title, in the frame's coordinates.
    void refreshPosition();
    // A button was tapped: only the first tap counts.
    void onClick(engine::Ref* sender);
    // Negative answer: leaves the screen, then tells the callback.
    void dismiss();
    // Positive answer: leaves the screen, then tells the callback.
    void onBack();

    void onEnterTransitionDidFinish() override;

    engine::Node* getContentNode() const { return m_pContentNode; }
    engine::Node* getFrame() const { return m_pFrame; }
    engine::Label* getTitleLabel() const { return m_pTitleLabel; }
    engine::Label* getContentLabel() const { return m_pContentLabel; }
    engine::Label* getPositiveLabel() const { return m_pPositiveLabel; }
    engine::Label* getNegativeLabel() const { return m_pNegativeLabel; }
    engine::Menu* getMenu() const { return m_pMenu; }
    void* getUserData() const { return m_pUserData; }
    int getButtons() const { return m_iButtons; }

protected:
    Dialog() = default;
    bool initWithSize(const engine::Size& size, void* data, int buttons, DialogDirection direction);

private:
    void buildUI();
    float fittingTextSize(const std::string& message) const;
    void answer(bool positive);

    engine::Label* m_pTitleLabel = nullptr;
    engine::LayerColor* m_pContentNode = nullptr;
    engine::Label* m_pContentLabel = nullptr;
    engine::Label* m_pPositiveLabel = nullptr;
    engine::Label* m_pNegativeLabel = nullptr;
    DialogCallback* m_pCallback = nullptr;
    DialogDirection m_eDirection = kDialogHorizontal;
    engine::Size m_size;
    int m_iButtons = kDialogTwoButtons;
    void* m_pUserData = nullptr;
    engine::Menu* m_pMenu = nullptr;
    DialogFuncType m_eFuncType = kDialogFuncNone;
    engine::Node* m_pFrame = nullptr;
};
