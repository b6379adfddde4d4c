/* first_pixel.c - milliseconds from a program's launch to the first pixel of the X screen that is not
 * black: what a player first sees, not the first buffer swap (which may be a black frame).
 * Run on a screen whose root is black (Xvfb -br). It starts the program itself, so the launch time is
 * exact, then reads the whole root window through shared memory as fast as it can.
 *   first_pixel TIMEOUT_S PROGRAM [ARGS...]   prints "first_pixel_ms=N" (or "first_pixel_ms=timeout")
 * The program is sent SIGTERM once the pixel is seen. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int any_lit(const XImage *im) {
    for (int y = 0; y < im->height; ++y) {
        const unsigned int *row = (const unsigned int *)(im->data + (size_t)y * im->bytes_per_line);
        for (int x = 0; x < im->width; ++x)
            if (row[x] & 0xffffffu) return 1;
    }
    return 0;
}

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s TIMEOUT_S PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const double timeout = atof(argv[1]) * 1e3;
    Display *d = XOpenDisplay(NULL);
    if (!d || !XShmQueryExtension(d)) {
        fprintf(stderr, "first_pixel: no display with MIT-SHM\n");
        return 2;
    }
    const int s = DefaultScreen(d);
    const Window root = RootWindow(d, s);
    const int w = DisplayWidth(d, s), h = DisplayHeight(d, s);
    XShmSegmentInfo shm;
    XImage *im = XShmCreateImage(d, DefaultVisual(d, s), DefaultDepth(d, s), ZPixmap, NULL, &shm, w, h);
    if (!im || im->bits_per_pixel != 32) {
        fprintf(stderr, "first_pixel: needs a 24-bit screen\n");
        return 2;
    }
    shm.shmid = shmget(IPC_PRIVATE, (size_t)im->bytes_per_line * h, IPC_CREAT | 0600);
    shm.shmaddr = im->data = shmat(shm.shmid, NULL, 0);
    shm.readOnly = False;
    XShmAttach(d, &shm);
    XSync(d, False);
    shmctl(shm.shmid, IPC_RMID, NULL);
    if (!XShmGetImage(d, root, im, 0, 0, AllPlanes) || any_lit(im)) {
        fprintf(stderr, "first_pixel: the screen is not black before the launch (start Xvfb with -br)\n");
        return 2;
    }
    const double t0 = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        perror("first_pixel: exec");
        _exit(127);
    }
    double seen = -1;
    while (now_ms() - t0 < timeout) {
        if (XShmGetImage(d, root, im, 0, 0, AllPlanes) && any_lit(im)) {
            seen = now_ms() - t0;
            break;
        }
        if (waitpid(child, NULL, WNOHANG) == child) break;
    }
    if (seen >= 0)
        printf("first_pixel_ms=%.0f\n", seen);
    else
        printf("first_pixel_ms=timeout\n");
    kill(child, SIGTERM);
    for (int i = 0; i < 40 && waitpid(child, NULL, WNOHANG) == 0; ++i) usleep(100000);
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    return seen >= 0 ? 0 : 1;
}
