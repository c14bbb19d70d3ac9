/*
 * Keeps the declared modules and their public items, tracks which module is being read, records
 * per scope the modules UseModule opened, and turns a name into the key it is stored under.
 * OpenDeclaration registers a module and turns on public recording, so each Declared call adds the
 * item to that module's public set until CloseDeclaration. OpenModule then needs that earlier
 * declaration and marks it implemented, with recording off so the body's own items stay private.
 * Use and Declared refuse names that would clash, and Resolve looks in the own scope first, then
 * in used modules, then among builtins.
 */
#include "runtime/modules.h"

#include <algorithm>

namespace qblx::pbrun {

namespace {

// "m::x" as ("m", "x"), "#m::x" as ("m", "#x").
std::pair<std::string, std::string> Split(std::string_view low) {
  // Resolve calls this only for a name holding "::". Example: "#m::x" loses its '#', splits at
  // position 1 and gives ("m", "#x").
  const bool constant = !low.empty() && low[0] == '#';
  if (constant) low.remove_prefix(1);
  const size_t at = low.find("::");
  std::string item(constant ? "#" : "");
  item += low.substr(at + 2);
  return {std::string(low.substr(0, at)), item};
}

}  // namespace

std::string ModuleScopes::KeyIn(std::string_view module, std::string_view low) {
  // The main code keeps bare names. A constant's '#' moves to the front: KeyIn("m", "#x") gives
  // "#m::x".
  if (module.empty()) return std::string(low);
  std::string key;
  if (!low.empty() && low[0] == '#') {
    key = "#";
    low.remove_prefix(1);
  }
  key += module;
  key += "::";
  key += low;
  return key;
}

std::string ModuleScopes::OpenDeclaration(std::string_view low, std::string_view name) {
  if (InModule()) return "A module can't be declared inside another module.";
  // A name that has only been declared is refused just as well.
  if (modules_.count(std::string(low))) return "Module already declared: " + std::string(name) + ".";
  modules_[std::string(low)].name = name;
  current_ = low;
  currentName_ = name;
  // While this is set, Declared adds each item to this module's public set.
  declaring_ = true;
  return {};
}

void ModuleScopes::CloseDeclaration() {
  current_.clear();
  currentName_.clear();
  declaring_ = false;
}

std::string ModuleScopes::OpenModule(std::string_view low, std::string_view name) {
  if (InModule()) return "A module can't be declared inside another module.";
  const auto found = modules_.find(std::string(low));
  if (found == modules_.end())
    return "The module " + std::string(name) + " has no DeclareModule before it.";
  // A second Module block for the same declared module is refused.
  if (found->second.implemented) return "Module already declared: " + std::string(name) + ".";
  found->second.implemented = true;
  current_ = low;
  currentName_ = name;
  // Items declared in the module body are not made public.
  declaring_ = false;
  return {};
}

void ModuleScopes::CloseModule() { CloseDeclaration(); }

std::string ModuleScopes::Use(std::string_view low, std::string_view name, const Has& has) {
  const auto found = modules_.find(std::string(low));
  if (found == modules_.end()) return "Module not found: " + std::string(name) + ".";
  // A module that uses itself needs no check.
  if (low == current_) return {};
  // Lists are kept per scope: "" for the main code, the module's lower-case name otherwise.
  std::vector<std::string>& used = uses_[current_];
  if (std::find(used.begin(), used.end(), low) != used.end()) return {};
  for (const std::string& item : found->second.publicItems) {
    // Each public item is its kind letter followed by the bare name, as ItemKey builds it.
    const Item kind = Item(item[0]);
    const std::string bare = item.substr(1);
    // The clash is with a name already stored under this scope's own key.
    if (has && has(kind, Key(bare)))
      return "UseModule " + std::string(name) + " meets a name already declared here: " + bare + ".";
    // Two used modules must not make the same kind and name public.
    for (const std::string& other : used) {
      if (modules_[other].publicItems.count(item))
        return "UseModule " + std::string(name) + " meets a name module " + modules_[other].name +
               " already brings: " + bare + ".";
    }
  }
  // The module is added only after every check passes, so a refused Use leaves the list as it was.
  used.emplace_back(low);
  return {};
}

std::string ModuleScopes::Unuse(std::string_view low, std::string_view name) {
  if (!modules_.count(std::string(low))) return "Module not found: " + std::string(name) + ".";
  std::vector<std::string>& used = uses_[current_];
  // A known module that was never used is no error, and the call does nothing.
  used.erase(std::remove(used.begin(), used.end(), low), used.end());
  return {};
}

std::string ModuleScopes::Declared(Item kind, std::string_view low) {
  const std::string item = ItemKey(kind, low);
  if (declaring_) modules_[current_].publicItems.insert(item);
  const auto used = uses_.find(current_);
  // A scope that uses no module can meet no clash.
  if (used == uses_.end()) return {};
  for (const std::string& other : used->second) {
    const Module& m = modules_[other];
    if (m.publicItems.count(item))
      return "The name " + std::string(low) + " is already brought by UseModule " + m.name + ".";
  }
  return {};
}

std::string ModuleScopes::Resolve(Item kind, std::string_view low, const Has& has,
                                  const std::function<bool(std::string_view)>& builtin,
                                  std::string& error) const {
  // With no modules at all, the bare name is the key, and builtins are not asked.
  if (modules_.empty() && !IsQualified(low)) {
    std::string key(low);
    return has(kind, key) ? key : std::string();
  }
  if (IsQualified(low)) {
    const auto [module, item] = Split(low);
    const auto found = modules_.find(module);
    if (found == modules_.end()) {
      error = "Module not found: " + module + ".";
      return {};
    }
    const std::string key = KeyIn(module, item);
    // Inside its own module a private item is reachable through the qualified name; elsewhere it
    // must be public.
    if ((module == current_ || found->second.publicItems.count(ItemKey(kind, item))) && has(kind, key))
      return key;
    return {};
  }
  // The scope's own item comes first and hides any item of the same name in a used module.
  std::string own = Key(low);
  if (has(kind, own)) return own;
  if (const auto used = uses_.find(current_); used != uses_.end()) {
    for (const std::string& other : used->second) {
      const auto m = modules_.find(other);
      // Only public items count, and the first module in the order of the Use calls that holds the
      // name wins.
      if (m == modules_.end() || !m->second.publicItems.count(ItemKey(kind, low))) continue;
      std::string key = KeyIn(other, low);
      if (has(kind, key)) return key;
    }
  }
  // Builtins are asked only inside a module, and they keep their bare name as the key.
  if (InModule() && builtin && builtin(low)) return std::string(low);
  return {};
}

}  // namespace qblx::pbrun
