// A real window on a virtual X server: the build-menu button is clicked by a mouse event sent through
// the X server (xdotool), and the menu opens; a drag with the real mouse moves the camera until the
// menu, tagged "UI", blocks it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/GameSetup.h"
#include "camera/CameraTypes.h"
#include "game/GameTypes.h"
#include "platform/UiLayout.h"
#include "render/Window.h"
#include "support/Probe.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

// Used while the game's own MainField has no build menu yet: the HUD's button opens a canvas of the
// same name through a test component.
constexpr const char* kMenuScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [-17.95222, 16.8, 40.70101], "rotation": [48, 140, 0],
   "components": [{"type": "Camera", "orthographicSize": 12},
                  {"type": "CameraMoveByMouse", "horizontalMoveSpeed": 13.5, "moveSpeed": 48.27}]},
  {"name": "Ground", "position": [0, 6, 20], "components": [{"type": "Visual", "model": "ground", "size": [140, 0.1, 120],
    "color": "#7fb069"}]},
  {"name": "Menus", "components": [{"type": "Probe"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "BuildingsButton", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
       "anchoredPosition": [0, 36], "sizeDelta": [240, 86]},
      {"type": "Image", "color": "#f39c12", "cornerRadius": 22},
      {"type": "Button", "onClick": [{"target": "Menus", "op": "Show", "arg": "BuildingCanvas"}]}]}]},
  {"name": "BuildingCanvas", "tag": "UI", "active": false, "components": [{"type": "Canvas", "sortingOrder": 5}],
   "children": [{"name": "Panel", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.6], "sizeDelta": [0, 0]},
     {"type": "Image", "color": "#ffffff"}]}]}
]})";

bool MainFieldHasBuildMenu() {
  std::ifstream in(FindAssets() / "scenes" / "MainField.json");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return all.find("\"BuildingCanvas\"") != std::string::npos;
}

class VirtualDisplay {
 public:
  // A display number of our own: a lock file held by this process keeps other test processes off it,
  // and a number some other X server already serves is skipped.
  VirtualDisplay() {
    for (int i = 0; i < 200 && display_.empty(); ++i) {
      int n = 120 + (static_cast<int>(getpid()) + i) % 200;
      std::string lock = "/tmp/forecourt-xvfb-" + std::to_string(n) + ".lock";
      int fd = open(lock.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
      if (fd < 0) continue;
      if (flock(fd, LOCK_EX | LOCK_NB) != 0 ||
          std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
          std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") || !Start(n)) {
        close(fd);
        continue;
      }
      lockFd_ = fd;
    }
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (lockFd_ >= 0) close(lockFd_);
  }
  const std::string& Name() const { return display_; }

 private:
  bool Start(int n) {
    std::string name = ":" + std::to_string(n);
    pid_ = fork();
    if (pid_ == 0) {
      execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "800x1100x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) return false;
    // Ready once its socket is there; gone if it could not start.
    for (int i = 0; i < 300; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) != 0) {
        pid_ = -1;
        return false;
      }
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
        display_ = name;
        return true;
      }
      usleep(20000);
    }
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return false;
  }

  pid_t pid_ = -1;
  int lockFd_ = -1;
  std::string display_;
};

class RealWindow : public ::testing::Test {
 protected:
  static std::filesystem::path Assets() {
    if (MainFieldHasBuildMenu()) return FindAssets();
    auto dir =
        std::filesystem::temp_directory_path() / ("forecourt_window_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "MainField.json") << kMenuScene;
    return dir;
  }
  static void Register(Registry& r) {
    RegisterGameTypes(r);
    RegisterCameraTypes(r);
    RegisterProbe(r);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) window->Step(kFixedStepTicks);
  }
  // Steps until `done` holds; on a busy machine the X server may take a while to deliver an event.
  bool StepUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      window->Step(kFixedStepTicks);
      usleep(5000);
    }
    return done();
  }
  // A drag with the real mouse, each step seen by the game before the next is sent.
  void Drag(const std::string& win, int x0, int y0, int x1, int y1) {
    Input& in = t->engine().GetInput();
    Xdotool("mousemove" + win + std::to_string(x0) + " " + std::to_string(y0) + " mousedown 1");
    ASSERT_TRUE(StepUntil([&] { return in.MouseHeld(); }));
    Steps(2);
    Xdotool("mousemove" + win + std::to_string(x1) + " " + std::to_string(y1));
    float want = static_cast<float>(window->PixelHeight() - y1);
    ASSERT_TRUE(StepUntil([&] { return in.MousePosition().y == want; }));
    Steps(2);
    Xdotool("mouseup 1");
    ASSERT_TRUE(StepUntil([&] { return !in.MouseHeld(); }));
  }
  void Xdotool(const std::string& args) {
    std::string cmd = "DISPLAY=" + display.Name() + " xdotool " + args;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }

  // One X server for all the cases: SDL's video, once started, stays connected to it to the end.
  static void SetUpTestSuite() { server = new VirtualDisplay(); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static VirtualDisplay* server;
  const VirtualDisplay& display = *server;
  std::unique_ptr<TestEngine> t;
  std::unique_ptr<Window> window;

  void OpenWindow() {
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
    setenv("DISPLAY", display.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The software renderer, as on a machine without a GPU; a GL driver's own allocations would also
    // trouble the leak checker.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    t = std::make_unique<TestEngine>(Register, Assets());
    std::string error;
    window = Window::Open(t->engine(), {}, error);
    ASSERT_NE(window, nullptr) << error;
    // Past the first run: the tutorial would hold the camera and lock the build button.
    t->store().SetInt("tutorialStarted", 1);
    t->Load("MainField");
  }
  void Post(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    e.window.windowID = window->SdlId();
    SDL_PushEvent(&e);
  }
};

VirtualDisplay* RealWindow::server = nullptr;

TEST_F(RealWindow, ClickingTheBuildButtonOpensTheMenu) {
  ASSERT_EQ(std::system("command -v xdotool > /dev/null"), 0)
      << "xdotool is missing (scripts/install-deps installs it)";
  OpenWindow();
  if (HasFatalFailure()) return;
  Steps(10);
  EXPECT_EQ(window->PixelWidth(), 540);
  EXPECT_EQ(window->PixelHeight(), 960);
  EXPECT_GT(window->FramesDrawn(), 5);
  unsigned long id = window->NativeId();
  ASSERT_NE(id, 0u);
  std::string win = " --window " + std::to_string(id) + " ";

  // A drag over the ground moves the camera while no screen is open.
  SceneObject* cam = t->scene().FindAny("Main Camera");
  Vec3 before = cam->GetTransform().Position();
  Drag(win, 270, 400, 330, 300);
  EXPECT_FALSE(cam->GetTransform().Position() == before);

  SceneObject* button = t->scene().FindAny("BuildingsButton");
  SceneObject* menu = t->scene().FindAny("BuildingCanvas");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->ActiveInHierarchy());
  ScreenRect r = UiLayout::RectOf(*button, window->PixelWidth(), window->PixelHeight());
  int x = static_cast<int>(r.x + r.w / 2), y = static_cast<int>(r.y + r.h / 2);
  Xdotool("mousemove" + win + std::to_string(x) + " " + std::to_string(y) + " click 1");
  EXPECT_TRUE(StepUntil([&] { return menu->ActiveInHierarchy(); })) << "the menu did not open";

  // With the menu open, the same drag leaves the camera where it is.
  Steps(5);
  Vec3 blocked = cam->GetTransform().Position();
  Drag(win, 270, 150, 330, 100);
  Steps(5);
  EXPECT_EQ(cam->GetTransform().Position(), blocked);
  window.reset();
}

TEST_F(RealWindow, MinimisingPausesRestoringResumesAndClosingEnds) {
  OpenWindow();
  if (HasFatalFailure()) return;
  Steps(3);
  std::int64_t frames = t->engine().FrameCount();
  Post(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(window->Step(kFixedStepTicks));
  EXPECT_TRUE(t->engine().Paused());
  EXPECT_TRUE(window->Step(kFixedStepTicks));
  EXPECT_EQ(t->engine().FrameCount(), frames) << "no game time passes in the background";
  Post(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(window->Step(kFixedStepTicks));
  EXPECT_FALSE(t->engine().Paused());
  EXPECT_GT(t->engine().FrameCount(), frames);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->Step(kFixedStepTicks));
  window.reset();
}

TEST_F(RealWindow, AHiddenWindowPausesTheGameAndDrawsNothingUntilShown) {
  OpenWindow();
  if (HasFatalFailure()) return;
  Steps(3);
  std::int64_t drawn = window->FramesDrawn(), frames = t->engine().FrameCount();
  Post(SDL_WINDOWEVENT_HIDDEN);
  Steps(5);
  EXPECT_TRUE(t->engine().Paused());
  EXPECT_TRUE(window->Minimized());
  EXPECT_EQ(window->FramesDrawn(), drawn);
  EXPECT_EQ(t->engine().FrameCount(), frames);
  Post(SDL_WINDOWEVENT_SHOWN);
  Steps(2);
  EXPECT_FALSE(t->engine().Paused());
  EXPECT_GT(window->FramesDrawn(), drawn);
  window.reset();
}

}  // namespace
}  // namespace fc::test
