#include "render/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "camera/CameraMoveByTouch.h"
#include "platform/Engine.h"
#include "platform/UiPointer.h"
#include "render/FramePacer.h"
#include "render/FrameRenderer.h"
#include "render/InputMapper.h"

namespace fc {

namespace {
// A wheel step zooms as much as spreading two fingers by this many pixels.
constexpr float kWheelPixels = 40;
}  // namespace

namespace {

// The OpenGL renderer string of the renderer's context, empty when it draws with something else.
std::string GlRenderer(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* SoftwareRenderer(SDL_Window* w) {
  // The frame goes to the window as it is (shared memory on X11), not through an OpenGL texture,
  // which SDL would otherwise use for the window's surface where OpenGL exists at all.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
}

// The renderer `kind` asks for; `note` says which it is and why.
SDL_Renderer* MakeRenderer(SDL_Window* w, RendererKind kind, bool vsync, std::string& note) {
  if (kind == RendererKind::Software) {
    note = "SDL's software renderer, as asked";
    return SoftwareRenderer(w);
  }
  if (kind == RendererKind::Auto && !GraphicsDeviceFound()) {
    note = "SDL's software renderer: no graphics device was found, so OpenGL here would be emulated";
    return SoftwareRenderer(w);
  }
  SDL_Renderer* r =
      SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!r) {
    note = std::string("SDL's software renderer: there is no accelerated one (") + SDL_GetError() + ")";
    return SoftwareRenderer(w);
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(r, &info);
  std::string gl = GlRenderer(r);
  if (kind == RendererKind::Auto && IsSoftwareGl(gl)) {
    SDL_DestroyRenderer(r);
    note = "SDL's software renderer: OpenGL here is " + gl + ", which the processor emulates";
    return SoftwareRenderer(w);
  }
  note = std::string("SDL's ") + info.name + " renderer" + (gl.empty() ? "" : " on " + gl);
  return r;
}

}  // namespace

std::unique_ptr<Window> Window::Open(Engine& engine, const WindowOptions& o, std::string& error) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as fingers only
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                   o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  std::string note;
  SDL_Renderer* r = MakeRenderer(w, o.renderer, o.vsync, note);
  if (!r) {
    error = SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // SDL's software renderer accepts vsync but its present does not wait for the display.
  SDL_RendererInfo info;
  bool vsync = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
               (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  std::unique_ptr<Window> win(new Window(engine, w, r, vsync, o.maxFps));
  win->rendererNote_ = note + (vsync ? ", frames paced by the display" : ", frames paced by the clock");
  win->frame_ = std::make_unique<FrameRenderer>(r);  // may throw FontError; the window closes again
  // SDL's software renderer draws into the window's own surface: so does the world.
  if (info.flags & SDL_RENDERER_SOFTWARE) win->frame_->DrawWorldInto([w] { return SDL_GetWindowSurface(w); });
  return win;
}

Window::Window(Engine& engine, SDL_Window* window, SDL_Renderer* renderer, bool vsync, int maxFps)
    : engine_(engine),
      window_(window),
      renderer_(renderer),
      vsync_(vsync),
      maxFps_(maxFps),
      mapper_(std::make_unique<InputMapper>()),
      pointer_(std::make_unique<UiPointer>(engine)) {
  UpdateSizes();
  engine_.onPointer = [this] {
    // The mouse wheel zooms as a pinch would, and like a pinch not while a screen is open.
    if (wheel_ != 0 && engine_.CurrentScene()) {
      if (auto* touch = engine_.CurrentScene()->FindComponent<CameraMoveByTouch>();
          touch && !touch->AnyCanvasIsActive())
        touch->ZoomCamera(wheel_ * kWheelPixels, {});
    }
    wheel_ = 0;
    pointer_->Process();
  };
  engine_.onDraw = [this] { Draw(); };
}

Window::~Window() {
  engine_.onPointer = nullptr;
  engine_.onDraw = nullptr;
  frame_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  // SDL's video stays up until the process ends: shutting it down unloads the X11 and D-Bus libraries
  // it opened, and what they keep would then read as leaked to the leak checker of the tests.
}

std::uint32_t Window::SdlId() const {
  return SDL_GetWindowID(window_);
}

unsigned long Window::NativeId() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
  return 0;
}

std::string Window::RendererName() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "?";
}

void Window::UpdateSizes() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pixelW_, &pixelH_);
  mapper_->SetSizes(ww, wh, pixelW_, pixelH_);
  engine_.GetInput().SetScreenSize(pixelW_, pixelH_);
}

void Window::GoAway(bool away) {
  if (away_ == away) return;
  away_ = away;
  engine_.SetPaused(away);
}

void Window::HandleEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}

void Window::Handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    closed_ = true;
  } else if (e.type == SDL_WINDOWEVENT) {
    // A window closed before this one may have left its last events behind.
    if (e.window.windowID != SdlId()) return;
    switch (e.window.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        GoAway(true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
        GoAway(false);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        UpdateSizes();
        break;
      default:
        break;
    }
  } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
    engine_.SetPaused(true);
  } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
    engine_.SetPaused(false);
  } else {
    mapper_->Handle(e, engine_.GetInput(), wheel_);
  }
}

void Window::Draw() {
  if (!engine_.CurrentScene() || pixelW_ <= 0 || pixelH_ <= 0) return;
  frame_->Draw(*engine_.CurrentScene(), pixelW_, pixelH_);
  ++drawn_;
}

bool Window::Step(Ticks dt) {
  HandleEvents();
  if (closed_) return false;
  if (away_ || engine_.Paused()) {
    // Nothing to draw: sleep until the window system has news, looking up now and then to end.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) Handle(e);
    return !closed_;
  }
  engine_.RunFrame(dt);
  SDL_RenderPresent(renderer_);
  return !closed_;
}

void Window::Run(const std::function<void()>& onFrame) {
  using Clock = std::chrono::steady_clock;
  FramePacer pacer(maxFps_, vsync_);
  auto last = Clock::now();
  pacer.Begin(last);
  while (true) {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    // A long stall (the window dragged, the machine asleep) counts as a short frame, not a jump.
    if (dt > 0.1) dt = 0.1;
    bool drawing = !away_ && !engine_.Paused();
    if (!Step(SecondsToTicks(dt))) break;
    if (onFrame) onFrame();
    if (drawing) std::this_thread::sleep_until(pacer.Next(Clock::now()));
  }
  // Closing the window is the app going away: the game hears it go to the background first.
  engine_.SetPaused(true);
}

}  // namespace fc
