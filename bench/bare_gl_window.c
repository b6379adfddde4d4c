/* bare_gl_window.c - the floor of a launch's first pixel through GL: SDL opens a 1280x720 OpenGL 3.3
 * window, clears it white and swaps, nothing else. bench/first-pixel.sh times it beside the game:
 *   gcc -O2 -o /tmp/bare_gl_window bench/bare_gl_window.c $(sdl2-config --cflags --libs)
 *   bench/first-pixel.sh 1280x720 DISPLAY warm 5 -- /tmp/bare_gl_window */
#include <SDL.h>

typedef void (*ClearColorFn)(float, float, float, float);
typedef void (*ClearFn)(unsigned);

int main(int argc, char **argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window *window = SDL_CreateWindow("bare", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window)) return 1;
    ClearColorFn clearColor = (ClearColorFn)SDL_GL_GetProcAddress("glClearColor");
    ClearFn clear = (ClearFn)SDL_GL_GetProcAddress("glClear");
    for (int frame = 0; frame < 200; ++frame) {  /* until the bench ends it */
        clearColor(1, 1, 1, 1);
        clear(0x4000); /* GL_COLOR_BUFFER_BIT */
        SDL_GL_SwapWindow(window);
        SDL_Delay(10);
    }
    return 0;
}
