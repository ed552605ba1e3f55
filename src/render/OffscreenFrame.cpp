/*
 * Draws scenes without a window and gives the result as a PNG or as single pixels. The renderer
 * draws into one surface held in memory, and presenting completes the drawing there before SavePng
 * or Pixel reads it. A PNG is first encoded wholly into memory and only then written to disk, so a
 * failed encoding touches no file.
 */
#include "render/OffscreenFrame.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "render/FrameRenderer.h"

namespace fc {

OffscreenFrame::OffscreenFrame(int width, int height, const FontFaces& faces) : w_(width), h_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) throw std::runtime_error(std::string("cannot make a drawing surface: ") + SDL_GetError());
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    SDL_FreeSurface(surface_);
    throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
  }
  // The destructor does not run for an object whose constructor threw, so the renderer and the
  // surface are released here.
  try {
    frame_ = std::make_unique<FrameRenderer>(renderer_, faces);
    frame_->DrawWorldInto([s = surface_] { return s; });
  } catch (...) {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    throw;
  }
}

OffscreenFrame::~OffscreenFrame() {
  frame_.reset();  // its textures belong to the renderer
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void OffscreenFrame::Draw(const Scene& scene) {
  frame_->Draw(scene, w_, h_);
  // SDL may hold draw calls back in a queue; presenting carries them out on the surface.
  SDL_RenderPresent(renderer_);
}

void OffscreenFrame::Finish() {
  SDL_RenderPresent(renderer_);
}

namespace {

// SDL_image writes through an SDL_RWops; this one gathers the bytes in memory, so that the file is
// written in one place where every error is seen.
struct MemorySink {
  std::vector<unsigned char> bytes;
  // Where the next write goes; a seek may put it past the end of bytes.
  std::size_t at = 0;
};

MemorySink& SinkOf(SDL_RWops* rw) {
  return *static_cast<MemorySink*>(rw->hidden.unknown.data1);
}

// The callbacks are plain C functions without captures, so they reach the sink through data1. It
// is borrowed: it must outlive the SDL_RWops, and closing frees only the latter.
SDL_RWops* OpenSink(MemorySink& sink) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(SinkOf(r).bytes.size()); };
  rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
    MemorySink& m = SinkOf(r);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                                : static_cast<Sint64>(m.bytes.size());
    // Checked before the position changes, so a failed seek leaves it alone; SDL_SetError returns
    // -1.
    if (base + offset < 0) return SDL_SetError("seek before the start");
    m.at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(m.at);
  };
  rw->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
  rw->write = [](SDL_RWops* r, const void* data, std::size_t size, std::size_t count) -> std::size_t {
    MemorySink& m = SinkOf(r);
    const std::size_t n = size * count;
    // Grows only for what reaches past the end: 4 bytes at 98 of 100 make 102, while a write
    // further back replaces bytes and keeps the rest.
    if (m.bytes.size() < m.at + n) m.bytes.resize(m.at + n);
    std::memcpy(m.bytes.data() + m.at, data, n);
    m.at += n;
    return count;
  };
  rw->close = [](SDL_RWops* r) -> int {
    SDL_FreeRW(r);
    return 0;
  };
  return rw;
}

std::string ErrnoText() {
  return std::strerror(errno);
}

// Written beside the file and renamed over it once complete and synced: a full disk or a kill leaves
// the file as it was (or absent), never a cut picture.
bool WriteReplacing(const std::filesystem::path& file, const std::vector<unsigned char>& bytes,
                    std::string* error) {
  static std::atomic<unsigned> counter{0};
  // The process id separates processes and the counter separates calls within one; O_EXCL below
  // refuses a name already there.
  const std::string temp =
      file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (error) *error = ErrnoText();
    return false;
  }
  bool ok = true;
  std::string why;
  // One write may take only part: after 4096 of 10000 bytes the next starts at 4096. An
  // interrupted call is repeated, while a result of 0 ends the loop, which could otherwise spin
  // for ever.
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      ok = false;
      why = n < 0 ? ErrnoText() : "nothing more could be written";
    }
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    why = ErrnoText();
  }
  // Closed after a failure too, but then the first reason is kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = ErrnoText();
  }
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    why = ErrnoText();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    // The reason was copied before unlink could change errno.
    if (error) *error = why;
  }
  return ok;
}

}  // namespace

bool OffscreenFrame::SavePng(const std::filesystem::path& file, std::string* error) const {
  MemorySink sink;
  SDL_RWops* rw = OpenSink(sink);
  // The 0 tells SDL_image not to close rw, so both ways out do it here.
  if (!rw || IMG_SavePNG_RW(surface_, rw, 0) != 0) {
    // SDL_image reports its errors through SDL_GetError.
    if (error) *error = std::string("cannot make the PNG: ") + SDL_GetError();
    if (rw) SDL_RWclose(rw);
    return false;
  }
  SDL_RWclose(rw);
  return WriteReplacing(file, sink.bytes, error);
}

std::uint32_t OffscreenFrame::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  // Rows are pitch bytes apart, which may be more than 4 * w_. The mask drops alpha: 0xff70dc78
  // gives 0x70dc78. Outside the frame the answer is 0, the same as black.
  const auto* row =
      static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffffu;
}

}  // namespace fc
