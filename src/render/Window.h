#pragma once
// The game's window: a phone-shaped, resizable SDL window drawn at its full pixel size (sharp on
// high-DPI screens), that feeds mouse and finger events to the engine, runs a frame of real time per
// refresh (at most `maxFps` a second, with vsync where the screen has it), and maps minimising,
// hiding and restoring to the app's pause and resume. While it is away from the screen nothing is
// drawn and the loop sleeps until the window system has news.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Time.h"
#include "render/RendererChoice.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace fc {

class Engine;
class FrameRenderer;
class InputMapper;
class UiPointer;

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title = "Forecourt";
  bool vsync = true;
  RendererKind renderer = RendererKind::Auto;
  int maxFps = 60;
};

class Window {
 public:
  // Null, with the reason in `error`, when no window can be opened (no display); throws FontError
  // when the fonts are missing.
  static std::unique_ptr<Window> Open(Engine& engine, const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles the waiting events, runs one frame of `dt` (unless paused), draws and presents it. False
  // once the window has been closed.
  bool Step(Ticks dt);
  // Steps at real time until the window is closed; `onFrame` runs after each frame.
  void Run(const std::function<void()>& onFrame = {});
  // Ends the window as if the player had closed it: Step returns false from now on.
  void Close() { closed_ = true; }

  int PixelWidth() const { return pixelW_; }
  int PixelHeight() const { return pixelH_; }
  // Minimised or hidden: the app is in the background.
  bool Minimized() const { return away_; }
  std::int64_t FramesDrawn() const { return drawn_; }
  // SDL's id of the window, which its events carry.
  std::uint32_t SdlId() const;
  // The X11 window id, for tools that send it input (0 on other systems).
  unsigned long NativeId() const;
  std::string RendererName() const;
  // Which renderer was chosen and why, for the log.
  const std::string& RendererNote() const { return rendererNote_; }

 private:
  Window(Engine& engine, SDL_Window* window, SDL_Renderer* renderer, bool vsync, int maxFps);
  void HandleEvents();
  void Handle(const SDL_Event& e);
  void GoAway(bool away);
  void UpdateSizes();
  void Draw();

  Engine& engine_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool vsync_;
  int maxFps_;
  std::string rendererNote_;
  std::unique_ptr<FrameRenderer> frame_;
  std::unique_ptr<InputMapper> mapper_;
  std::unique_ptr<UiPointer> pointer_;
  int pixelW_ = 0, pixelH_ = 0;
  bool closed_ = false, away_ = false;
  float wheel_ = 0;
  std::int64_t drawn_ = 0;
};

}  // namespace fc
