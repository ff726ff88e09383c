#pragma once
// GL entry points: the browser's WebGL 2 is GLES 3 with its own headers; desktops load through epoxy.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
