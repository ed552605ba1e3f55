#include "platform/gettext/GettextPoReader.h"

#include <gettext-po.h>

#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace fc {

namespace {

// libgettextpo keeps the error handler of a read in globals and gives the callbacks no user data, so
// one read runs at a time and the callbacks find the result being filled through these.
std::mutex gReadMutex;
thread_local PoFile* tCurrent = nullptr;
thread_local std::jmp_buf* tFatal = nullptr;

constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

std::string Place(const char* filename, std::size_t line, const std::string& fallback) {
  std::string where = filename ? filename : fallback;
  if (line != kNoLine && line != 0) where += ":" + std::to_string(line);
  return where;
}

std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

void Record(int severity, const char* filename, std::size_t line, const char* text) noexcept {
  if (!tCurrent) return;
  try {
    tCurrent->problems.push_back(Place(filename, line, "") + ": " + Trimmed(text));
    if (severity != PO_SEVERITY_WARNING) tCurrent->hasErrors = true;
  } catch (...) {
    // Out of memory while reporting: the flag below still says the file is broken.
    if (severity != PO_SEVERITY_WARNING) tCurrent->hasErrors = true;
  }
}

void OnProblem(int severity, po_message_t, const char* filename, std::size_t line, std::size_t, int,
               const char* text) {
  Record(severity, filename, line, text);
  // The library must not continue after a fatal error: back to the read, which gives up on the file.
  if (severity == PO_SEVERITY_FATAL_ERROR && tFatal) std::longjmp(*tFatal, 1);
}

void OnProblem2(int severity, po_message_t, const char* filename1, std::size_t line1, std::size_t, int,
                const char* text1, po_message_t, const char* filename2, std::size_t line2, std::size_t, int,
                const char* text2) {
  // The second half points at the other message involved (the first definition of a duplicate); it is
  // only worth printing when it has a place.
  Record(severity, filename1, line1, text1);
  if (filename2 && line2 != kNoLine && line2 != 0) Record(PO_SEVERITY_WARNING, filename2, line2, text2);
  if (severity == PO_SEVERITY_FATAL_ERROR && tFatal) std::longjmp(*tFatal, 1);
}

const po_xerror_handler kHandler{OnProblem, OnProblem2};

// Holds no object with a destructor: a fatal error jumps back into this frame from inside the parser.
po_file_t ReadGuarded(const char* name) {
  std::jmp_buf env;
  tFatal = &env;
  if (setjmp(env) != 0) {
    tFatal = nullptr;
    return nullptr;
  }
  po_file_t file = po_file_read(name, &kHandler);
  tFatal = nullptr;
  return file;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The texts are used as they are, so a file that declares another encoding would show as garbage.
void CheckCharset(po_file_t file, const std::string& name, PoFile& out) {
  // Both come freshly allocated, whatever the const of the header says.
  char* header = const_cast<char*>(po_file_domain_header(file, nullptr));
  if (!header) return;
  char* type = po_header_field(header, "Content-Type");
  std::free(header);
  if (!type) return;
  std::string value = Lower(type);
  std::free(type);
  auto at = value.find("charset=");
  if (at == std::string::npos) return;
  std::string charset = value.substr(at + 8);
  charset = charset.substr(0, charset.find_first_of("; \t"));
  if (charset != "utf-8" && charset != "utf8") {
    out.problems.push_back(name + ": the header declares charset=" + charset + "; the game reads UTF-8 only");
    out.hasErrors = true;
  }
}

}  // namespace

PoFile GettextPoReader::Read(const std::filesystem::path& path) const {
  PoFile out;
  const std::string name = path.string();
  // The library reports a file it cannot open only through errno; opening it first gives the reason.
  if (std::FILE* probe = std::fopen(name.c_str(), "rb")) {
    std::fclose(probe);
  } else {
    out.problems.push_back(name + ": cannot be opened: " + std::strerror(errno));
    return out;
  }

  std::lock_guard lock(gReadMutex);
  tCurrent = &out;
  po_file_t file = ReadGuarded(name.c_str());
  tCurrent = nullptr;
  if (!file) {
    out.hasErrors = true;
    if (out.problems.empty()) out.problems.push_back(name + ": cannot be read: " + std::strerror(errno));
    return out;
  }
  out.opened = true;
  CheckCharset(file, name, out);
  po_message_iterator_t it = po_message_iterator(file, nullptr);
  while (po_message_t m = po_next_message(it)) {
    PoMessage msg;
    msg.msgid = po_message_msgid(m);
    const char* str = po_message_msgstr(m);
    msg.plural = po_message_msgid_plural(m) != nullptr;
    if (msg.plural) str = po_message_msgstr_plural(m, 0);
    msg.msgstr = str ? str : "";
    if (const char* ctxt = po_message_msgctxt(m)) msg.msgctxt = ctxt;
    msg.fuzzy = po_message_is_fuzzy(m) != 0;
    msg.obsolete = po_message_is_obsolete(m) != 0;
    out.messages.push_back(std::move(msg));
  }
  po_message_iterator_free(it);
  po_file_free(file);
  return out;
}

}  // namespace fc
