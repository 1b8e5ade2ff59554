// The brush painter's fragment stage: the brush texture gives the shape (fragments at or below
// the brush alpha test are dropped), the target picture under the brush gives the colour.
#pragma once

extern const char* const ScribbleShader_frag;
