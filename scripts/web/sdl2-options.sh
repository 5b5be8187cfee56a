# SDL2's build options for the web version, shared by build-libs.sh and refresh-sdl2-checks.sh:
# video, events, audio, timers and the file system; no joystick, haptics, sensors, threads,
# power, shared objects or CPU feature tests (a browser runs no native code to choose for).
# SDL converts text between encodings itself: the C library's iconv would bring the tables of
# every legacy character set along, for SDL_snprintf's wide strings alone.
# Of the video code, the game's renderer is WebGL's, and its fallback our own, which hands SDL
# surfaces of the window's own format to copy: SDL's software renderer, YUV, run-length
# encoding and the blitters that convert, blend or scale on the CPU stay out (a blit that would
# use them still works, through SDL's generic blitter).
sdl2_left_out=(
  -DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_0=0
  -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_A=0 -DSDL_HAVE_BLIT_N=0 -DSDL_HAVE_BLIT_N_RGB565=0
  -DSDL_HAVE_BLIT_AUTO=0
)
SDL2_OPTIONS=(
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF
  -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
  -DSDL_THREADS=OFF -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF -DSDL_SYSTEM_ICONV=OFF
  "-DCMAKE_C_FLAGS=${sdl2_left_out[*]}"
)
