#pragma once
// The GL API the renderer calls: epoxy's loader on a desktop; in a browser, WebGL 2 as GLES 3.0, whose
// functions are linked in. Every call the renderer makes exists in GLES 3.0.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
