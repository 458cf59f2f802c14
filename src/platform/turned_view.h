// turned_view.h -- the screen shake's turned view, copied as SDL's software renderer copies it.
#pragma once

#include <SDL.h>

namespace platform {

// The room copied onto `out` through the quadrilateral of `corners` (output positions,
// texture coordinates from 0 to 1), as SDL_RenderGeometry draws its two triangles {0, 1, 2}
// and {0, 2, 3} onto an output cleared black; both pictures are w x h pixels, `pitch` a row. False
// when SDL must draw it (a pixel would be read from outside the room, or SDL's own arithmetic would
// overflow): `out` is then left half written.
bool copy_turned_view(const Uint32* room, Uint32* out, int w, int h, int pitch,
                      const SDL_Vertex (&corners)[4]);

}  // namespace platform
