// The floor of the web build's start: the least a page like the game's must
// do before its title menu can show. It opens a GLFW window on the canvas,
// an OpenAL context, the IndexedDB file system (mounted and read, as the game
// once kept its state there), reads the art package of one scale (given
// before the program runs), and then draws 58 frames at the display's rate:
// the game's first frame is followed by the loader's 26 updates and the
// title menu's 32-update slide-in. The last of them turns the canvas green,
// which the benchmark (bench/web/web_bench.mjs) waits for as it waits for
// the game's menu.
#include <AL/alc.h>
#include <GLFW/glfw3.h>
#include <emscripten.h>

static int frames = 0;

static void Frame(void) {
  ++frames;
  const float shown = frames >= 58 ? 1.0f : 0.0f;
  glClearColor(0.0f, shown, 0.3f * (1.0f - shown), 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (frames == 1) EM_ASM(window.floorFirstFrame = performance.now(););
  if (frames == 58) EM_ASM(window.floorShown = performance.now(););
}

int main(void) {
  if (!glfwInit()) return 1;
  GLFWwindow* window = glfwCreateWindow(480, 640, "floor", 0, 0);
  if (!window) return 1;
  glfwMakeContextCurrent(window);
  ALCdevice* device = alcOpenDevice(0);
  if (device) alcMakeContextCurrent(alcCreateContext(device, 0));
  EM_ASM(FS.mkdir('/save'); FS.mount(IDBFS, {}, '/save'); FS.syncfs(true, function() {}););
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
