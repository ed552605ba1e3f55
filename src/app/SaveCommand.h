#pragma once
namespace CLI {
class App;
}

namespace fc {

// `forecourt save list|restore N|export FILE.json|import FILE.json [--store PATH]`: the backups kept
// beside the saved game, putting one back, and the save as a JSON file to move or keep.
void AddSaveCommand(CLI::App& app);

}  // namespace fc
