#pragma once
// `forecourt screenshot`: runs a scene headless for some game time and writes what the window would
// show as a PNG, drawn by the software renderer without a display.
namespace CLI {
class App;
}

namespace fc {

void AddScreenshotCommand(CLI::App& app);

}  // namespace fc
