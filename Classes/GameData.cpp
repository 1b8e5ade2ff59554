/*
 * Defines the recipe tables and the mutable globals through which screens hand a treat on. The
 * tables of one treat are parallel arrays, so a single flavour index picks matching entries from
 * each of them. The hand-over values start out empty, zero, null or kProjectNone, and
 * resetGameDataHandOver() puts them back to that state without touching the tables. The strings
 * are built during static initialisation, so another source file's static initialisers must not
 * read them.
 */
#include "Classes/GameData.h"

#include "engine/base/Log.h"

// This order fixes the index for the other cake-pop tables: 3 is "caomei" here and must be in each
// of them. An array given fewer entries than its count still compiles, leaving empty strings at
// the end.
std::string flavorType[kCakePopFlavorCount] = {
    "yuanwei", "qiaokelixue", "bohe", "caomei", "xiangcao", "qiaokeli",
};

std::string cakeMix[kCakePopFlavorCount] = {
    "images/cakePop/Ingredients/yuanwei1.png",  "images/cakePop/Ingredients/qiaokelixue1.png",
    "images/cakePop/Ingredients/bohe1.png",     "images/cakePop/Ingredients/caomei1.png",
    "images/cakePop/Ingredients/xiangcao1.png", "images/cakePop/Ingredients/qiaokeli1.png",
};

std::string ingredientsInBowl[kCakePopFlavorCount] = {
    "images/cakePop/Ingredients/yuanwei39.png",  "images/cakePop/Ingredients/qiaokelixue39.png",
    "images/cakePop/Ingredients/bohe39.png",     "images/cakePop/Ingredients/caomei39.png",
    "images/cakePop/Ingredients/xiangcao39.png", "images/cakePop/Ingredients/qiaokeli39.png",
};

std::string flavor_h[kCakePopFlavorCount] = {
    "images/Category/icon_cakepop flavors/icon_cakepop flavors0_h.png",
    "images/Category/icon_cakepop flavors/icon_cakepop flavors1_h.png",
    "images/Category/icon_cakepop flavors/icon_cakepop flavors2_h.png",
    "images/Category/icon_cakepop flavors/icon_cakepop flavors3_h.png",
    "images/Category/icon_cakepop flavors/icon_cakepop flavors4_h.png",
    "images/Category/icon_cakepop flavors/icon_cakepop flavors5_h.png",
};

// The strawberry set ("caomei") is numbered lower than the others.
std::string flavorImage[kCakePopFlavorCount] = {
    "images/cakePop/Ingredients/yuanwei20.png",  "images/cakePop/Ingredients/qiaokelixue20.png",
    "images/cakePop/Ingredients/bohe20.png",     "images/cakePop/Ingredients/caomei16.png",
    "images/cakePop/Ingredients/xiangcao19.png", "images/cakePop/Ingredients/qiaokeli18.png",
};

// The file numbers differ by flavour, so a path can't be built from the flavour name and one fixed
// number: index 0 uses 19, index 3 uses 15, index 4 uses 18 and index 5 uses 17.
std::string spoon[kCakePopFlavorCount] = {
    "images/cakePop/Ingredients/yuanwei19.png",  "images/cakePop/Ingredients/qiaokelixue19.png",
    "images/cakePop/Ingredients/bohe19.png",     "images/cakePop/Ingredients/caomei15.png",
    "images/cakePop/Ingredients/xiangcao18.png", "images/cakePop/Ingredients/qiaokeli17.png",
};

std::string finishedSuger[kCakePopFlavorCount] = {
    "images/cakePop/Ingredients/yuanwei17.png",  "images/cakePop/Ingredients/qiaokelixue17.png",
    "images/cakePop/Ingredients/bohe17.png",     "images/cakePop/Ingredients/caomei13.png",
    "images/cakePop/Ingredients/xiangcao16.png", "images/cakePop/Ingredients/qiaokeli15.png",
};

std::string flavorImagePath[kCakePopFlavorCount] = {
    "images/cakePop/Ingredients/yuanwei18.png",  "images/cakePop/Ingredients/qiaokelixue18.png",
    "images/cakePop/Ingredients/bohe18.png",     "images/cakePop/Ingredients/caomei14.png",
    "images/cakePop/Ingredients/xiangcao17.png", "images/cakePop/Ingredients/qiaokeli16.png",
};

std::string sugerType[kCakePopFlavorCount] = {
    "images/cakePop/Ingredients/yuanwei21.png",  "images/cakePop/Ingredients/qiaokelixue21.png",
    "images/cakePop/Ingredients/bohe21.png",     "images/cakePop/Ingredients/caomei17.png",
    "images/cakePop/Ingredients/xiangcao20.png", "images/cakePop/Ingredients/qiaokeli19.png",
};

std::string imagePath[kIceCreamFlavorCount] = {
    "images/iceCream/2.mixing/strawberry_", "images/iceCream/2.mixing/banana_",
    "images/iceCream/2.mixing/chocolate_",  "images/iceCream/2.mixing/chocolate chip_",
    "images/iceCream/2.mixing/vanilla_",    "images/iceCream/2.mixing/walnut_",
    "images/iceCream/2.mixing/mint_",       "images/iceCream/2.mixing/pistachio nuts_",
    "images/iceCream/2.mixing/grape_",
};

// Parallel to imagePath, but the file names don't always match: index 5 is "walnut_" there and
// "hutao.png" here, and index 3 has a space there and an underscore here. Neither table can be
// derived from the other.
std::string IceCreamType[kIceCreamFlavorCount] = {
    "images/iceCream/decoration/strawberry.png", "images/iceCream/decoration/banana.png",
    "images/iceCream/decoration/chocolate.png",  "images/iceCream/decoration/chocolate_chip.png",
    "images/iceCream/decoration/vanilla.png",    "images/iceCream/decoration/hutao.png",
    "images/iceCream/decoration/mint.png",       "images/iceCream/decoration/pistachio_nuts.png",
    "images/iceCream/decoration/putao.png",
};

// The position counts, not the number in the file name: jidan3 comes before jidan2.
std::string ingredientPath[kIceCreamIngredientCount] = {
    "images/iceCream/1.add/niunai1.png",
    "images/iceCream/1.add/jidan3.png",
    "images/iceCream/1.add/jidan2.png",
    "images/iceCream/1.add/sugar0.png",
};

std::string listItemType[kDecorationCategoryCount] = {
    "images/ui/btn/btn_candys.png",
    "images/ui/btn/btn_extras.png",
    "images/ui/btn/btn_face.png",
    "images/ui/btn/btn_sticks.png",
};

std::string listItemType_h[kDecorationCategoryCount] = {
    "images/ui/btn/btn_candys_h.png",
    "images/ui/btn/btn_extras_h.png",
    "images/ui/btn/btn_face_h.png",
    "images/ui/btn/btn_sticks_h.png",
};

// Shares some pictures with listItemType but not their positions: the extras button is index 1
// there and index 3 here, so a category index is meaningful only together with its treat.
std::string Ice_listItemType[kDecorationCategoryCount] = {
    "images/ui/btn/btn_candys.png",
    "images/ui/btn/btn_frosting.png",
    "images/ui/btn/btn_fruits.png",
    "images/ui/btn/btn_extras.png",
};

std::string Ice_listItemType_h[kDecorationCategoryCount] = {
    "images/ui/btn/btn_candys_h.png",
    "images/ui/btn/btn_frosting_h.png",
    "images/ui/btn/btn_fruits_h.png",
    "images/ui/btn/btn_extras_h.png",
};

int TOOL_ITEM_NUMS[kToolItemTypeCount] = {0, 0, 0, 0};
std::string TOOL_ITEM_PATH[kToolItemTypeCount];

// GameLayer reads this when the back key is released, to word its start-over question.
int g_iProjectType = kProjectNone;
int g_iSticksIndex = 0;

engine::Layer* g_pDecorationLayer = nullptr;
engine::Layer* g_pEatLayer = nullptr;
engine::Layer* g_pBottomLayer = nullptr;

void resetGameDataHandOver() {
    // Count and path are cleared as a pair, so no page type keeps a count that belongs to an older
    // path.
    for (int i = 0; i < kToolItemTypeCount; ++i) {
        TOOL_ITEM_NUMS[i] = 0;
        TOOL_ITEM_PATH[i].clear();
    }
    g_iProjectType = kProjectNone;
    g_iSticksIndex = 0;
    // Tested before the pointers are cleared, since afterwards nothing would show that a layer was
    // still set. One line is logged even if all three are.
    if (g_pDecorationLayer || g_pEatLayer || g_pBottomLayer) {
        engine::logError("GameData: the shared decoration layers were still set at a reset");
    }
    // These are plain pointers, so clearing them drops no reference; any release remains with the
    // decoration stage.
    g_pDecorationLayer = nullptr;
    g_pEatLayer = nullptr;
    g_pBottomLayer = nullptr;
}
