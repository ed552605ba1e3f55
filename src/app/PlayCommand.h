#pragma once
// `forecourt play`: the game in a window, from its first scene. Without a display it says so in one
// line and runs the station headless at real time, printing its money once a game minute.
#include <string>

namespace CLI {
class App;
}

namespace fc {

class Engine;

void AddPlayCommand(CLI::App& app);

// The money label the player sees: the text of the label `MainField` shows the money in, or before
// that component exists, of the object named "CoinsField". Empty when there is neither.
std::string MoneyText(Engine& engine);

// "540x960" into its two numbers; false for anything else or sizes below 16 pixels.
bool ParseSize(const std::string& text, int& w, int& h);

}  // namespace fc
