/*
 * Runs the loaded scene frame by frame and swaps in another when asked. RunFrame drives input,
 * component steps, routines, animation and drawing in a fixed order, and FinishPendingLoads then
 * turns load requests into ReplaceScene calls. A background load crosses threads: the worker
 * started by LoadSceneAsync only parses the file, and an atomic flag hands the document to the
 * main thread, which builds the scene. Assets, compiled templates and controllers are kept in
 * caches keyed by name.
 */
#include "platform/Engine.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/Ads.h"
#include "platform/Animator.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/SceneBuilder.h"

namespace fc {

Engine::Engine(const Registry& registry, Services services, std::filesystem::path assetsDir)
    : registry_(registry), services_(services), assets_(std::move(assetsDir)) {
  scheduler_.SetErrorHandler(
      [this](Component* owner, std::exception_ptr e) { ReportError(owner, "routine", std::move(e)); });
}

Engine::~Engine() {
  // Each worker writes through a raw pointer to its load, so it is joined before the loads are
  // released. Destroying a thread that is still joinable would end the program.
  for (auto& l : asyncLoads_)
    if (l->worker_.joinable()) l->worker_.join();
  // Ended by hand while the other members are alive: in the implicit order the caches, declared
  // after scene_, would be destroyed before it.
  scene_.reset();
}

TextContext Engine::Text() const {
  TextContext t;
  if (services_.device) t.numbers = &services_.device->CurrentLocale().Numbers();
  return t;
}

// Rethrows the stored exception to get at its text. The line reads "Error in TYPE on OBJECT
// (phase): reason"; the object is left out for a component without one, and a null component is
// reported as the engine.
void Engine::ReportError(const Component* c, std::string_view phase, std::exception_ptr e) {
  std::string what;
  try {
    std::rethrow_exception(std::move(e));
  } catch (const std::exception& ex) {
    what = ex.what();
  } catch (...) {
    what = "unknown error";
  }
  std::string line = "Error in ";
  line += c ? c->TypeName() : std::string("the engine");
  if (c && c->object_) {
    line += " on ";
    line += c->Object().Name();
  }
  line += " (";
  line += phase;
  line += "): ";
  line += what;
  if (services_.log) services_.log->Write(line);
}

nlohmann::json Engine::ParseJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(file.string() + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    std::size_t upto = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < upto; ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string reason = e.what();
    // Cuts the library's own prefix, whose position would repeat the one worked out above.
    if (auto p = reason.find("error: "); p != std::string::npos)
      reason = reason.substr(p + 7);
    else if (auto q = reason.rfind(": "); q != std::string::npos)
      reason = reason.substr(q + 2);
    throw SceneError(file.string() + ": line " + std::to_string(line) + ", column " + std::to_string(col) +
                     ": " + reason);
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ("1E8888") is an out_of_range, which says no position.
    std::string reason = e.what();
    if (auto p = reason.find("] "); p != std::string::npos) reason = reason.substr(p + 2);
    throw SceneError(file.string() + ": " + reason);
  }
}

// A returned reference stays good while the cache grows, because unordered_map does not move its
// elements and no entry is erased. A file that fails to parse leaves no entry, so the next call
// reads it again.
const nlohmann::json& Engine::Asset(std::string_view folder, std::string_view name) {
  std::string key = std::string(folder) + "/" + std::string(name);
  auto it = assetCache_.find(key);
  if (it != assetCache_.end()) return it->second;
  if (!IsAssetName(name))
    throw SceneError("no " + std::string(folder) + " asset named '" + std::string(name) + "'");
  std::filesystem::path file = assets_ / std::string(folder) / (std::string(name) + ".json");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec))
    throw SceneError("no " + std::string(folder) + " asset named '" + std::string(name) + "' (" +
                     file.string() + ")");
  return assetCache_.emplace(key, ParseJsonFile(file)).first->second;
}

bool Engine::IsAssetName(std::string_view name) {
  // A name, never a path: nothing outside the asset folders is read.
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// Leaves the JSON in the cache, so a following Instantiate does not read the file again. A
// malformed file counts as no template too, since its parse error is also a SceneError.
bool Engine::HasTemplate(std::string_view templateName) {
  try {
    Asset("prefabs", templateName);
    return true;
  } catch (const SceneError&) {
    return false;
  }
}

// Building and setups come first, on a scene not yet installed, so an error in either leaves the
// current scene running.
void Engine::ReplaceScene(const std::string& name, const nlohmann::json& doc) {
  std::unique_ptr<Scene> next = SceneBuilder::BuildScene(*this, name, doc);
  for (auto& setup : setups_) {
    try {
      setup(*next);
    } catch (const std::exception& e) {
      throw SceneError("scene " + name + ": " + e.what());
    }
  }
  scene_.reset();        // the old scene ends: its objects are removed and its routines die
  scheduler_.KillAll();  // every routine had an owner in that scene; none may ever be resumed
  scene_ = std::move(next);
  // Comes after scene_ is set, so that steps run here which ask for CurrentScene get the new
  // scene.
  scene_->MakeAllLive();
}

void Engine::LoadSceneNow(const std::string& name) {
  // Drops an earlier LoadScene request, which would otherwise replace this scene at the next
  // frame.
  pendingLoad_.clear();
  const nlohmann::json& doc = Asset("scenes", name);
  ReplaceScene(name, doc);
}

// Only records the name, so the last of several requests in a frame wins.
void Engine::LoadScene(std::string name) {
  pendingLoad_ = std::move(name);
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->name_ = name;
  if (!IsAssetName(name)) {
    // No thread is started: the load is marked parsed with its error and fails in
    // FinishPendingLoads like one whose file is missing.
    load->parseError_ = "no scenes asset named '" + name + "'";
    load->parsed_ = true;
  } else {
    std::filesystem::path file = assets_ / "scenes" / (name + ".json");
    SceneLoad* raw = load.get();  // the engine keeps the load until the worker has been joined
    // The worker has its own copies of the path and name and stays away from assetCache_, which
    // has no lock. The file is therefore parsed here even when Asset already holds it.
    load->worker_ = std::thread([raw, file, name] {
      try {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
          throw SceneError("no scenes asset named '" + name + "' (" + file.string() + ")");
        raw->doc_ = ParseJsonFile(file);
      } catch (const std::exception& e) {
        raw->parseError_ = e.what();
      }
      // Set after a failure too; otherwise FinishPendingLoads would keep skipping the load
      // whenever waitForLoads_ is off.
      raw->parsed_ = true;
    });
  }
  asyncLoads_.push_back(load);
  return load;
}

void Engine::FinishBackgroundLoad(SceneLoad& load) {
  // With waitForLoads_ on, the worker may still be parsing; the join makes its results complete
  // before they are read.
  if (load.worker_.joinable()) load.worker_.join();
  std::string error = std::move(load.parseError_);
  if (error.empty()) {
    try {
      ReplaceScene(load.name_, load.doc_);
      // Set after ReplaceScene returns, so the new scene's creation steps still see the load as
      // not done.
      load.done_ = true;
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  load.doc_ = nlohmann::json();
  if (!error.empty()) {
    load.failed_ = true;
    load.error_ = error;
    if (services_.log) services_.log->Write("Scene " + load.name_ + " could not be loaded: " + error);
  }
}

void Engine::FinishPendingLoads() {
  for (std::size_t i = 0; i < asyncLoads_.size();) {
    std::shared_ptr<SceneLoad> load = asyncLoads_[i];  // kept while the scene that asked for it ends
    if (!load->parsed_ && !waitForLoads_) {
      ++i;
      continue;
    }
    // Taken out before it is finished, since code run by the new scene may add loads to this
    // vector. The index stays put because the next load has moved into this place.
    asyncLoads_.erase(asyncLoads_.begin() + static_cast<std::ptrdiff_t>(i));
    FinishBackgroundLoad(*load);
  }
  // Handled after the background loads, so a scene requested by name replaces any they have just
  // installed.
  if (!pendingLoad_.empty()) {
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    try {
      LoadSceneNow(name);
    } catch (const std::exception& e) {
      if (services_.log) services_.log->Write("Scene " + name + " could not be loaded: " + e.what());
    }
  }
}

void Engine::RunFrame(Ticks dt) {
  if (paused_) return;
  if (!pendingLoad_.empty()) FinishPendingLoads();  // asked for between frames
  inFrame_ = true;
  now_ += dt;
  deltaSeconds_ = static_cast<float>(TicksToSeconds(dt));
  ++frames_;
  if (services_.log) services_.log->NewFrame();
  scheduler_.SetNow(now_);
  if (services_.clock) services_.clock->AdvanceWithGame(dt);
  input_.BeginFrame();
  // The advertising service's outcome reaches the game here, on the main thread, before the frame's steps.
  if (services_.ads) services_.ads->Dispatch();
  // LoadScene leaves scene_ alone during these steps. LoadSceneNow would destroy the scene under
  // them, which is why it belongs between frames.
  if (scene_) {
    scene_->RunPendingStarts();
    if (onPointer) onPointer();
    scene_->RunFrameSteps();
    scheduler_.ResumeFrame();
    scene_->RunAnimation(DeltaTime());
    if (onDraw) onDraw();
    scheduler_.ResumeEndOfFrame();
    scene_->ProcessRemovals();
  }
  inFrame_ = false;
  FinishPendingLoads();
}

// A repeated value is dropped, so the scene hears of changes only. The flag is set first, so
// Paused already gives the new answer during the broadcast.
void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  if (scene_) scene_->BroadcastPause(paused);
}

SceneObject* Engine::Instantiate(std::string_view templateName, SceneObject* parent) {
  if (!scene_) throw SceneError("no scene is loaded");
  auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    const nlohmann::json& doc = Asset("prefabs", templateName);  // throws for a name with no template
    it = templates_.emplace(std::string(templateName), SceneBuilder::Compile(*this, doc)).first;
  }
  SceneObject* copy =
      it->second
          ? SceneBuilder::BuildCompiledCopy(*this, *scene_, *it->second, parent, templateName)
          : SceneBuilder::BuildCopy(*this, *scene_, Asset("prefabs", templateName), parent, templateName);
  // Creation steps may call Instantiate themselves and make templates_ rehash, which invalidates
  // iterators, so `it` must not be used after this.
  scene_->MakeLive(*copy);
  return copy;
}

void Engine::Remove(SceneObject* object) {
  if (scene_ && object) scene_->Remove(object);
}

// A registered factory takes precedence over a JSON asset of the same name. The controller is
// cached only once made, so a failure is tried again at the next call.
std::shared_ptr<const AnimController> Engine::Controller(std::string_view name) {
  auto it = controllers_.find(std::string(name));
  if (it != controllers_.end()) return it->second;
  std::shared_ptr<const AnimController> c;
  if (const auto* f = registry_.FindController(name)) {
    c = (*f)(*this);
  } else {
    c = ParseAnimController(Asset("animations", name), std::string(name));
  }
  controllers_.emplace(std::string(name), c);
  return c;
}

}  // namespace fc
