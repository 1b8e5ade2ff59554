// The recipe book: the treats on the recipe choice, in the order of their cards.
#pragma once

#include <vector>

#include "Classes/recipes/Recipe.h"

extern const Recipe kCakePopRecipe;
extern const Recipe kIceCreamRecipe;

namespace recipes {

// The cake pop and the ice cream, then any added.
const std::vector<const Recipe*>& all();
// The recipe of a project type (g_iProjectType), or null.
const Recipe* find(int projectType);
// The recipe of the treat finished last (g_iProjectType), or null.
const Recipe* current();
// Adds a recipe after the others (one of the same project type is refused, with a log line), or
// takes one out again; the recipe must live for as long as it is in the book.
bool add(const Recipe* recipe);
void remove(const Recipe* recipe);

}  // namespace recipes
