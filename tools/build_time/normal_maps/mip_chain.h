// The full mip chain of an image, down to 1x1: each level the library's own
// 2x2 box filter (d3dx/mip_generation.h) of the one above, as the library
// makes the levels a texture file lacks.
#pragma once

#include <vector>

#include "normal_field.h"

namespace normal_maps {

// `top` first, then every smaller level down to 1x1.
std::vector<Image> mipChain(Image top);

}  // namespace normal_maps
