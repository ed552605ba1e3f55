#pragma once

namespace fc::app {

// The `forecourt` program: parses the subcommand and runs it; returns the exit status.
int Main(int argc, char** argv);

}  // namespace fc::app
