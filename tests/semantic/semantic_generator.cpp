#include "semantic/semantic_generator.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <set>

namespace qblx::semantic {
namespace {

enum class Vis { kPrivate, kProtect, kPublic };
enum class Ty { kNone, kInt, kStr };

struct Value {
  Ty ty = Ty::kInt;
  int64_t i = 0;
  std::string s;
};

Value Int(int64_t i) { return Value{Ty::kInt, i, {}}; }
Value Text(std::string s) { return Value{Ty::kStr, 0, std::move(s)}; }

std::string Shown(const Value& v) { return v.ty == Ty::kStr ? v.s : std::to_string(v.i); }
std::string Literal(const Value& v) { return v.ty == Ty::kStr ? '"' + v.s + '"' : std::to_string(v.i); }

struct Attr {
  std::string name;  // as the uses write it: "size", "title$", "peer"
  Ty ty = Ty::kInt;
  Vis vis = Vis::kPrivate;
  int owner = -1;
  int peer = -1;        // for a pointer attribute: the class it points to
  bool dollar = false;  // a string written name$ rather than name.s
  bool hasDefault = false;
  Value value;  // the default, else 0 or ""
};

struct Param {
  std::string name;  // with "$" for a string
  Ty ty = Ty::kInt;
  bool hasDefault = false;
  Value value;
};

// A method as the objects see it: a name with its parameters, introduced by
// one class and implemented (or overridden) by it and its descendants.
struct Slot {
  std::string name;
  int owner = -1;
  Vis vis = Vis::kPublic;
  Ty ret = Ty::kNone;
  std::vector<Param> params;
  bool abstract = false;
  bool init = false;
  bool release = false;
  int rank = 0;  // a body calls only slots of a smaller rank (Parent\ also its own)

  size_t Required() const {
    size_t n = 0;
    while (n < params.size() && !params[n].hasDefault) ++n;
    return n;
  }
};

// Where a member is reached: This, an object variable, the With object, a
// pointer attribute of an object variable or of This.
struct Ref {
  enum Kind { kThis, kVar, kWith, kChain, kThisChain } kind = kThis;
  int var = -1;
  int attr = -1;
};

struct Expr {
  enum Kind { kLit, kParam, kField, kCall, kParentCall, kAdd, kSub, kStrOf, kConcat } kind = kLit;
  Value lit;
  int index = -1;  // the parameter, attribute or slot
  Ref ref;
  std::vector<Expr> kids;  // arguments or operands
};

struct Stmt {
  enum Kind { kAssign, kAddTo, kDebug, kCall, kWith, kReturn, kNew, kFree, kDebugVar, kLink, kIf, kRun };
  Kind kind = kDebug;
  Ref ref;
  int attr = -1;
  Expr expr;
  std::vector<Stmt> body;  // of a With block, or of an If on the pointer attribute `attr`
  int var = -1;            // kNew, kFree, kDebugVar, kLink
  int cls = -1;            // kNew: the class made
  std::vector<Expr> args;  // kNew
  int target = -1;         // kLink: the variable stored; kRun: the procedure
  std::string declare;     // kNew: "", "Define " or "Global " before a declaration line
  bool split = false;      // kNew: declared on a line of its own first
};

struct Impl {
  int slot = -1;
  int cls = -1;
  std::vector<Stmt> body;
};

struct Class {
  std::string name;
  int parent = -1;
  bool singleton = false;
  bool concrete = true;
  std::vector<int> attrs;     // own, in declaration order
  std::vector<int> impls;     // own method bodies
  std::vector<int> abstracts; // own abstract slots
  std::vector<int> order;     // members in source order: attr a as a, impl k as 1000 + k, abstract s as 2000 + s
};

struct Var {
  std::string name;    // as the uses write it: "*v0", "hl1()\\obj"
  bool local = false;  // declared with Protected in a procedure
  // Held in a structure, list, map or array element: `setup` declares the
  // holder, and the object is stored without a declaration of its own.
  bool held = false;
  std::string setup;
  int type = -1;  // the class it is declared with
  int cls = -1;   // the class of its object
};

struct Model {
  std::vector<Class> classes;
  std::vector<Attr> attrs;
  std::vector<Slot> slots;
  std::vector<Impl> impls;
  std::vector<Var> vars;
  std::vector<std::vector<Stmt>> procedures;  // Procedure SceneK() with their bodies
  std::vector<Stmt> main;
  std::set<int> holders;  // the classes with Hold and Nest structures

  bool IsAncestorOrSelf(int ancestor, int cls) const {
    for (int c = cls; c >= 0; c = classes[size_t(c)].parent)
      if (c == ancestor) return true;
    return false;
  }
  // The body that runs for `slot` on an object of class `cls`: the nearest
  // one up the chain.
  int Dispatch(int slot, int cls) const {
    for (int c = cls; c >= 0; c = classes[size_t(c)].parent)
      for (int k : classes[size_t(c)].impls)
        if (impls[size_t(k)].slot == slot) return k;
    return -1;
  }
  // The nearest Init (or Release) body up the chain.
  int Special(int cls, bool init) const {
    for (int c = cls; c >= 0; c = classes[size_t(c)].parent)
      for (int k : classes[size_t(c)].impls) {
        const Slot& s = slots[size_t(impls[size_t(k)].slot)];
        if (init ? s.init : s.release) return k;
      }
    return -1;
  }
};

// ---------------------------------------------------------------------------
// The model's run of a program.

class Machine {
 public:
  explicit Machine(const Model& model) : m_(model), vars_(model.vars.size(), 0) {}

  std::vector<std::string> Run() {
    Frame top;
    for (const Stmt& stmt : m_.main) Exec(stmt, top);
    return out_;
  }

 private:
  struct Object {
    int cls = -1;
    std::vector<Value> attrs;  // by attribute number
  };
  struct Frame {
    int self = 0;  // objects are numbered from 1; 0 is no object
    int with = 0;
    int implCls = -1;
    std::vector<Value> params;
    bool returned = false;
    Value result;
  };

  int Resolve(const Ref& ref, const Frame& f) const {
    switch (ref.kind) {
      case Ref::kThis: return f.self;
      case Ref::kWith: return f.with;
      case Ref::kVar: return vars_[size_t(ref.var)];
      case Ref::kChain: return int(Obj(vars_[size_t(ref.var)]).attrs[size_t(ref.attr)].i);
      case Ref::kThisChain: return int(Obj(f.self).attrs[size_t(ref.attr)].i);
    }
    return 0;
  }
  Object& Obj(int id) { return objects_[size_t(id - 1)]; }
  const Object& Obj(int id) const { return objects_[size_t(id - 1)]; }

  Value Call(int impl, int self, const std::vector<Expr>& args, Frame& caller) {
    Frame f;
    f.self = self;
    f.implCls = m_.impls[size_t(impl)].cls;
    const Slot& slot = m_.slots[size_t(m_.impls[size_t(impl)].slot)];
    for (size_t k = 0; k < slot.params.size(); ++k)
      f.params.push_back(k < args.size() ? Eval(args[k], caller) : slot.params[k].value);
    for (const Stmt& stmt : m_.impls[size_t(impl)].body) {
      Exec(stmt, f);
      if (f.returned) return f.result;
    }
    return slot.ret == Ty::kStr ? Text("") : Int(0);
  }

  Value Eval(const Expr& e, Frame& f) {
    switch (e.kind) {
      case Expr::kLit: return e.lit;
      case Expr::kParam: return f.params[size_t(e.index)];
      case Expr::kField: return Obj(Resolve(e.ref, f)).attrs[size_t(e.index)];
      case Expr::kCall: {
        const int self = Resolve(e.ref, f);
        return Call(m_.Dispatch(e.index, Obj(self).cls), self, e.kids, f);
      }
      case Expr::kParentCall: {
        const int parent = m_.classes[size_t(f.implCls)].parent;
        const Slot& slot = m_.slots[size_t(e.index)];
        const int impl = slot.init ? m_.Special(parent, true)
                         : slot.release ? m_.Special(parent, false)
                                        : m_.Dispatch(e.index, parent);
        return Call(impl, f.self, e.kids, f);
      }
      case Expr::kAdd: {
        const int64_t a = Eval(e.kids[0], f).i;
        return Int(a + Eval(e.kids[1], f).i);
      }
      case Expr::kSub: {
        const int64_t a = Eval(e.kids[0], f).i;
        return Int(a - Eval(e.kids[1], f).i);
      }
      case Expr::kStrOf: return Text(std::to_string(Eval(e.kids[0], f).i));
      case Expr::kConcat: {
        std::string a = Eval(e.kids[0], f).s;
        return Text(a + Eval(e.kids[1], f).s);
      }
    }
    return Int(0);
  }

  void Exec(const Stmt& s, Frame& f) {
    switch (s.kind) {
      case Stmt::kAssign: {
        const int self = Resolve(s.ref, f);
        Value v = Eval(s.expr, f);
        Obj(self).attrs[size_t(s.attr)] = std::move(v);
        break;
      }
      case Stmt::kAddTo: {
        const int self = Resolve(s.ref, f);
        const int64_t v = Eval(s.expr, f).i;
        Obj(self).attrs[size_t(s.attr)].i += v;
        break;
      }
      case Stmt::kDebug: out_.push_back(Shown(Eval(s.expr, f))); break;
      case Stmt::kCall: Eval(s.expr, f); break;
      case Stmt::kWith: {
        Frame inner = f;
        inner.with = Resolve(s.ref, f);
        for (const Stmt& stmt : s.body) Exec(stmt, inner);
        break;
      }
      case Stmt::kReturn:
        f.result = Eval(s.expr, f);
        f.returned = true;
        break;
      case Stmt::kNew: New(s, f); break;
      case Stmt::kFree: {
        const int id = vars_[size_t(s.var)];
        if (m_.classes[size_t(Obj(id).cls)].singleton) break;
        const int release = m_.Special(Obj(id).cls, false);
        if (release >= 0) Call(release, id, {}, f);
        vars_[size_t(s.var)] = 0;
        break;
      }
      case Stmt::kDebugVar: out_.push_back(std::to_string(vars_[size_t(s.var)])); break;
      case Stmt::kIf:
        if (Obj(f.self).attrs[size_t(s.attr)].i != 0)
          for (const Stmt& stmt : s.body) Exec(stmt, f);
        break;
      case Stmt::kRun: {
        Frame inner;
        for (const Stmt& stmt : m_.procedures[size_t(s.target)]) Exec(stmt, inner);
        break;
      }
      case Stmt::kLink:
        Obj(vars_[size_t(s.var)]).attrs[size_t(s.attr)] = Int(s.target < 0 ? 0 : vars_[size_t(s.target)]);
        break;
    }
  }

  void New(const Stmt& s, Frame& f) {
    const Class& c = m_.classes[size_t(s.cls)];
    if (c.singleton) {
      auto found = singletons_.find(s.cls);
      if (found != singletons_.end()) {
        vars_[size_t(s.var)] = found->second;
        return;
      }
    }
    Object object;
    object.cls = s.cls;
    object.attrs.resize(m_.attrs.size());
    for (size_t a = 0; a < m_.attrs.size(); ++a) object.attrs[a] = m_.attrs[a].value;
    objects_.push_back(std::move(object));
    const int id = int(objects_.size());
    if (c.singleton) singletons_[s.cls] = id;
    vars_[size_t(s.var)] = id;
    const int init = m_.Special(s.cls, true);
    if (init >= 0) Call(init, id, s.args, f);
  }

  const Model& m_;
  std::vector<Object> objects_;
  std::vector<int> vars_;
  std::map<int, int> singletons_;
  std::vector<std::string> out_;
};

// ---------------------------------------------------------------------------
// Drawing a program.

const std::vector<std::string> kClassNames = {
    "Shape", "Circle", "Node", "Animal", "Engine", "Sensor", "Account", "Player",
    "Widget", "Button", "Motor", "Logger", "Vessel", "Garden", "Ledger", "Tower"};
const std::vector<std::string> kMethodNames = {
    "Draw",  "Move",  "Grow",   "Reset", "Total", "Scale", "Shift", "Label",  "Store",
    "Fetch", "Count", "Apply",  "Touch", "Build", "Check", "Merge", "Split",  "Report",
    "Paint", "Climb", "Rotate", "Bend",  "Pack",  "Weigh", "Sort",  "Follow", "Gather",
    "Mix",   "Turn",  "Pulse",  "Greet", "Blend", "Trace", "Tally", "Stamp",  "Swap"};
const std::vector<std::string> kAttrNames = {
    "size",  "width",  "height", "level", "speed", "score", "depth", "weight", "amount",
    "steps", "rounds", "ticks",  "limit", "phase", "delta", "turns", "marks",  "base",
    "title", "grade",  "tag",    "note",  "owner", "motto", "prefix", "word"};
const std::vector<std::string> kWords = {"red", "blue", "alpha", "beta", "one", "two", "sun", "moon"};

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {
    methodNames_ = kMethodNames;
    attrNames_ = kAttrNames;
    classNames_ = kClassNames;
    std::shuffle(methodNames_.begin(), methodNames_.end(), random_);
    std::shuffle(attrNames_.begin(), attrNames_.end(), random_);
    std::shuffle(classNames_.begin(), classNames_.end(), random_);
  }

  Model Draw() {
    const int classes = 2 + Below(4);
    for (int c = 0; c < classes; ++c) DrawClass(c);
    DrawMain();
    return std::move(m_);
  }

 private:
  int Below(int n) { return n <= 1 ? 0 : int(random_() % uint32_t(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& pool) { return pool[size_t(Below(int(pool.size())))]; }

  std::string NextMethodName() { return methodNames_[nextMethod_++ % methodNames_.size()]; }

  Value RandomValue(Ty ty) { return ty == Ty::kStr ? Text(Pick(kWords)) : Int(Below(15)); }

  Ty RandomType() { return Chance(70) ? Ty::kInt : Ty::kStr; }

  Vis RandomVis() {
    const int r = Below(10);
    return r < 4 ? Vis::kPublic : r < 7 ? Vis::kProtect : Vis::kPrivate;
  }

  std::vector<Param> RandomParams(int most, bool defaults) {
    std::vector<Param> params;
    const int n = Below(most + 1);
    bool defaulted = false;
    static const char* kNames[] = {"a", "b", "n", "k"};
    for (int p = 0; p < n; ++p) {
      Param param;
      param.ty = Chance(80) ? Ty::kInt : Ty::kStr;
      param.name = std::string(kNames[p]) + (param.ty == Ty::kStr ? "$" : "");
      param.value = param.ty == Ty::kStr ? Text("") : Int(0);
      if (defaults && (defaulted || Chance(35))) {
        defaulted = true;
        param.hasDefault = true;
        param.value = RandomValue(param.ty);
      }
      params.push_back(param);
    }
    return params;
  }

  // Members visible through This in a method of class c.
  std::vector<int> VisibleAttrs(int c, Ty ty) const {
    std::vector<int> found;
    for (int k = c; k >= 0; k = m_.classes[size_t(k)].parent)
      for (int a : m_.classes[size_t(k)].attrs) {
        const Attr& attr = m_.attrs[size_t(a)];
        if ((k == c || attr.vis != Vis::kPrivate) && attr.ty == ty && attr.peer < 0)
          found.push_back(a);
      }
    return found;
  }
  // Slots of class c's chain that `visible` admits.
  template <typename Admit>
  std::vector<int> ChainSlots(int c, Admit admit) const {
    std::vector<int> found;
    for (int k = c; k >= 0; k = m_.classes[size_t(k)].parent)
      for (size_t s = 0; s < m_.slots.size(); ++s)
        if (m_.slots[s].owner == k && admit(k, m_.slots[s])) found.push_back(int(s));
    return found;
  }

  // --- expressions in a method body of class c, slot rank r -------------

  struct Scope {
    int cls = -1;                 // the class of the method (-1 at the main level)
    int rank = 0;                 // the rank of the method's slot
    const std::vector<Param>* params = nullptr;
    int slot = -1;                // the method's slot
    Ref self;                     // how the object is reached: This, the With object, a variable
    std::vector<int> staticTypes; // at the main level: the class each variable is declared with
  };

  Expr Lit(Ty ty) { return Expr{Expr::kLit, RandomValue(ty), -1, {}, {}}; }

  std::vector<Expr> Arguments(const Slot& slot, const Scope& scope, size_t count) {
    std::vector<Expr> args;
    for (size_t k = 0; k < count; ++k) args.push_back(Simple(slot.params[k].ty, scope));
    return args;
  }
  size_t ArgumentCount(const Slot& slot) {
    return slot.Required() + size_t(Below(int(slot.params.size() - slot.Required()) + 1));
  }

  // A call-free expression of type ty.
  Expr Simple(Ty ty, const Scope& scope) {
    const int r = Below(10);
    if (r < 3 && scope.params) {
      for (size_t k = 0; k < scope.params->size(); ++k)
        if ((*scope.params)[k].ty == ty && Chance(60)) return Expr{Expr::kParam, {}, int(k), {}, {}};
    }
    if (r < 6 && scope.cls >= 0) {
      const std::vector<int> attrs = VisibleAttrs(scope.cls, ty);
      if (!attrs.empty()) return Expr{Expr::kField, {}, Pick(attrs), scope.self, {}};
    }
    return Lit(ty);
  }

  // Calls the method of `scope` may make: slots visible through the object
  // and of a smaller rank; through Parent\ also the method's own slot.
  bool CallOf(Ty ty, const Scope& scope, Expr& call) {
    std::vector<std::pair<int, bool>> options;  // slot, through Parent
    const int c = scope.cls;
    for (int s : ChainSlots(c, [&](int k, const Slot& slot) {
           return (k == c || slot.vis != Vis::kPrivate) && !slot.init && !slot.release &&
                  slot.rank < scope.rank && (ty == Ty::kNone || slot.ret == ty);
         }))
      options.push_back({s, false});
    const int parent = m_.classes[size_t(c)].parent;
    const Slot& own = m_.slots[size_t(scope.slot)];
    if (parent >= 0 && (own.init || own.release)) {
      // Init and Release reach the parent's own Init or Release.
      const int impl = m_.Special(parent, own.init);
      if (impl >= 0 && ty == Ty::kNone) options.push_back({m_.impls[size_t(impl)].slot, true});
    } else if (parent >= 0) {
      for (size_t s = 0; s < m_.slots.size(); ++s) {
        const Slot& slot = m_.slots[s];
        if (slot.init || slot.release || (ty != Ty::kNone && slot.ret != ty)) continue;
        if (int(s) != scope.slot && slot.rank >= scope.rank) continue;
        if (m_.Dispatch(int(s), parent) >= 0) options.push_back({int(s), true});
      }
    }
    if (options.empty()) return false;
    const auto [s, parentCall] = Pick(options);
    const Slot& slot = m_.slots[size_t(s)];
    call = Expr{parentCall ? Expr::kParentCall : Expr::kCall, {}, s, scope.self, {}};
    call.kids = Arguments(slot, scope, ArgumentCount(slot));
    return true;
  }

  // An expression of type ty with at most one call in it.
  Expr Any(Ty ty, const Scope& scope) {
    Expr call;
    const int r = Below(10);
    if (r < 3 && scope.cls >= 0 && CallOf(ty, scope, call)) {
      // Beside a call only what the call cannot change: the order in which
      // a compiler reads an attribute and makes the call is its own.
      if (ty == Ty::kInt && Chance(40)) {
        Scope plain = scope;
        plain.cls = -1;
        return Expr{Expr::kAdd, {}, -1, {}, {call, Simple(ty, plain)}};
      }
      return call;
    }
    if (ty == Ty::kInt) {
      if (r < 6) return Expr{Chance(50) ? Expr::kAdd : Expr::kSub, {}, -1, {}, {Simple(ty, scope), Simple(ty, scope)}};
      return Simple(ty, scope);
    }
    if (r < 5) {
      Expr number = Any(Ty::kInt, scope);
      return Expr{Expr::kConcat, {}, -1, {}, {Lit(Ty::kStr), Expr{Expr::kStrOf, {}, -1, {}, {number}}}};
    }
    if (r < 7) return Expr{Expr::kConcat, {}, -1, {}, {Simple(ty, scope), Lit(ty)}};
    return Simple(ty, scope);
  }

  // Pointer attributes of class c's chain that its methods reach.
  std::vector<int> VisiblePeers(int c) const {
    std::vector<int> found;
    for (int k = c; k >= 0; k = m_.classes[size_t(k)].parent)
      for (int a : m_.classes[size_t(k)].attrs)
        if (m_.attrs[size_t(a)].peer >= 0 && (k == c || m_.attrs[size_t(a)].vis != Vis::kPrivate))
          found.push_back(a);
    return found;
  }

  // If This\peer : uses of the object it points to : EndIf, with calls of a
  // smaller rank only.
  bool PeerBlock(const Scope& scope, Stmt& block) {
    const std::vector<int> peers = VisiblePeers(scope.cls);
    if (peers.empty()) return false;
    block.kind = Stmt::kIf;
    block.attr = Pick(peers);
    const int type = m_.attrs[size_t(block.attr)].peer;
    const Ref ref{Ref::kThisChain, -1, block.attr};
    for (int n = 1 + Below(2); n > 0; --n) {
      Stmt s;
      s.kind = Stmt::kDebug;
      const std::vector<int> slots = ChainSlots(type, [&](int, const Slot& slot) {
        return slot.vis == Vis::kPublic && !slot.init && !slot.release && slot.rank < scope.rank;
      });
      if (!slots.empty() && Chance(60)) {
        const int k = Pick(slots);
        const Slot& slot = m_.slots[size_t(k)];
        Expr call{Expr::kCall, {}, k, ref, Arguments(slot, scope, ArgumentCount(slot))};
        if (slot.ret == Ty::kNone) s.kind = Stmt::kCall;
        s.expr = slot.ret == Ty::kStr ? Expr{Expr::kConcat, {}, -1, {}, {call, Lit(Ty::kStr)}} : call;
      } else {
        const Ty ty = RandomType();
        std::vector<int> attrs;
        for (int k = type; k >= 0; k = m_.classes[size_t(k)].parent)
          for (int a : m_.classes[size_t(k)].attrs)
            if (m_.attrs[size_t(a)].vis == Vis::kPublic && m_.attrs[size_t(a)].ty == ty &&
                m_.attrs[size_t(a)].peer < 0)
              attrs.push_back(a);
        if (attrs.empty()) continue;
        s.expr = Expr{Expr::kField, {}, Pick(attrs), ref, {}};
      }
      block.body.push_back(s);
    }
    return !block.body.empty();
  }

  Stmt BodyStatement(const Scope& scope, bool allowWith) {
    const int r = Below(12);
    if (r == 11 && allowWith && scope.self.kind == Ref::kThis) {
      Stmt block;
      if (PeerBlock(scope, block)) return block;
    }
    if (r < 3) {
      const Ty ty = RandomType();
      const std::vector<int> attrs = VisibleAttrs(scope.cls, ty);
      if (!attrs.empty()) {
        Stmt s;
        s.kind = Stmt::kAssign;
        s.ref = scope.self;
        s.attr = Pick(attrs);
        s.expr = Any(ty, scope);
        return s;
      }
    }
    if (r == 3) {
      const std::vector<int> attrs = VisibleAttrs(scope.cls, Ty::kInt);
      if (!attrs.empty()) {
        Stmt s;
        s.kind = Stmt::kAddTo;
        s.ref = scope.self;
        s.attr = Pick(attrs);
        s.expr = Simple(Ty::kInt, scope);
        return s;
      }
    }
    if (r < 6) {
      Stmt s;
      s.kind = Stmt::kCall;
      if (CallOf(Ty::kNone, scope, s.expr)) return s;
    }
    if (r < 8 && allowWith) {
      Stmt s;
      s.kind = Stmt::kWith;
      s.ref = scope.self;
      Scope inner = scope;
      inner.self = Ref{Ref::kWith};
      for (int n = 1 + Below(2); n > 0; --n) {
        Stmt line = BodyStatement(inner, false);
        // Parent\ is no member of the With object.
        if (line.expr.kind != Expr::kParentCall) s.body.push_back(line);
      }
      if (!s.body.empty()) return s;
    }
    Stmt s;
    s.kind = Stmt::kDebug;
    s.expr = Any(RandomType(), scope);
    return s;
  }

  std::vector<Stmt> Body(const Scope& scope, Ty ret) {
    std::vector<Stmt> body;
    for (int n = 1 + Below(3); n > 0; --n) body.push_back(BodyStatement(scope, true));
    if (ret != Ty::kNone) {
      Stmt s;
      s.kind = Stmt::kReturn;
      s.expr = Any(ret, scope);
      body.push_back(s);
    }
    return body;
  }

  int AddSlot(Slot slot) {
    slot.rank = slot.init ? 1000000 : slot.release ? 1000001 : int(m_.slots.size());
    m_.slots.push_back(std::move(slot));
    return int(m_.slots.size() - 1);
  }

  void AddImpl(int c, int slot) {
    Impl impl{slot, c, {}};
    const Slot& s = m_.slots[size_t(slot)];
    Scope scope;
    scope.cls = c;
    scope.rank = s.rank;
    scope.params = &m_.slots[size_t(slot)].params;
    scope.slot = slot;
    scope.self = Ref{Ref::kThis};
    // The parameters live in the slot; the body is drawn now, so no slot is
    // added while the pointer is held.
    impl.body = Body(scope, s.ret);
    m_.impls.push_back(std::move(impl));
    m_.classes[size_t(c)].impls.push_back(int(m_.impls.size() - 1));
    m_.classes[size_t(c)].order.push_back(1000 + int(m_.impls.size() - 1));
  }

  void DrawClass(int c) {
    Class cls;
    cls.name = classNames_[size_t(c)];
    std::vector<int> parents;
    for (int p = 0; p < c; ++p)
      if (!m_.classes[size_t(p)].singleton) parents.push_back(p);
    if (!parents.empty() && Chance(60)) cls.parent = Pick(parents);
    cls.singleton = cls.parent < 0 && Chance(15);
    m_.classes.push_back(cls);

    // Attributes.
    for (int n = 1 + Below(3); n > 0; --n) {
      Attr attr;
      attr.ty = RandomType();
      attr.name = attrNames_[nextAttr_++ % attrNames_.size()];
      attr.owner = c;
      attr.vis = RandomVis();
      attr.dollar = attr.ty == Ty::kStr && Chance(50);
      if (attr.dollar) attr.name += "$";
      attr.value = attr.ty == Ty::kStr ? Text("") : Int(0);
      if (Chance(60)) {
        attr.hasDefault = true;
        attr.value = RandomValue(attr.ty);
      }
      m_.attrs.push_back(attr);
      m_.classes[size_t(c)].attrs.push_back(int(m_.attrs.size() - 1));
      m_.classes[size_t(c)].order.push_back(int(m_.attrs.size() - 1));
    }
    // A public pointer to an object of an earlier class.
    if (c > 0 && Chance(35)) {
      Attr attr;
      attr.name = attrNames_[nextAttr_++ % attrNames_.size()];
      attr.owner = c;
      attr.vis = Vis::kPublic;
      attr.peer = Below(c);
      attr.value = Int(0);
      m_.attrs.push_back(attr);
      m_.classes[size_t(c)].attrs.push_back(int(m_.attrs.size() - 1));
      m_.classes[size_t(c)].order.push_back(int(m_.attrs.size() - 1));
    }

    // Abstract methods of the parent's chain still without a body get one
    // here now and then; an override of an inherited method too.
    const int parent = cls.parent;
    if (parent >= 0) {
      for (size_t s = 0; s < m_.slots.size(); ++s) {
        const Slot& slot = m_.slots[s];
        if (slot.init || slot.release || slot.vis == Vis::kPrivate) continue;
        if (!m_.IsAncestorOrSelf(slot.owner, parent)) continue;
        const bool missing = m_.Dispatch(int(s), parent) < 0;
        if ((missing && Chance(70)) || (!missing && Chance(30))) AddImpl(c, int(s));
      }
    }
    // New methods, one of them abstract now and then.
    for (int n = 1 + Below(3); n > 0; --n) {
      Slot slot;
      slot.name = NextMethodName();
      slot.owner = c;
      slot.vis = RandomVis();
      slot.ret = Below(3) == 0 ? Ty::kNone : RandomType();
      slot.params = RandomParams(2, false);
      if (!cls.singleton && Chance(15)) {
        slot.abstract = true;
        slot.vis = Chance(70) ? Vis::kPublic : Vis::kProtect;
        const int s = AddSlot(slot);
        m_.classes[size_t(c)].abstracts.push_back(s);
        m_.classes[size_t(c)].order.push_back(2000 + s);
        continue;
      }
      AddImpl(c, AddSlot(slot));
    }
    // Init, with parameters that may have defaults; Release.
    auto special = [&](bool init) {
      Slot slot;
      slot.name = init ? "Init" : "Release";
      slot.owner = c;
      slot.init = init;
      slot.release = !init;
      if (init) slot.params = RandomParams(3, true);
      AddImpl(c, AddSlot(slot));
    };
    if (Chance(60)) special(true);
    if (Chance(40)) special(false);
    // Now and then the attributes come after a method.
    std::vector<int>& order = m_.classes[size_t(c)].order;
    if (order.size() > 2 && Chance(20)) std::rotate(order.begin(), order.begin() + 1, order.end());

    // Concrete: every abstract slot of the chain has a body.
    bool concrete = true;
    for (size_t s = 0; s < m_.slots.size(); ++s)
      if (m_.slots[s].abstract && m_.IsAncestorOrSelf(m_.slots[s].owner, c) &&
          m_.Dispatch(int(s), c) < 0)
        concrete = false;
    m_.classes[size_t(c)].concrete = concrete;
  }

  // --- the main program ---------------------------------------------------

  // Public members of class t's chain.
  std::vector<int> PublicAttrs(int t, Ty ty) const {
    std::vector<int> found;
    for (int k = t; k >= 0; k = m_.classes[size_t(k)].parent)
      for (int a : m_.classes[size_t(k)].attrs)
        if (m_.attrs[size_t(a)].vis == Vis::kPublic && m_.attrs[size_t(a)].ty == ty &&
            m_.attrs[size_t(a)].peer < 0)
          found.push_back(a);
    return found;
  }
  std::vector<int> PublicSlots(int t, Ty ty) const {
    return ChainSlots(t, [&](int, const Slot& slot) {
      return slot.vis == Vis::kPublic && !slot.init && !slot.release &&
             (ty == Ty::kNone || slot.ret == ty);
    });
  }

  // The live variables of the code being drawn: the main level's, or a
  // procedure's own.
  std::vector<int> Live() const {
    std::vector<int> live;
    for (int v : scope_)
      if (!freed_.count(v)) live.push_back(v);
    return live;
  }

  // A reference to a live object at the main level with its static class:
  // a variable, or a linked pointer attribute of one.
  bool MainRef(Ref& ref, int& type) {
    const std::vector<int> live = Live();
    if (live.empty()) return false;
    if (!links_.empty() && Chance(25)) {
      const auto& [var, attr] = Pick(links_);
      if (!freed_.count(var) && std::count(scope_.begin(), scope_.end(), var)) {
        ref = Ref{Ref::kChain, var, attr};
        type = m_.attrs[size_t(attr)].peer;
        return true;
      }
    }
    const int var = Pick(live);
    ref = Ref{Ref::kVar, var, -1};
    type = m_.vars[size_t(var)].type;
    return true;
  }

  Expr MainSimple(Ty ty) {
    Ref ref;
    int type = -1;
    if (Chance(40) && MainRef(ref, type)) {
      const std::vector<int> attrs = PublicAttrs(type, ty);
      if (!attrs.empty()) return Expr{Expr::kField, {}, Pick(attrs), ref, {}};
    }
    return Lit(ty);
  }

  bool MainCall(Ty ty, const Ref& ref, int type, Expr& call) {
    const std::vector<int> slots = PublicSlots(type, ty);
    if (slots.empty()) return false;
    const int s = Pick(slots);
    call = Expr{Expr::kCall, {}, s, ref, {}};
    const Slot& slot = m_.slots[size_t(s)];
    for (size_t k = 0, n = ArgumentCount(slot); k < n; ++k) call.kids.push_back(MainSimple(slot.params[k].ty));
    return true;
  }

  // A statement on the object `ref` of static class `type`.
  Stmt MainStatement(const Ref& ref, int type) {
    const int r = Below(10);
    Stmt s;
    if (r < 3) {
      const Ty ty = RandomType();
      const std::vector<int> attrs = PublicAttrs(type, ty);
      if (!attrs.empty()) {
        s.kind = Stmt::kAssign;
        s.ref = ref;
        s.attr = Pick(attrs);
        s.expr = MainSimple(ty);
        return s;
      }
    }
    if (r < 6) {
      s.kind = Stmt::kCall;
      if (MainCall(Ty::kNone, ref, type, s.expr)) return s;
    }
    s.kind = Stmt::kDebug;
    const Ty ty = RandomType();
    Expr call;
    if (Chance(60) && MainCall(ty, ref, type, call)) {
      if (ty == Ty::kInt && Chance(40))
        s.expr = Expr{Expr::kConcat, {}, -1, {}, {Lit(Ty::kStr), Expr{Expr::kStrOf, {}, -1, {}, {call}}}};
      else if (ty == Ty::kInt && Chance(30))
        s.expr = Expr{Expr::kStrOf, {}, -1, {}, {call}};
      else
        s.expr = call;
      return s;
    }
    const std::vector<int> attrs = PublicAttrs(type, ty);
    s.expr = attrs.empty() ? Lit(ty) : Expr{Expr::kField, {}, Pick(attrs), ref, {}};
    return s;
  }

  // `NewObject` of class `cls` into the variable added last, with the
  // arguments its Init takes (some optional ones left out).
  Stmt NewObjectOf(int cls) {
    Stmt s;
    s.kind = Stmt::kNew;
    s.var = int(m_.vars.size() - 1);
    s.cls = cls;
    const int init = m_.Special(cls, true);
    if (init >= 0) {
      const Slot& slot = m_.slots[size_t(m_.impls[size_t(init)].slot)];
      for (size_t k = 0, n = ArgumentCount(slot); k < n; ++k) s.args.push_back(Lit(slot.params[k].ty));
    }
    return s;
  }
  void NewVariable(int cls, std::vector<Stmt>& code, bool local) {
    Var var;
    // Counted in each procedure and at the main level: a procedure's
    // variables have the names of the main level's, which they hide there.
    var.name = "*v" + std::to_string(local ? localNames_++ : mainNames_++);
    var.local = local;
    var.cls = cls;
    // Declared with an ancestor now and then: calls then go through the
    // ancestor's members to the object's methods.
    var.type = cls;
    for (int k = m_.classes[size_t(cls)].parent; k >= 0; k = m_.classes[size_t(k)].parent)
      if (Chance(30)) var.type = k;
    m_.vars.push_back(var);
    Stmt s = NewObjectOf(cls);
    s.declare = local ? "Protected " : Pick(std::vector<std::string>{"", "", "Define ", "Global "});
    s.split = !s.declare.empty() && Chance(50);
    code.push_back(s);
    scope_.push_back(s.var);
  }

  // An object kept where PureBasic keeps a value: in a structure variable,
  // a structure inside a structure (field names of three letters at most, so
  // that no misspelt-member mistake is planted on a structure field), a list, map or array element of a
  // structure, or a list of class-typed pointers, each holder of its own.
  void NewHeldVariable(int cls, std::vector<Stmt>& code) {
    Var var;
    var.held = true;
    var.cls = cls;
    var.type = cls;
    for (int k = m_.classes[size_t(cls)].parent; k >= 0; k = m_.classes[size_t(k)].parent)
      if (Chance(30)) var.type = k;
    const std::string n = std::to_string(heldNames_++);
    const std::string& type = m_.classes[size_t(var.type)].name;
    const std::string hold = "Hold" + type;
    switch (Below(6)) {
      case 0:
        var.name = "hs" + n + "\\obj";
        var.setup = "Define hs" + n + "." + hold;
        break;
      case 1:
        var.name = "hn" + n + "\\sub\\obj";
        var.setup = "Define hn" + n + ".Nest" + type;
        break;
      case 2:
        var.name = "hl" + n + "()\\obj";
        var.setup = "NewList hl" + n + "." + hold + "() : AddElement(hl" + n + "())";
        break;
      case 3:
        var.name = "hm" + n + "(\"k" + n + "\")\\obj";
        var.setup = "NewMap hm" + n + "." + hold + "()";
        break;
      case 4:
        var.name = "ha" + n + "(" + std::to_string(Below(3)) + ")\\obj";
        var.setup = "Dim ha" + n + "." + hold + "(2)";
        break;
      default:
        var.name = "*hp" + n + "()";
        var.setup = "NewList *hp" + n + "." + type + "() : AddElement(*hp" + n + "())";
        break;
    }
    m_.holders.insert(var.type);
    m_.vars.push_back(var);
    Stmt s = NewObjectOf(cls);
    code.push_back(s);
    scope_.push_back(s.var);
  }

  // Statements on the live objects of the scope, then their release.
  void DrawCode(std::vector<Stmt>& code, const std::vector<int>& concrete, int statements,
                bool local) {
    for (int n = statements; n > 0; --n) {
      const int r = Below(12);
      Ref ref;
      int type = -1;
      if (!MainRef(ref, type)) break;
      if (r == 0) {
        NewVariable(Pick(concrete), code, local);
        continue;
      }
      if (r == 1 && !local) {
        // Link a pointer attribute to a live object of its class.
        const std::vector<int> live = Live();
        const int var = Pick(live);
        for (int k = m_.vars[size_t(var)].type; k >= 0; k = m_.classes[size_t(k)].parent)
          for (int a : m_.classes[size_t(k)].attrs) {
            const Attr& attr = m_.attrs[size_t(a)];
            if (attr.peer < 0) continue;
            for (int target : live)
              if (m_.IsAncestorOrSelf(attr.peer, m_.vars[size_t(target)].cls)) {
                Stmt s;
                s.kind = Stmt::kLink;
                s.var = var;
                s.attr = a;
                s.target = target;
                code.push_back(s);
                links_.push_back({var, a});
                break;
              }
          }
        continue;
      }
      if (r < 4 && ref.kind == Ref::kVar) {
        Stmt s;
        s.kind = Stmt::kWith;
        s.ref = ref;
        for (int k = 1 + Below(3); k > 0; --k) s.body.push_back(MainStatement(Ref{Ref::kWith}, type));
        code.push_back(s);
        continue;
      }
      if (r == 4 && !local && !m_.procedures.empty()) {
        Stmt s;
        s.kind = Stmt::kRun;
        s.target = Below(int(m_.procedures.size()));
        code.push_back(s);
        continue;
      }
      code.push_back(MainStatement(ref, type));
    }

    // The links go before the objects do, so that no Release reaches a
    // freed object through them.
    if (!local) {
      std::set<std::pair<int, int>> unlinked;
      for (const auto& link : links_) {
        if (!unlinked.insert(link).second) continue;
        Stmt s;
        s.kind = Stmt::kLink;
        s.var = link.first;
        s.attr = link.second;
        code.push_back(s);
      }
      links_.clear();
    }
    // Free every object, in a random order.
    std::vector<int> vars = Live();
    std::shuffle(vars.begin(), vars.end(), random_);
    for (int v : vars) {
      Stmt s;
      s.kind = Stmt::kFree;
      s.var = v;
      code.push_back(s);
      freed_.insert(v);
      const Var& var = m_.vars[size_t(v)];
      if (m_.classes[size_t(var.cls)].singleton) {
        // The singleton stays.
        Stmt use = MainStatement(Ref{Ref::kVar, v, -1}, var.type);
        code.push_back(use);
      } else if (Chance(50)) {
        Stmt shown;
        shown.kind = Stmt::kDebugVar;
        shown.var = v;
        code.push_back(shown);
      }
    }
  }

  void DrawMain() {
    std::vector<int> concrete;
    for (size_t c = 0; c < m_.classes.size(); ++c)
      if (m_.classes[c].concrete) concrete.push_back(int(c));
    if (concrete.empty()) return;
    // Procedures with objects of their own, called from the main level.
    for (int n = Below(3); n > 0; --n) {
      std::vector<Stmt> body;
      scope_.clear();
      localNames_ = 0;
      for (int k = 1 + Below(2); k > 0; --k) NewVariable(Pick(concrete), body, true);
      DrawCode(body, concrete, 2 + Below(4), true);
      m_.procedures.push_back(std::move(body));
    }
    scope_.clear();
    for (int n = 2 + Below(3); n > 0; --n) NewVariable(Pick(concrete), m_.main, false);
    for (int n = Below(3); n > 0; --n) NewHeldVariable(Pick(concrete), m_.main);
    for (size_t p = 0; p < m_.procedures.size(); ++p) {
      Stmt run;
      run.kind = Stmt::kRun;
      run.target = int(p);
      m_.main.push_back(run);
    }
    DrawCode(m_.main, concrete, 6 + Below(10), false);
  }

  std::mt19937 random_;
  Model m_;
  std::vector<std::string> methodNames_, attrNames_, classNames_;
  size_t nextMethod_ = 0, nextAttr_ = 0;
  std::set<int> freed_;
  std::vector<int> scope_;  // the variables of the code being drawn
  int mainNames_ = 0, localNames_ = 0, heldNames_ = 0;
  std::vector<std::pair<int, int>> links_;
};

// ---------------------------------------------------------------------------
// Writing the program.

class Writer {
 public:
  Writer(const Model& model, uint32_t seed, GeneratedProgram& out)
      : m_(model), random_(seed ^ 0x9e3779b9u), out_(out) {}

  void Write() {
    out_.lines.push_back("; generated class program " + std::to_string(out_.seed));
    out_.lines.push_back("#Branch = 1");
    for (size_t c = 0; c < m_.classes.size(); ++c) WriteClass(int(c));
    WriteHolders();
    for (size_t p = 0; p < m_.procedures.size(); ++p) {
      out_.lines.push_back("Procedure Scene" + std::to_string(p) + "()");
      for (const Stmt& s : m_.procedures[p]) WriteMain(s, "  ");
      out_.lines.push_back("EndProcedure");
      out_.lines.push_back("");
    }
    out_.lines.push_back("");
    for (const Stmt& s : m_.main) WriteMain(s, "");
  }

 private:
  int Below(int n) { return n <= 1 ? 0 : int(random_() % uint32_t(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

  // The structures that hold objects of the classes in m_.holders: a
  // pointer field, and that structure inside another one.
  void WriteHolders() {
    for (int c : m_.holders) {
      const std::string& name = m_.classes[size_t(c)].name;
      out_.lines.push_back("Structure Hold" + name);
      out_.lines.push_back("  *obj." + name);
      out_.lines.push_back("EndStructure");
      out_.lines.push_back("Structure Nest" + name);
      out_.lines.push_back("  tag.i");
      out_.lines.push_back("  sub.Hold" + name);
      out_.lines.push_back("EndStructure");
    }
  }

  static const char* VisWord(Vis vis) {
    return vis == Vis::kPublic ? "Public" : vis == Vis::kProtect ? "Protect" : "Private";
  }
  static const char* TypeSuffix(Ty ty) { return ty == Ty::kInt ? ".i" : ty == Ty::kStr ? ".s" : ""; }

  std::string Params(const std::vector<Param>& params) const {
    std::string text;
    for (const Param& p : params) {
      if (!text.empty()) text += ", ";
      text += p.name + (p.ty == Ty::kInt ? ".i" : "");
      if (p.hasDefault) text += " = " + Literal(p.value);
    }
    return text;
  }

  // A name as a use writes it: now and then in another letter case.
  std::string Use(std::string name) {
    const int r = Below(30);
    for (char& c : name)
      if (r < 2) c = char(r == 0 ? std::tolower(uint8_t(c)) : std::toupper(uint8_t(c)));
    return name;
  }

  // Now and then a comment full of the toolset's words ends a line.
  void MaybeComment() {
    if (Chance(4)) {
      out_.lines.back() += "  ; This\\x = Parent\\Run() : EndMethod With NewObject.Shape";
      joinable_ = false;
    }
  }

  std::string ThisWord() {
    const int r = Below(20);
    return r == 0 ? "this" : r == 1 ? "THIS" : "This";
  }

  std::string RefText(const Ref& ref) {
    switch (ref.kind) {
      case Ref::kThis: return ThisWord();
      case Ref::kWith: return "";
      case Ref::kVar: return m_.vars[size_t(ref.var)].name;
      case Ref::kChain: return m_.vars[size_t(ref.var)].name + "\\" + m_.attrs[size_t(ref.attr)].name;
      case Ref::kThisChain: return ThisWord() + "\\" + m_.attrs[size_t(ref.attr)].name;
    }
    return "";
  }

  // `argDelta` changes the argument count of the first call written (for a
  // planted mistake); it is cleared once used.
  std::string Args(const std::vector<Expr>& args, const Slot* slot) {
    std::string text;
    std::vector<const Expr*> list;
    for (const Expr& e : args) list.push_back(&e);
    int extra = 0;
    if (argDelta_ != 0 && slot) {
      if (argDelta_ < 0) {
        list.resize(slot->Required() - 1);
      } else {
        while (list.size() < slot->params.size()) list.push_back(nullptr);
        extra = 1;
      }
      argDelta_ = 0;
    }
    for (size_t k = 0; k < list.size(); ++k) {
      if (k) text += ", ";
      text += list[k] ? ExprText(*list[k]) : Literal(slot->params[k].value);
    }
    if (extra) text += std::string(list.empty() ? "" : ", ") + "1";
    return text;
  }

  std::string ExprText(const Expr& e) {
    switch (e.kind) {
      case Expr::kLit: return Literal(e.lit);
      case Expr::kParam: return (*params_)[size_t(e.index)].name;
      case Expr::kField: return RefText(e.ref) + "\\" + Use(m_.attrs[size_t(e.index)].name);
      case Expr::kCall: {
        const Slot& slot = m_.slots[size_t(e.index)];
        const std::string ref = RefText(e.ref);
        return ref + "\\" + Use(slot.name) + "(" + Args(e.kids, &slot) + ")";
      }
      case Expr::kParentCall: {
        const Slot& slot = m_.slots[size_t(e.index)];
        return "Parent\\" + Use(slot.name) + "(" + Args(e.kids, &slot) + ")";
      }
      case Expr::kAdd: return ExprText(e.kids[0]) + " + " + ExprText(e.kids[1]);
      case Expr::kSub: {
        const std::string right = ExprText(e.kids[1]);
        const bool group = e.kids[1].kind == Expr::kAdd || e.kids[1].kind == Expr::kSub;
        return ExprText(e.kids[0]) + " - " + (group ? "(" + right + ")" : right);
      }
      case Expr::kStrOf: return "Str(" + ExprText(e.kids[0]) + ")";
      case Expr::kConcat: return ExprText(e.kids[0]) + " + " + ExprText(e.kids[1]);
    }
    return "";
  }

  std::string StmtText(const Stmt& s) {
    switch (s.kind) {
      case Stmt::kAssign:
        return RefText(s.ref) + "\\" + Use(m_.attrs[size_t(s.attr)].name) + " = " + ExprText(s.expr);
      case Stmt::kAddTo:
        return RefText(s.ref) + "\\" + Use(m_.attrs[size_t(s.attr)].name) + " + " + ExprText(s.expr);
      case Stmt::kDebug: return "Debug " + ExprText(s.expr);
      case Stmt::kCall: return ExprText(s.expr);
      case Stmt::kReturn: return "MethodReturn " + ExprText(s.expr);
      case Stmt::kFree: return m_.vars[size_t(s.var)].name + " = FreeObject";
      case Stmt::kDebugVar: return "Debug " + m_.vars[size_t(s.var)].name;
      case Stmt::kLink:
        return m_.vars[size_t(s.var)].name + "\\" + m_.attrs[size_t(s.attr)].name + " = " +
               (s.target < 0 ? "0" : m_.vars[size_t(s.target)].name);
      case Stmt::kNew: {
        const Var& var = m_.vars[size_t(s.var)];
        const std::string& cls = m_.classes[size_t(s.cls)].name;
        const int init = m_.Special(s.cls, true);
        const Slot* slot = init >= 0 ? &m_.slots[size_t(m_.impls[size_t(init)].slot)] : nullptr;
        std::string args;
        if (slot) {
          args = Args(s.args, slot);
        } else if (argDelta_ > 0) {
          args = "1";
          argDelta_ = 0;
        }
        const std::string made = "NewObject." + Use(cls) + "(" + args + ")";
        if (s.split || var.held) return var.name + " = " + made;
        return s.declare + var.name + "." + m_.classes[size_t(var.type)].name + " = " + made;
      }
      case Stmt::kRun: return "Scene" + std::to_string(s.target) + "()";
      case Stmt::kWith: case Stmt::kIf: break;
    }
    return "";
  }

  // A site for each mistake a line allows. `hidden` lists the member texts
  // that are hidden from where the line stands (written after the object).
  void AddSites(const Stmt& s, const std::string& indent, const std::string& line,
                const std::vector<std::string>& hidden, const std::string& object) {
    const size_t at = out_.lines.size() - 1;
    // Misspelt: the first member written behind a backslash.
    const size_t slash = line.find('\\');
    if (slash != std::string::npos) {
      size_t end = slash + 1;
      while (end < line.size() && (std::isalnum(uint8_t(line[end])) || line[end] == '_')) ++end;
      const std::string name = line.substr(slash + 1, end - slash - 1);
      if (name.size() >= 4) {
        std::string wrong = name;
        std::swap(wrong[1], wrong[2]);
        if (wrong != name) out_.sites.push_back({Mistake::kMisspelt, at, line.substr(0, slash + 1) + wrong + line.substr(end)});
      }
    }
    // Hidden: a hidden member of the object instead of the statement.
    if (!hidden.empty()) {
      const std::string& member = hidden[size_t(Below(int(hidden.size())))];
      out_.sites.push_back({Mistake::kHidden, at, indent + (member.back() == ')' ? "" : "Debug ") + object + "\\" + member});
    }
    // Argument count of the first call or NewObject of the line.
    const Expr* call = FirstCall(s);
    const Slot* slot = call ? &m_.slots[size_t(call->index)] : nullptr;
    if (s.kind == Stmt::kNew) {
      const int init = m_.Special(s.cls, true);
      slot = init >= 0 ? &m_.slots[size_t(m_.impls[size_t(init)].slot)] : nullptr;
    }
    if (slot || s.kind == Stmt::kNew) {
      argDelta_ = slot && slot->Required() > 0 && Chance(50) ? -1 : 1;
      out_.sites.push_back({Mistake::kArgumentCount, at, indent + StmtText(s)});
      argDelta_ = 0;
    }
  }

  static const Expr* FirstCallIn(const Expr& e) {
    if (e.kind == Expr::kCall || e.kind == Expr::kParentCall) return &e;
    for (const Expr& k : e.kids)
      if (const Expr* found = FirstCallIn(k)) return found;
    return nullptr;
  }
  static const Expr* FirstCall(const Stmt& s) {
    switch (s.kind) {
      case Stmt::kAssign: case Stmt::kAddTo: case Stmt::kDebug: case Stmt::kCall: case Stmt::kReturn:
        return FirstCallIn(s.expr);
      default: return nullptr;
    }
  }

  // Members of class `type`'s chain hidden from code outside the classes,
  // as written after a backslash.
  std::vector<std::string> HiddenOutside(int type) const {
    std::vector<std::string> hidden;
    for (int k = type; k >= 0; k = m_.classes[size_t(k)].parent) {
      for (int a : m_.classes[size_t(k)].attrs)
        if (m_.attrs[size_t(a)].vis != Vis::kPublic) hidden.push_back(m_.attrs[size_t(a)].name);
      for (const Slot& slot : m_.slots)
        if (slot.owner == k && slot.vis != Vis::kPublic) {
          std::string args;
          for (size_t p = 0; p < slot.params.size(); ++p)
            args += std::string(p ? ", " : "") + Literal(slot.params[p].value);
          hidden.push_back(slot.name + "(" + args + ")");
        }
    }
    return hidden;
  }
  // Private attributes of the ancestors of class c, hidden from its methods.
  std::vector<std::string> HiddenInside(int c) const {
    std::vector<std::string> hidden;
    for (int k = m_.classes[size_t(c)].parent; k >= 0; k = m_.classes[size_t(k)].parent)
      for (int a : m_.classes[size_t(k)].attrs)
        if (m_.attrs[size_t(a)].vis == Vis::kPrivate) hidden.push_back(m_.attrs[size_t(a)].name);
    return hidden;
  }

  void WriteMain(const Stmt& s, const std::string& indent) {
    if (s.kind == Stmt::kWith) {
      out_.lines.push_back(indent + "With " + RefText(s.ref));
      const int type = m_.vars[size_t(s.ref.var)].type;
      for (const Stmt& line : s.body) {
        const std::string text = indent + "  " + StmtText(line);
        out_.lines.push_back(text);
        AddSites(line, indent + "  ", text, HiddenOutside(type), "");
      }
      out_.lines.push_back(indent + "EndWith");
      return;
    }
    if (s.kind == Stmt::kNew && m_.vars[size_t(s.var)].held)
      out_.lines.push_back(indent + m_.vars[size_t(s.var)].setup);
    if (s.kind == Stmt::kNew && s.split) {
      const Var& var = m_.vars[size_t(s.var)];
      out_.lines.push_back(indent + s.declare + var.name + "." + Use(m_.classes[size_t(var.type)].name));
    }
    const std::string text = indent + StmtText(s);
    out_.lines.push_back(text);
    std::vector<std::string> hidden;
    std::string object;
    if (s.kind != Stmt::kNew && s.kind != Stmt::kFree && s.kind != Stmt::kDebugVar) {
      const Ref& ref = s.kind == Stmt::kAssign ? s.ref : FirstCall(s) ? FirstCall(s)->ref : s.expr.ref;
      if (ref.kind == Ref::kVar) {
        hidden = HiddenOutside(m_.vars[size_t(ref.var)].type);
        object = m_.vars[size_t(ref.var)].name;
      }
    }
    AddSites(s, indent, text, hidden, object);
    MaybeComment();
  }

  void WriteBodyStatement(const Stmt& s, int c, const std::string& indent) {
    if (s.kind == Stmt::kIf || s.kind == Stmt::kWith) joinable_ = false;
    if (s.kind == Stmt::kIf) {
      out_.lines.push_back(indent + "If " + ThisWord() + "\\" + m_.attrs[size_t(s.attr)].name);
      for (const Stmt& line : s.body) {
        const std::string text = indent + "  " + StmtText(line);
        out_.lines.push_back(text);
        AddSites(line, indent + "  ", text, {}, "");
      }
      out_.lines.push_back(indent + "EndIf");
      return;
    }
    if (s.kind == Stmt::kWith) {
      out_.lines.push_back(indent + "With " + ThisWord());
      for (const Stmt& line : s.body) {
        const std::string text = indent + "  " + StmtText(line);
        out_.lines.push_back(text);
        AddSites(line, indent + "  ", text, {}, "");
      }
      out_.lines.push_back(indent + "EndWith");
      return;
    }
    // Two statements on one line now and then.
    const std::string statement = StmtText(s);
    if (joinable_ && Chance(10))
      out_.lines.back() += " : " + statement;
    else
      out_.lines.push_back(indent + statement);
    joinable_ = true;
    AddSites(s, indent, out_.lines.back(),
             s.kind == Stmt::kReturn ? std::vector<std::string>{} : HiddenInside(c), "This");
    MaybeComment();
  }

  void WriteClass(int c) {
    const Class& cls = m_.classes[size_t(c)];
    std::string header = std::string(cls.singleton ? "Singleton " : "") + "Class " + cls.name;
    if (cls.parent >= 0) header += " Extends " + m_.classes[size_t(cls.parent)].name;
    out_.lines.push_back(header);
    // Sections: a run of members of one visibility may stand in a Begin…End
    // section instead of carrying the word.
    int section = -1;  // the visibility of the open section
    auto close = [&] {
      if (section >= 0) out_.lines.push_back(std::string("  End") + VisWord(Vis(section)));
      section = -1;
    };
    for (size_t k = 0; k < cls.order.size(); ++k) {
      const int item = cls.order[k];
      const Vis vis = item >= 2000 ? m_.slots[size_t(item - 2000)].vis
                      : item >= 1000 ? m_.slots[size_t(m_.impls[size_t(item - 1000)].slot)].vis
                                     : m_.attrs[size_t(item)].vis;
      if (section >= 0 && section != int(vis)) close();
      if (section < 0 && Chance(25)) {
        section = int(vis);
        out_.lines.push_back(std::string("  Begin") + VisWord(vis));
      }
      std::string word;
      if (section < 0) {
        if (vis != Vis::kPrivate || Chance(50)) word = std::string(VisWord(vis)) + " ";
      } else if (Chance(15)) {
        word = std::string(VisWord(vis)) + " ";  // the word in a section of its own kind
      }
      const std::string indent = section >= 0 ? "    " : "  ";
      const Branching branching = item < 2000 ? DrawBranching() : Branching::kNone;
      const std::vector<std::string> decoy =
          branching == Branching::kNone ? std::vector<std::string>() : Decoy(item, indent, word);
      OpenBranch(branching, decoy, indent);
      if (item >= 2000) {
        const Slot& slot = m_.slots[size_t(item - 2000)];
        out_.lines.push_back(indent + word + "Abstract" + TypeSuffix(slot.ret) + " " + slot.name + "(" + Params(slot.params) + ")");
      } else if (item >= 1000) {
        const Impl& impl = m_.impls[size_t(item - 1000)];
        const Slot& slot = m_.slots[size_t(impl.slot)];
        params_ = &slot.params;
        out_.lines.push_back(indent + word + "Method" + TypeSuffix(slot.ret) + " " + slot.name + "(" + Params(slot.params) + ")");
        joinable_ = false;
        for (const Stmt& s : impl.body) WriteBodyStatement(s, c, indent + "  ");
        out_.lines.push_back(indent + "EndMethod");
        params_ = nullptr;
      } else {
        const Attr& attr = m_.attrs[size_t(item)];
        std::string decl;
        if (attr.peer >= 0)
          decl = "*" + attr.name + "." + m_.classes[size_t(attr.peer)].name;
        else
          decl = attr.name + (attr.dollar ? "" : attr.ty == Ty::kInt ? ".i" : ".s");
        if (attr.hasDefault) decl += " = " + Literal(attr.value);
        // Two attributes on one line now and then.
        if (section < 0 && branching == Branching::kNone && k + 1 < cls.order.size() &&
            cls.order[k + 1] < 1000 &&
            m_.attrs[size_t(cls.order[k + 1])].peer < 0 && Chance(30)) {
          const Attr& next = m_.attrs[size_t(cls.order[k + 1])];
          decl += std::string(" : ") + VisWord(next.vis) + " " + next.name +
                  (next.dollar ? "" : next.ty == Ty::kInt ? ".i" : ".s");
          if (next.hasDefault) decl += " = " + Literal(next.value);
          ++k;
        }
        out_.lines.push_back(indent + word + decl);
      }
      CloseBranch(branching, decoy, indent);
    }
    close();
    out_.lines.push_back("EndClass");
    out_.lines.push_back("");
  }

  // Members inside compiler branches: the member as the model has it stands
  // in the branch the compiler takes (#Branch is 1), and the other branch
  // declares the same member otherwise (another default, another body) or
  // nothing; so the output is the model's only when the translation follows
  // the branches.
  enum class Branching { kNone, kIfFirst, kIfElse, kSelect };

  Branching DrawBranching() {
    if (!Chance(12)) return Branching::kNone;
    return Branching(1 + Below(3));
  }

  // The other branch's lines for member `item` (attribute or method), or
  // none at all.
  std::vector<std::string> Decoy(int item, const std::string& indent, const std::string& word) {
    std::vector<std::string> lines;
    if (Chance(30)) return lines;
    if (item >= 1000) {
      const Slot& slot = m_.slots[size_t(m_.impls[size_t(item - 1000)].slot)];
      lines.push_back(indent + word + "Method" + TypeSuffix(slot.ret) + " " + slot.name + "(" +
                      Params(slot.params) + ")");
      if (slot.ret != Ty::kNone)
        lines.push_back(indent + "  MethodReturn " +
                        (slot.ret == Ty::kInt ? std::string("-77") : std::string("\"decoy\"")));
      lines.push_back(indent + "EndMethod");
      return lines;
    }
    const Attr& attr = m_.attrs[size_t(item)];
    if (attr.peer >= 0) {
      lines.push_back(indent + word + "*" + attr.name + "." + m_.classes[size_t(attr.peer)].name);
    } else {
      const bool number = attr.ty == Ty::kInt;
      lines.push_back(indent + word + attr.name + (attr.dollar ? "" : number ? ".i" : ".s") +
                      " = " + (number ? std::string("-55") : std::string("\"decoy\"")));
    }
    return lines;
  }

  void OpenBranch(Branching branching, const std::vector<std::string>& decoy,
                  const std::string& indent) {
    switch (branching) {
      case Branching::kNone: return;
      case Branching::kIfFirst: out_.lines.push_back(indent + "CompilerIf #Branch = 1"); break;
      case Branching::kIfElse:
        out_.lines.push_back(indent + "CompilerIf #Branch <> 1");
        for (const std::string& line : decoy) out_.lines.push_back("  " + line);
        out_.lines.push_back(indent + "CompilerElse");
        break;
      case Branching::kSelect:
        out_.lines.push_back(indent + "CompilerSelect #Branch");
        out_.lines.push_back(indent + "  CompilerCase 0");
        for (const std::string& line : decoy) out_.lines.push_back("  " + line);
        out_.lines.push_back(indent + "  CompilerCase 1");
        break;
    }
    joinable_ = false;
  }

  void CloseBranch(Branching branching, const std::vector<std::string>& decoy,
                   const std::string& indent) {
    switch (branching) {
      case Branching::kNone: return;
      case Branching::kIfFirst:
        out_.lines.push_back(indent + "CompilerElse");
        for (const std::string& line : decoy) out_.lines.push_back("  " + line);
        out_.lines.push_back(indent + "CompilerEndIf");
        break;
      case Branching::kIfElse: out_.lines.push_back(indent + "CompilerEndIf"); break;
      case Branching::kSelect: out_.lines.push_back(indent + "CompilerEndSelect"); break;
    }
    joinable_ = false;
  }

  const Model& m_;
  std::mt19937 random_;
  GeneratedProgram& out_;
  const std::vector<Param>* params_ = nullptr;
  int argDelta_ = 0;
  bool joinable_ = false;  // the last line written is a statement of a method body
};


// The program's classes moved into a module that exports them: each class
// stands in DeclareModule with its attributes, abstract methods and a
// Declare line in the place of every method, and again in the Module with
// the method bodies alone; the procedures and the main code open the module
// with UseModule. The meant output stays; the planted mistakes' lines move
// with their statements.
void PutClassesInModule(GeneratedProgram& program) {
  const std::vector<std::string>& lines = program.lines;
  auto trimmed = [](const std::string& line) {
    const size_t start = line.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : line.substr(start);
  };
  auto startsWith = [](const std::string& text, const std::string& word) {
    return text.compare(0, word.size(), word) == 0;
  };
  // The visibility word before Method, if any, and the text from Method on.
  auto methodStart = [&](const std::string& line, std::string& head, std::string& rest) {
    std::string text = trimmed(line);
    head.clear();
    for (const char* word : {"Public ", "Protect ", "Private "})
      if (startsWith(text, word)) {
        head = word;
        text = text.substr(head.size());
      }
    if (!startsWith(text, "Method ") && !startsWith(text, "Method.")) return false;
    rest = text;
    return true;
  };
  std::vector<std::string> declared, implemented, rest;
  enum Part { kDeclared, kImplemented, kRest };
  std::vector<std::pair<Part, size_t>> where(lines.size());
  size_t k = 0;
  for (; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    const bool opens = startsWith(line, "Class ") || startsWith(line, "Singleton Class ");
    if (!opens) {
      // The classes come first; the procedures and the main code follow.
      if (!line.empty() && line[0] != ';') break;
      where[k] = {kDeclared, declared.size()};
      declared.push_back(line);
      continue;
    }
    where[k] = {kDeclared, declared.size()};
    declared.push_back("  " + line);
    const size_t nameStart = line.find("Class ") + 6;
    const std::string name = line.substr(nameStart, line.find(' ', nameStart) - nameStart);
    implemented.push_back("  Class " + name);
    for (++k; k < lines.size() && lines[k] != "EndClass"; ++k) {
      std::string head, text;
      if (!methodStart(lines[k], head, text)) {
        where[k] = {kDeclared, declared.size()};
        declared.push_back("  " + lines[k]);
        continue;
      }
      const size_t indent = lines[k].find_first_not_of(' ');
      // ".i Name(...)": up to the ")" that closes the parameter list.
      size_t close = text.find('(');
      for (int depth = 0; close < text.size(); ++close) {
        if (text[close] == '"') close = text.find('"', close + 1);
        else if (text[close] == '(') ++depth;
        else if (text[close] == ')' && --depth == 0) break;
      }
      const std::string signature = text.substr(6, close + 1 - 6);
      declared.push_back("  " + std::string(indent, ' ') + head + "Declare" + signature);
      where[k] = {kImplemented, implemented.size()};
      implemented.push_back("  " + lines[k]);
      for (++k; k < lines.size(); ++k) {
        where[k] = {kImplemented, implemented.size()};
        implemented.push_back("  " + lines[k]);
        if (trimmed(lines[k]) == "EndMethod" || startsWith(trimmed(lines[k]), "EndMethod ")) break;
      }
    }
    if (k < lines.size()) {
      where[k] = {kDeclared, declared.size()};
      declared.push_back("  EndClass");
      implemented.push_back("  EndClass");
    }
  }
  for (; k < lines.size(); ++k) {
    where[k] = {kRest, rest.size()};
    rest.push_back(lines[k]);
  }
  std::vector<std::string> out{"DeclareModule Lib"};
  const size_t declaredAt = out.size();
  out.insert(out.end(), declared.begin(), declared.end());
  out.push_back("EndDeclareModule");
  out.push_back("Module Lib");
  const size_t implementedAt = out.size();
  out.insert(out.end(), implemented.begin(), implemented.end());
  out.push_back("EndModule");
  out.push_back("UseModule Lib");
  const size_t restAt = out.size();
  out.insert(out.end(), rest.begin(), rest.end());
  for (MistakeSite& site : program.sites) {
    const auto [part, index] = where[site.line];
    const size_t at = part == kDeclared ? declaredAt : part == kImplemented ? implementedAt : restAt;
    // A statement of a method body moved with two blanks more in front.
    if (part != kRest) site.text = "  " + site.text;
    site.line = at + index;
  }
  program.lines = std::move(out);
}
}  // namespace

const char* MistakeName(Mistake mistake) {
  switch (mistake) {
    case Mistake::kMisspelt: return "misspelt member";
    case Mistake::kHidden: return "hidden member";
    case Mistake::kArgumentCount: return "wrong argument count";
  }
  return "";
}

std::string GeneratedProgram::Source() const {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

GeneratedProgram GenerateProgram(uint32_t seed) {
  GeneratedProgram program;
  program.seed = seed;
  Generator generator(seed);
  const Model model = generator.Draw();
  Writer(model, seed, program).Write();
  if (seed % 3 == 0) PutClassesInModule(program);
  program.debug = Machine(model).Run();
  return program;
}

bool PlantMistake(const GeneratedProgram& program, GeneratedProgram& planted, MistakeSite& site) {
  if (program.sites.empty()) return false;
  std::mt19937 random(program.seed * 2654435761u + 7);
  // Each kind of mistake as often as the others, where the program has it.
  std::vector<Mistake> kinds;
  for (const MistakeSite& s : program.sites)
    if (std::find(kinds.begin(), kinds.end(), s.mistake) == kinds.end()) kinds.push_back(s.mistake);
  const Mistake kind = kinds[random() % kinds.size()];
  std::vector<const MistakeSite*> sites;
  for (const MistakeSite& s : program.sites)
    if (s.mistake == kind) sites.push_back(&s);
  site = *sites[random() % sites.size()];
  planted = program;
  planted.lines[site.line] = site.text;
  planted.debug.clear();
  planted.sites.clear();
  return true;
}

}  // namespace qblx::semantic
