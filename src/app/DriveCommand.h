#pragma once
namespace CLI {
class App;
}

namespace fc {

// `forecourt drive [--store PATH|:memory:] [--verbose] SCRIPT...`
void AddDriveCommand(CLI::App& app);

}  // namespace fc
