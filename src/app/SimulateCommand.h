#pragma once
namespace CLI {
class App;
}

namespace fc {

// `forecourt simulate [--hours H] [--every S] [--store PATH|:memory:] [--locale TAG]`: plays the game
// headless with a simple player who, every S seconds of game time, buys the cheapest build or upgrade
// the money covers, and prints when each place is built and how the station earns.
void AddSimulateCommand(CLI::App& app);

}  // namespace fc
