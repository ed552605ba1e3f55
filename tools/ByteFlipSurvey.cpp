// The byte-flip survey: every single-byte change of a saved game, opened as the game opens it. Each
// must be harmless (the game reads the very values of the original) or refused with the file left as
// it was. Prints the count of each outcome and every flip that is neither.
//
//   forecourt drive --store /tmp/survey.db tools/station.drive
//   build/tools/byte-flip-survey /tmp/survey.db [--mask 0xff]
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/sqlite/SqliteStore.h"

namespace fs = std::filesystem;
using fc::SqliteStore;

namespace {

// The values index kNames and the counts in main, and travel through the pipe as one byte. The
// child reports one of the first three; the parent alone assigns the last two.
enum Outcome : unsigned char { kHarmless, kRefused, kOtherValues, kRefusedButChanged, kCrashed };
const char* const kNames[] = {"harmless (the same values)", "refused, the file untouched",
                              "OPENED WITH OTHER VALUES", "REFUSED BUT THE FILE CHANGED", "CRASHED"};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are written out
  // before Try forks.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// SQLite keeps its write-ahead log, shared memory and rollback journal under these suffixes beside
// the database.
bool NothingBeside(const fs::path& p) {
  std::error_code ec;
  for (const char* s : {"-wal", "-shm", "-journal"})
    if (fs::exists(p.string() + s, ec)) return false;
  return true;
}

// In a child, so that a crash is counted rather than ending the survey. The first refusal reason
// goes back through `reason`.
Outcome Try(const fs::path& file, const std::string& bytes, const SqliteStore::Values& original,
            std::string& reason) {
  WriteFile(file, bytes);
  int fds[2];
  if (::pipe(fds) != 0) std::exit(2);
  pid_t pid = ::fork();
  // The child leaves through _exit, which does not flush stdio, so output the parent has buffered
  // is not printed twice.
  if (pid == 0) {
    ::close(fds[0]);
    unsigned char outcome = kHarmless;
    std::string why;
    try {
      fc::StoreOptions options;
      options.backups = 0;
      auto store = SqliteStore::Open(file, options);
      for (const auto& [key, value] : original) {
        const auto* i = std::get_if<std::int32_t>(&value);
        // The kind is compared as well as the value, so a number that comes back as text counts as
        // different.
        bool same = i ? store->KindOf(key) == fc::KeyValueStore::Kind::Int && store->GetInt(key, 0) == *i
                      : store->KindOf(key) == fc::KeyValueStore::Kind::Text &&
                            store->GetString(key, "") == std::get<std::string>(value);
        if (!same) {
          outcome = kOtherValues;
          why = "\"" + key + "\" differs";
        }
      }
      // The loop above looks up the original's keys only; the count catches a key that the flip
      // added.
      if (store->Keys().size() != original.size()) {
        outcome = kOtherValues;
        why = "another count of keys";
      }
    } catch (const fc::StoreError& e) {
      // Only a StoreError is a refusal. Another exception finds no handler, ends the child by a
      // signal and is counted as a crash.
      outcome = kRefused;
      why = e.what();
    }
    (void)!::write(fds[1], &outcome, 1);
    (void)!::write(fds[1], why.data(), why.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  unsigned char outcome = kCrashed;
  std::string got;
  char buf[4096];
  // Reads to the end before waitpid, so a child with a long reason cannot block on a full pipe
  // while the parent waits for it. The end comes only because the parent has closed its own write
  // end.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Needs both an outcome byte and a normal exit; a child killed by a signal stays kCrashed even
  // if it had already written.
  if (!got.empty() && WIFEXITED(status)) {
    outcome = static_cast<unsigned char>(got[0]);
    reason = got.substr(1);
  }
  // Compared with the flipped bytes, which are what the child was given, not with the original
  // save.
  if (outcome == kRefused && (ReadFile(file) != bytes || !NothingBeside(file))) outcome = kRefusedButChanged;
  return static_cast<Outcome>(outcome);
}

// The part of a refusal that says what is wrong, without the file's name and the backup advice.
std::string Kind(const std::string& reason) {
  // Reduces a reason to a key for the summary, so refusals that differ in page or key name share a
  // row. The order matters: the file name is cut first, because the "is damaged" tests below match
  // only at the start. "is damaged: Page 3 ..." and "is damaged: Tree 2 ..." both end as the quick
  // check row.
  std::string r = reason;
  if (auto at = r.find("\" "); at != std::string::npos) r = r.substr(at + 2);
  if (auto at = r.find("; it was left"); at != std::string::npos) r = r.substr(0, at);
  if (auto at = r.find(" The newest good"); at != std::string::npos) r = r.substr(0, at);
  if (auto at = r.find(" There is no good"); at != std::string::npos) r = r.substr(0, at);
  if (auto at = r.find("the value of \""); at != std::string::npos) r = "a value does not match its checksum";
  if (r.rfind("is damaged: Page ", 0) == 0 || r.rfind("is damaged: *** in database main ***", 0) == 0 ||
      r.rfind("is damaged: Tree ", 0) == 0 || r.rfind("is damaged: Freelist", 0) == 0 ||
      r.rfind("is damaged: On tree page", 0) == 0)
    r = "is damaged: SQLite's quick check reports the pages";
  if (r.find("malformed database schema") != std::string::npos ||
      r.find("unknown function") != std::string::npos)
    r = "is damaged: SQLite cannot read the table's definition";
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: byte-flip-survey SAVE [--mask 0xff]\n");
    return 2;
  }
  const fs::path source = argv[1];
  unsigned mask = 0xff;
  // Stops one short of the end so that --mask has a value after it. Base 0 accepts 0xff, 255 and
  // 0377 alike, and only the low byte is kept: 0x101 becomes 0x01.
  for (int i = 2; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--mask") == 0)
      mask = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 0)) & 0xff;
  // A zero mask would change no byte. Text that is not a number also parses as 0 and gets the
  // default.
  if (mask == 0) mask = 0xff;

  SqliteStore::Values original;
  try {
    original = SqliteStore::ReadAll(source);
  } catch (const fc::StoreError& e) {
    std::fprintf(stderr, "byte-flip-survey: %s\n", e.what());
    return 2;
  }
  // A save as it rests between games: folded into one file, no journal beside it.
  const std::string bytes = ReadFile(source);
  // Changes still held in a journal would be missing from `bytes`, and the copies would then
  // differ from `original` without a flip.
  if (!NothingBeside(source)) {
    std::fprintf(stderr,
                 "byte-flip-survey: %s has a journal beside it; open and close it with the game first\n",
                 source.c_str());
    return 2;
  }
  // A writable array, because mkdtemp replaces the X's in place; `dir` points into it.
  char tmpl[] = "/tmp/byte-flip-survey-XXXXXX";
  const char* dir = ::mkdtemp(tmpl);
  if (!dir) return 2;
  const fs::path file = fs::path(dir) / "save.db";

  std::size_t counts[5] = {};
  std::map<std::string, std::size_t> reasons;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string flipped = bytes;
    // With the default mask all eight bits turn over: 0x41 becomes 0xbe.
    flipped[i] = static_cast<char>(static_cast<unsigned char>(flipped[i]) ^ mask);
    std::string reason;
    Outcome o = Try(file, flipped, original, reason);
    ++counts[o];
    if (o == kRefused) ++reasons[Kind(reason)];
    if (o != kHarmless && o != kRefused) std::printf("byte %zu: %s: %s\n", i, kNames[o], reason.c_str());
    std::error_code ec;
    // Clears the side files too, so a journal left by one try is not applied to the next file of
    // the same name.
    for (const char* s : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + s, ec);
  }
  fs::remove_all(dir);

  std::printf("%zu single-byte flips (xor 0x%02x) of %s, %zu values:\n", bytes.size(), mask, source.c_str(),
              original.size());
  for (int o = 0; o < 5; ++o) std::printf("  %6zu %s\n", counts[o], kNames[o]);
  std::printf("refusals by reason:\n");
  for (const auto& [r, n] : reasons) std::printf("  %6zu %s\n", n, r.c_str());
  // The exit status is 0 when this holds and 1 when it does not; 2 means the survey could not run.
  const bool allGood = counts[kOtherValues] + counts[kRefusedButChanged] + counts[kCrashed] == 0;
  std::printf("%s\n", allGood ? "every flip is harmless or refused with the file untouched"
                              : "SOME FLIPS ARE NEITHER");
  return allGood ? 0 : 1;
}
