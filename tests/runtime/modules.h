// Module scopes: which module the code being read belongs to, what each
// DeclareModule makes public, and which modules UseModule has opened where.
// Items of a module are kept under "module::name" ("#module::name" for a
// constant); the main code's under their bare name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qblx::pbrun {

// The kinds of item a module can make public.
enum class Item : char {
  Constant = 'c',
  Structure = 's',
  Prototype = 't',
  Procedure = 'p',
  Variable = 'v',
  Macro = 'm',
  Interface = 'i',
  Label = 'l',
  Enumeration = 'e',
};

class ModuleScopes {
 public:
  // Whether an item of a kind is stored under a key.
  using Has = std::function<bool(Item, const std::string&)>;

  // The module being read ("" in the main code) and its name as written.
  const std::string& Current() const { return current_; }
  const std::string& CurrentName() const { return currentName_; }
  bool InModule() const { return !current_.empty(); }
  bool Declaring() const { return declaring_; }

  // Each returns an error text, empty when the step is allowed.
  std::string OpenDeclaration(std::string_view low, std::string_view name);
  void CloseDeclaration();
  std::string OpenModule(std::string_view low, std::string_view name);
  void CloseModule();
  // `has` tells the items already stored, for the conflicts UseModule meets.
  std::string Use(std::string_view low, std::string_view name, const Has& has);
  std::string Unuse(std::string_view low, std::string_view name);

  // The key under which an item declared here is stored.
  std::string Key(std::string_view low) const { return KeyIn(current_, low); }
  static std::string KeyIn(std::string_view module, std::string_view low);
  static bool IsQualified(std::string_view low) { return low.find("::") != std::string_view::npos; }

  // Notes an item declared here: public when inside DeclareModule. An error
  // text when a module opened with UseModule already makes the name public.
  std::string Declared(Item kind, std::string_view low);

  // The key a name used here stands for, of the first scope that holds it:
  // the module's (or main code's) own items, the modules it uses, then what
  // `builtin` accepts under the bare name. Empty when none holds it; `error`
  // is set for a module name that is not known.
  std::string Resolve(Item kind, std::string_view low, const Has& has,
                      const std::function<bool(std::string_view)>& builtin, std::string& error) const;

  bool IsModule(std::string_view low) const { return modules_.count(std::string(low)) != 0; }

 private:
  struct Module {
    std::string name;
    bool implemented = false;
    std::unordered_set<std::string> publicItems;  // kind letter + bare name
  };
  static std::string ItemKey(Item kind, std::string_view low) {
    return std::string(1, char(kind)) + std::string(low);
  }

  std::unordered_map<std::string, Module> modules_;
  std::unordered_map<std::string, std::vector<std::string>> uses_;  // per scope
  std::string current_, currentName_;
  bool declaring_ = false;
};

}  // namespace qblx::pbrun
