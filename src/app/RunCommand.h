#pragma once
namespace CLI {
class App;
}

namespace fc {

// `forecourt run [--headless] [--scene NAME] [--seconds N] [--store PATH] [--locale TAG] [--realtime]
// [--stats]`
void AddRunCommand(CLI::App& app);

}  // namespace fc
