#pragma once
// The saved game: 32-bit integers and texts by key.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace fc {

// Opening a store failed: locked by another process, unreadable, damaged, or not a store. The message
// says which and names the file; the file on disk is left as it was.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KeyValueStore {
 public:
  enum class Kind { None, Int, Text };

  virtual ~KeyValueStore() = default;
  virtual Kind KindOf(std::string_view key) const = 0;
  // A key missing, or holding the other kind, reads as the default.
  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  bool HasKey(std::string_view key) const { return KindOf(key) != Kind::None; }
  // Every key held, in order.
  virtual std::vector<std::string> Keys() const = 0;
  // Each set is committed at once: a process killed afterwards keeps it. A set that cannot be written
  // (a full disk) is kept and read back all the same, and written with the next set or flush that
  // can; SaveProblem() says why meanwhile. A set never throws for that.
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // The sets made while a Batch lives are committed together when it ends (one commit for a payment's
  // money, its total and their remainders), so that a process killed meanwhile keeps all of them or
  // none. Batches may nest: the outermost commits.
  class Batch {
   public:
    explicit Batch(KeyValueStore& store) : store_(store) { store_.BeginBatch(); }
    ~Batch() { store_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    KeyValueStore& store_;
  };
  // A durable checkpoint: what was set survives a power loss too, once the disk has taken it (a store
  // may sync on a thread of its own). False, and nothing counted, when something could not be written,
  // or an earlier sync failed.
  virtual bool Flush() = 0;
  // A flush that returns once the disk has it, for the last one before the process ends.
  virtual bool FlushAndWait() { return Flush(); }
  virtual std::size_t FlushCount() const { return 0; }
  // Why values set are not all on disk, for the player ("the disk is full"); empty when they are.
  virtual std::string SaveProblem() const { return {}; }

 protected:
  // A store that commits each set at once commits a batch's together from the outermost EndBatch.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};

class MemoryStore final : public KeyValueStore {
 public:
  Kind KindOf(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  std::vector<std::string> Keys() const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  bool Flush() override;
  std::size_t FlushCount() const override { return flushes_; }
  std::string SaveProblem() const override { return problem_; }
  // Tests: the store behaves as one whose disk fails for this reason ("" again: it is fixed).
  void SimulateSaveProblem(std::string problem) { problem_ = std::move(problem); }

 private:
  // By hash, looked up with the key's view: the money's keys are set with every payment. Keys() sorts.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, std::variant<std::int32_t, std::string>, KeyHash, std::equal_to<>> values_;
  std::size_t flushes_ = 0;
  std::string problem_;
};

}  // namespace fc
