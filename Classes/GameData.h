// The recipe tables (picture paths and name stems by flavour or decoration category) and the
// values through which the cooking steps, the decoration stage and the eating stage hand the
// treat on. All are process-wide and built at program load, before the first scene.
#pragma once

#include <string>

namespace engine {
class Layer;
}

// Cake-pop flavours, indexed by the flavour chosen in the first cake-pop step.
constexpr int kCakePopFlavorCount = 6;
extern std::string flavorType[kCakePopFlavorCount];
extern std::string cakeMix[kCakePopFlavorCount];
extern std::string ingredientsInBowl[kCakePopFlavorCount];
extern std::string flavor_h[kCakePopFlavorCount];
extern std::string flavorImage[kCakePopFlavorCount];
extern std::string spoon[kCakePopFlavorCount];
extern std::string finishedSuger[kCakePopFlavorCount];
extern std::string flavorImagePath[kCakePopFlavorCount];
extern std::string sugerType[kCakePopFlavorCount];

// Ice-cream flavours, indexed by the flavour chosen in the mixing step. imagePath entries are
// prefixes: a frame number and ".png" follow.
constexpr int kIceCreamFlavorCount = 9;
extern std::string imagePath[kIceCreamFlavorCount];
extern std::string IceCreamType[kIceCreamFlavorCount];

// The four ingredient tools of the ice-cream mixing step, in tag order.
constexpr int kIceCreamIngredientCount = 4;
extern std::string ingredientPath[kIceCreamIngredientCount];

// Decoration category buttons, normal and selected, indexed by category.
constexpr int kDecorationCategoryCount = 4;
extern std::string listItemType[kDecorationCategoryCount];
extern std::string listItemType_h[kDecorationCategoryCount];
extern std::string Ice_listItemType[kDecorationCategoryCount];
extern std::string Ice_listItemType_h[kDecorationCategoryCount];

// What the category pager shows for page type t: TOOL_ITEM_NUMS[t] items named after
// TOOL_ITEM_PATH[t]. Rewritten by whichever screen is about to show a pager.
constexpr int kToolItemTypeCount = 4;
extern int TOOL_ITEM_NUMS[kToolItemTypeCount];
extern std::string TOOL_ITEM_PATH[kToolItemTypeCount];

// The kind of treat finished last: -1 none yet, 1 cake pop, 2 ice cream.
constexpr int kProjectNone = -1;
constexpr int kProjectCakePop = 1;
constexpr int kProjectIceCream = 2;
extern int g_iProjectType;
// The stick picked in the cake-pop decoration's "sticks" category.
extern int g_iSticksIndex;

// Shared by the decoration stage, which creates, retains and releases them, with the eating
// stage: the non-edible extras, the edible treat with its toppings, and the cake pop's stick.
extern engine::Layer* g_pDecorationLayer;
extern engine::Layer* g_pEatLayer;
extern engine::Layer* g_pBottomLayer;

// Puts the values above that screens write (the pager's item lists, the project type, the stick,
// the shared layers) back to their program-start values. The decoration stage that holds the
// shared layers must be gone by then; one still set is logged and forgotten, not released.
void resetGameDataHandOver();
