# SDL2's build options for the web version, shared by build-libs.sh and refresh-sdl2-checks.sh:
# video, events, audio and timers; no joystick, haptics, sensors, threads or power.
SDL2_OPTIONS=(
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF
  -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
  -DSDL_THREADS=OFF
)
