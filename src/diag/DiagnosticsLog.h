#pragma once
// What went over the link and what the console told the operator, newest
// last, in a ring of fixed size: when it is full the oldest entries go and
// are counted. Any thread adds; the adding thread pays for formatting its own
// entry and a short lock, so the link's I/O thread never waits on the window.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class DiagnosticsLog {
 public:
  // Where an entry comes from; the log window filters on it.
  enum class Source : uint8_t {
    Sent,      // a command, record or block to the processor
    Received,  // a reply from the processor
    Link,      // a link opened or went down, a search answer
    Console,   // an error or message the console showed the operator
    Video,     // the preview's decoder (libav) and stream counts
  };
  static constexpr int kSourceCount = 5;

  struct Entry {
    uint64_t seq = 0;  // 0 for the first entry the log ever took
    std::chrono::steady_clock::time_point at;
    Source source = Source::Console;
    std::string text;
  };

  static constexpr std::size_t kDefaultCapacity = 20000;

  explicit DiagnosticsLog(std::size_t capacity = kDefaultCapacity);
  DiagnosticsLog(const DiagnosticsLog&) = delete;
  DiagnosticsLog& operator=(const DiagnosticsLog&) = delete;

  void Add(Source source, std::string text);

  // The entries still held whose seq is `first` or later, oldest first.
  std::vector<Entry> Since(uint64_t first) const;
  std::vector<Entry> All() const { return Since(0); }
  // The seq the next entry will get.
  uint64_t next() const;
  // Entries the ring let go to make room.
  uint64_t dropped() const;

  // Gets every entry as it is added, in order, on the adding thread (qvctl
  // prints them). Set before other threads add.
  void SetEcho(std::function<void(const Entry&)> echo);

  // One line of text for an entry, as the export and qvctl --verbose write it:
  // "  12.345678 send SetWindowInput(7) to 110: 00 03 01", the time in
  // seconds since the log started.
  std::string Format(const Entry& entry) const;
  // When the entry came, in seconds since the log started.
  double SecondsOf(const Entry& entry) const;
  static std::string_view SourceTag(Source source);
  // Writes every entry held when called, one line each, to `path` (replaced
  // whole or left as it was). Returns "" or why it failed.
  std::string Export(const std::filesystem::path& path) const;

  // Adds "00 03 01" to `out`: at most `limit` bytes, then " …" when there were more.
  static void AppendHex(std::string& out, const uint8_t* bytes, std::size_t size,
                        std::size_t limit);

 private:
  const std::size_t capacity_;
  const std::chrono::steady_clock::time_point start_;
  mutable std::mutex mutex_;
  std::vector<Entry> ring_;  // guarded by mutex_; oldest at head_ once full
  std::size_t head_ = 0;
  uint64_t next_ = 0;
  uint64_t dropped_ = 0;
  std::function<void(const Entry&)> echo_;
};

}  // namespace qv
