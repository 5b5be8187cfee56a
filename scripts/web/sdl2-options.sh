# SDL2's build options for the web version, shared by build-libs.sh and refresh-sdl2-checks.sh:
# video, events, audio, timers and the file system; no joystick, haptics, sensors, threads,
# power, shared objects or CPU feature tests (a browser runs no native code to choose for).
# Of the video code, the game's renderer is WebGL's and its fallback our own, which hands SDL
# plain 32-bit copies: SDL's software renderer, YUV, run-length encoding and the blitters for
# palettes, 16-bit RGB565 and blending or scaling on the CPU stay out (a blit that would use
# them still works, through SDL's generic blitter).
SDL2_OPTIONS=(
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF
  -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
  -DSDL_THREADS=OFF -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF
  "-DCMAKE_C_FLAGS=-DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N_RGB565=0 -DSDL_HAVE_BLIT_AUTO=0"
)
