/*
 * Evaluates the program tree. Each expression gives its value as an integer, float or string
 * through I, D and S, and the Expr base versions convert between those kinds or stop the run.
 * Places work out addresses in the Machine's memory and load or store through it, and containers
 * are reached through the number held in their slot. Invoke evaluates the arguments in the
 * caller's frame, then fills a frame block for the next depth, runs the body and clears the frame;
 * results come back through retI, retD and retS. Each statement returns a Flow that blocks and
 * loops pass up or absorb.
 */
#include "runtime/nodes.h"

#include "runtime/lang_nodes.h"

#include <cmath>
#include <cstdio>

#include "runtime/builtins.h"
#include "runtime/text.h"

namespace qblx::pbrun {

// Tells whether a float expression is single precision, so that its text is written with
// single-precision digits.
bool IsSingle(const Expr& e) {
  if (e.et != Et::Float) return false;
  if (e.IsPlace()) {
    const Place& p = static_cast<const Place&>(e);
    return p.type.bt == Bt::F && !p.type.ptr;
  }
  if (const auto* c = dynamic_cast<const CallProc*>(&e)) return c->proc->sig.ret == Bt::F;
  if (const auto* c = dynamic_cast<const CallPtr*>(&e)) return c->ret == Bt::F;
  if (const auto* b = dynamic_cast<const BuiltinCall*>(&e)) return SingleBuiltin(*b);
  if (const auto* u = dynamic_cast<const Unary*>(&e)) return IsSingle(*u->a);
  // Integer operands are ignored here: a.f + 1 is single, while a.f + b.d is not.
  if (const auto* a = dynamic_cast<const Arith*>(&e)) {
    // Single when every float in it is single.
    const bool x = a->a->et != Et::Float || IsSingle(*a->a), y = a->b->et != Et::Float || IsSingle(*a->b);
    return x && y;
  }
  return false;
}

std::string FloatText(const Expr& e, double v) { return DebugFloat(v, IsSingle(e)); }

std::string JoinedFloatText(const Expr& e, double v) {
  // A single value is rounded to float first, so the text shows the stored single value.
  return DecimalText(IsSingle(e) ? double(float(v)) : v, -1);
}

int64_t Expr::I(Machine& m) {
  if (et == Et::Float) {
    const double v = D(m);
    // NaN and infinities give 0. Other values are clamped to about ±9.2e18 so the int64 conversion
    // can't overflow, then rounded to the nearest integer; 2.5 gives 2 in the default rounding
    // mode.
    if (!std::isfinite(v)) return 0;
    return int64_t(std::nearbyint(std::fmax(std::fmin(v, 9.2e18), -9.2e18)));
  }
  // A string used as a number stops the run. Fail does not return, so no value is needed after it.
  m.Fail("A number is expected.");
}
double Expr::D(Machine& m) {
  if (et == Et::Int) return double(I(m));
  m.Fail("A number is expected.");
}
std::string Expr::S(Machine& m) {
  if (et == Et::Int) return std::to_string(I(m));
  if (et == Et::Float) return JoinedFloatText(*this, D(m));
  m.Fail("A string is expected.");
}

int64_t Place::I(Machine& m) {
  if (type.bt == Bt::S || kind != Kind::Scalar || (type.bt == Bt::Struct && !type.ptr))
    return Expr::I(m);
  // A pointer is read as a full integer, whatever type it points to.
  return m.LoadI(Addr(m), type.ptr ? Bt::I : type.bt);
}
double Place::D(Machine& m) {
  if (et != Et::Float) return Expr::D(m);
  return m.LoadD(Addr(m), type.bt);
}
std::string Place::S(Machine& m) {
  if (et != Et::Str) return Expr::S(m);
  // A fixed string is read in place; any other string variable holds the address of its
  // characters.
  if (type.fixed) return m.LoadFixed(Addr(m), type.fixed);
  return m.LoadS(Addr(m));
}

void Place::Store(Machine& m, Expr& value) {
  // A pointer is stored as a full integer.
  const Bt bt = type.ptr ? Bt::I : type.bt;
  if (bt == Bt::S) {
    // The value is computed before the address, so a call or a new map entry on the right side
    // happens first.
    std::string v = value.S(m);
    if (type.fixed) m.StoreFixed(Addr(m), type.fixed, v);
    else m.StoreS(Addr(m), std::move(v));
  } else if (value.et == Et::Float) {
    const double v = value.D(m);
    m.StoreD(Addr(m), bt, v);
  } else {
    const int64_t v = value.I(m);
    m.StoreI(Addr(m), bt, v);
  }
}

int64_t Unary::I(Machine& m) {
  // 'n' is Not: 1 when the operand is zero. A float operand is tested as a double, so 0.5 counts
  // as nonzero.
  if (op == 'n') return a->et == Et::Float ? a->D(m) == 0 : a->I(m) == 0;
  if (et == Et::Float) return Expr::I(m);
  const int64_t v = a->I(m);
  // Negation goes through unsigned arithmetic, so negating INT64_MIN wraps back to INT64_MIN. The
  // other operator is a bitwise not.
  return op == '-' ? int64_t(0 - uint64_t(v)) : ~v;
}
double Unary::D(Machine& m) {
  if (et == Et::Int) return double(I(m));
  return -a->D(m);
}

int64_t Arith::I(Machine& m) {
  if (et == Et::Float) return Expr::I(m);
  // Unsigned operands make + - * wrap modulo 2^64.
  const uint64_t x = uint64_t(a->I(m));
  const uint64_t y = uint64_t(b->I(m));
  switch (op[0]) {
    case '+': return int64_t(x + y);
    case '-': return int64_t(x - y);
    case '*': return int64_t(x * y);
    case '/':
    case '%':
      if (y == 0) m.Fail("Division by zero.");
      // A divisor of -1 is handled apart, because INT64_MIN / -1 would overflow. Wrapping negation
      // gives the quotient, and the remainder is 0.
      if (int64_t(y) == -1) return op[0] == '/' ? int64_t(0 - x) : 0;
      return op[0] == '/' ? int64_t(x) / int64_t(y) : int64_t(x) % int64_t(y);
    case '&': return int64_t(x & y);
    case '|': return int64_t(x | y);
    // '!' is exclusive or.
    case '!': return int64_t(x ^ y);
    // A shift count of 64 or more, including a negative count seen as unsigned, gives 0. '>' keeps
    // the sign: -8 >> 70 gives -1, and -8 >> 1 gives -4.
    case '<': return y >= 64 ? 0 : int64_t(x << y);
    case '>': return y >= 64 ? (int64_t(x) < 0 ? -1 : 0) : int64_t(x) >> y;
  }
  return 0;
}
double Arith::D(Machine& m) {
  if (et == Et::Int) return double(I(m));
  const double x = a->D(m);
  const double y = b->D(m);
  // Only + - * / exist for floats. Dividing by zero follows IEEE, giving an infinity or NaN
  // without stopping the run.
  switch (op[0]) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    case '/': return x / y;
    default: return 0;
  }
}

std::string Concat::S(Machine& m) {
  std::string x = a->S(m);
  const std::string y = b->S(m);
  // The limit is checked before the two strings are joined.
  if (x.size() + y.size() > Machine::kMaxString) m.Fail("String too long.");
  x += y;
  return x;
}

int64_t Compare::I(Machine& m) {
  int c = 0;
  if (mode == Et::Str) {
    c = CompareText(a->S(m), b->S(m));
  } else if (mode == Et::Float) {
    const double x = a->D(m), y = b->D(m);
    c = x < y ? -1 : x > y ? 1 : 0;
  } else {
    const int64_t x = a->I(m), y = b->I(m);
    c = x < y ? -1 : x > y ? 1 : 0;
  }
  if (op == "=") return c == 0;
  if (op == "<>") return c != 0;
  if (op == "<") return c < 0;
  if (op == ">") return c > 0;
  if (op == "<=") return c <= 0;
  // Any other operator is ">=".
  return c >= 0;
}

namespace {
bool Truth(Machine& m, Expr* e) {
  if (e->et == Et::Float) return e->D(m) != 0;
  return e->I(m) != 0;
}
}  // namespace

int64_t Logic::I(Machine& m) {
  // And and Or stop early: b is not evaluated when a already decides the result.
  if (op == '&') return Truth(m, a) && Truth(m, b);
  if (op == '|') return Truth(m, a) || Truth(m, b);
  // Anything else is Xor of the two truth values, and both sides are always evaluated.
  const bool x = Truth(m, a);
  return x != Truth(m, b);
}

// ---- calls

namespace {

struct ArgValue {
  int64_t i = 0;
  double d = 0;
  std::string s;
};

// Releases the strings and structure values held by the frame's scalars; pointers and containers
// are left alone.
void ClearFrame(Machine& m, ProcDef& proc, uint64_t base) {
  for (VarInfo* v : proc.locals) {
    if (v->kind != Kind::Scalar || v->storage != Storage::Frame) continue;
    if (v->type.bt == Bt::S || (v->type.bt == Bt::Struct && !v->type.ptr))
      m.ClearValue(base + v->offset, v->type);
  }
}

}  // namespace

void Invoke(Machine& m, ProcDef& proc, const Signature& sig, const std::vector<Expr*>& args) {
  const size_t count = proc.params.size();
  std::vector<ArgValue> values(count);
  // All arguments are evaluated before the new frame exists, so they read the caller's variables.
  for (size_t k = 0; k < count; ++k) {
    Expr* e = k < args.size() ? args[k] : nullptr;
    // When an argument is missing, the default of the call's signature (a prototype's, for a call
    // through a pointer) comes first, then the procedure's own default.
    if (!e && k < sig.params.size()) e = sig.params[k].defaultValue;
    if (!e && k < proc.sig.params.size()) e = proc.sig.params[k].defaultValue;
    const VarInfo* p = proc.params[k];
    // With neither an argument nor a default, the parameter gets a zero or empty value.
    if (!e) continue;
    if (p->kind != Kind::Scalar) {
      if (!e->IsPlace()) m.Fail("A list, array or map is expected.");
      Place* place = static_cast<Place*>(e);
      // A list, array or map parameter receives the container number held in the slot, so it
      // refers to the caller's container.
      values[k].i = m.LoadI(place->Addr(m), Bt::I);
    } else if (p->type.bt == Bt::S && !p->type.ptr) {
      values[k].s = e->S(m);
    } else if ((p->type.bt == Bt::F || p->type.bt == Bt::D) && !p->type.ptr) {
      values[k].d = e->D(m);
    } else {
      values[k].i = e->I(m);
    }
  }
  if (m.depth >= 900) m.Fail("Stack overflow: the calls go too deep.");
  // The frame is asked for at depth + 1 before depth is raised.
  const uint64_t base = m.FrameBlock(m.depth + 1, proc.frameSize);
  ++m.depth;
  if (m.frames.size() <= size_t(m.depth)) m.frames.resize(size_t(m.depth) + 1);
  m.frames[size_t(m.depth)] = base;
  for (size_t k = 0; k < count; ++k) {
    const VarInfo* p = proc.params[k];
    const uint64_t a = base + p->offset;
    if (p->kind != Kind::Scalar || p->type.ptr) m.StoreI(a, Bt::I, values[k].i);
    else if (p->type.bt == Bt::S && p->type.fixed) m.StoreFixed(a, p->type.fixed, values[k].s);
    else if (p->type.bt == Bt::S) m.StoreS(a, std::move(values[k].s));
    else if (p->type.bt == Bt::F || p->type.bt == Bt::D) m.StoreD(a, p->type.bt, values[k].d);
    else m.StoreI(a, p->type.bt, values[k].i);
  }
  // Parameters already hold their values, so only the other frame scalars are initialised.
  for (VarInfo* v : proc.locals)
    if (!v->isParam && v->kind == Kind::Scalar && v->storage == Storage::Frame)
      m.InitValue(base + v->offset, v->type);
  // The caller's statement is put back after the call, so later errors point at it.
  const int file = m.file, line = m.line;
  m.retI = 0;
  m.retD = 0;
  m.retS.clear();
  const Flow flow = RunBlock(m, proc.body);
  const Bt ret = proc.sig.ret;
  // A body that ends without Return gives 0 or an empty string, even when a nested call set the
  // return values.
  if (flow != Flow::Return) {
    m.retI = 0;
    m.retD = 0;
    m.retS.clear();
  }
  ClearFrame(m, proc, m.frames[size_t(m.depth)]);
  --m.depth;
  m.file = file;
  m.line = line;
  // End has to stop every caller, so it is thrown after this frame is cleared.
  if (flow == Flow::End) throw Flow::End;
  (void)ret;
}

namespace {

ProcDef& Target(Machine& m, Expr* target) {
  const uint64_t v = uint64_t(target->I(m));
  if (v == 0) m.Fail("Invalid memory access: the called address is null.");
  // A procedure's address is kProcBase plus its index in program.procs: kProcBase + 3 calls
  // procs[3].
  if (v < Machine::kProcBase || v - Machine::kProcBase >= m.program.procs.size())
    m.Fail("Invalid memory access: the called address is no procedure.");
  ProcDef& p = *m.program.procs[size_t(v - Machine::kProcBase)];
  if (!p.defined) m.Fail("The called procedure has no body.");
  return p;
}

}  // namespace

int64_t CallProc::I(Machine& m) {
  // A string call used as an integer runs for its effects and gives 0. A float call is rounded
  // through Expr::I.
  if (et != Et::Int) {
    if (et == Et::Str) {
      S(m);
      return 0;
    }
    return Expr::I(m);
  }
  Invoke(m, *proc, proc->sig, args);
  return m.retI;
}
double CallProc::D(Machine& m) {
  if (et != Et::Float) return Expr::D(m);
  Invoke(m, *proc, proc->sig, args);
  return m.retD;
}
std::string CallProc::S(Machine& m) {
  if (et != Et::Str) return Expr::S(m);
  Invoke(m, *proc, proc->sig, args);
  // The string is moved out of retS rather than copied.
  return std::move(m.retS);
}

int64_t CallPtr::I(Machine& m) {
  if (et != Et::Int) {
    if (et == Et::Str) {
      S(m);
      return 0;
    }
    return Expr::I(m);
  }
  Invoke(m, Target(m, target), m.program.protos[size_t(protoId)].sig, args);
  return m.retI;
}
double CallPtr::D(Machine& m) {
  if (et != Et::Float) return Expr::D(m);
  Invoke(m, Target(m, target), m.program.protos[size_t(protoId)].sig, args);
  return m.retD;
}
std::string CallPtr::S(Machine& m) {
  if (et != Et::Str) return Expr::S(m);
  Invoke(m, Target(m, target), m.program.protos[size_t(protoId)].sig, args);
  return std::move(m.retS);
}

int64_t TextAddr::I(Machine& m) {
  // The string lives in a slot of a block of its own; its characters stay.
  const uint64_t slot = m.NewBlock(8, Machine::Owner::Runtime);
  m.StoreS(slot, text);
  return int64_t(m.StringAddress(slot));
}

// ---- places

uint64_t FieldPlace::Addr(Machine& m) {
  // With basePtr set, the base's value is a pointer to the structure. Otherwise the base is a
  // place, and the field lies inside it.
  uint64_t a = basePtr ? uint64_t(base->I(m)) : static_cast<Place*>(base)->Addr(m);
  if (a == 0) m.Fail("Invalid memory access: null pointer.");
  a += offset;
  if (index) {
    const int64_t i = index->I(m);
    // Only a positive count bounds a static array; otherwise only negative indices are refused.
    if (i < 0 || (count > 0 && i >= count)) m.Fail("Array index out of bounds.");
    a += uint64_t(i) * elemSize;
  }
  return a;
}

uint64_t ArrayElem::Addr(Machine& m) {
  ArrayObj& arr = m.Array(m.LoadI(slot->Addr(m), Bt::I));
  if (idx.size() != arr.sizes.size()) m.Fail("Wrong number of array dimensions.");
  size_t flat = 0;
  for (size_t k = 0; k < idx.size(); ++k) {
    const int64_t i = idx[k]->I(m);
    if (i < 0 || i >= arr.sizes[k]) m.Fail("Array index out of bounds.");
    // The last index varies fastest. For sizes {3,4} and index (2,1), flat is 2, then 2*4+1 = 9.
    flat = flat * size_t(arr.sizes[k]) + size_t(i);
  }
  return arr.block + flat * arr.elemSize;
}

uint64_t ListElem::Addr(Machine& m) {
  ListObj& l = m.List(m.LoadI(slot->Addr(m), Bt::I));
  // A current position of -1 means the list has no current element.
  if (l.current < 0 || size_t(l.current) >= l.items.size())
    m.Fail("The list has no current element.");
  return l.items[size_t(l.current)];
}

uint64_t MapElem::Addr(Machine& m) {
  MapObj& map = m.Map(m.LoadI(slot->Addr(m), Bt::I));
  // Without a key, the map's current element is used, as set by ForEach or the last keyed access.
  if (!key) {
    if (map.current < 0 || size_t(map.current) >= map.items.size())
      m.Fail("The map has no current element.");
    return map.items[size_t(map.current)].second;
  }
  std::string k = key->S(m);
  auto found = map.index.find(k);
  if (found != map.index.end()) {
    // A keyed access also makes the found element current.
    map.current = int64_t(found->second);
    return map.items[found->second].second;
  }
  // A missing key creates a new element, appends it, indexes it by its position and makes it
  // current: the first key of an empty map gets position 0.
  const uint64_t a = m.NewElement(map.elem, map.elemSize);
  map.index.emplace(k, map.items.size());
  map.items.emplace_back(std::move(k), a);
  map.current = int64_t(map.items.size() - 1);
  return a;
}

// ---- statements

Flow RunBlock(Machine& m, const Block& block) { return RunBlockFrom(m, block, 0); }

Flow RunBlockFrom(Machine& m, const Block& block, size_t start) {
  // Blocks inside blocks and calls: limited before the stack runs out.
  if (++m.nesting > 2500) m.Fail("Stack overflow: the calls go too deep.");
  for (size_t k = start; k < block.size(); ++k) {
    Stmt* s = block[k];
    // Each statement's place is recorded before it runs, so Fail reports it.
    m.file = s->file;
    m.line = s->line;
    m.Step();
    const Flow f = s->Run(m);
    if (f == Flow::Jump) {
      // A Goto whose label stands in this block goes on from there.
      const size_t at = LabelIndex(block, m.jumpLabel);
      if (at < block.size()) {
        // The loop's ++k then moves on to the statement after the label.
        k = at;
        continue;
      }
    }
    // Any other Flow, including a Jump whose label lies outside this block, goes up to the caller
    // after nesting is restored.
    if (f != Flow::Normal) {
      --m.nesting;
      return f;
    }
  }
  --m.nesting;
  return Flow::Normal;
}

Flow ExprStmt::Run(Machine& m) {
  // The value is computed in its own kind and thrown away, so only its effects remain.
  if (e->et == Et::Str) e->S(m);
  else if (e->et == Et::Float) e->D(m);
  else e->I(m);
  return Flow::Normal;
}

Flow Assign::Run(Machine& m) {
  p->Store(m, *v);
  return Flow::Normal;
}

Flow IfStmt::Run(Machine& m) {
  for (auto& [cond, body] : branches)
    if (Truth(m, cond)) return RunBlock(m, body);
  return RunBlock(m, otherwise);
}

Flow SelectStmt::Run(Machine& m) {
  // A float is rounded down, and the cases compare integers.
  const bool str = v->et == Et::Str;
  const std::string s = str ? v->S(m) : std::string();
  int64_t i = 0;
  if (v->et == Et::Float) {
    const double d = std::floor(v->D(m));
    // floor makes 2.7 become 2 and -0.5 become -1.
    i = std::isfinite(d) ? int64_t(std::fmax(std::fmin(d, 9.2e18), -9.2e18)) : 0;
  } else if (!str) {
    i = v->I(m);
  }
  for (Case& c : cases) {
    for (auto& [lo, hi] : c.values) {
      bool hit;
      if (str) {
        // Strings must match exactly; CompareText is not used here.
        hit = s == lo->S(m);
      } else {
        // A range case includes both ends. Case values are evaluated in order until one matches.
        hit = hi ? (i >= lo->I(m) && i <= hi->I(m)) : i == lo->I(m);
      }
      if (hit) return RunBlock(m, c.body);
    }
  }
  return RunBlock(m, otherwise);
}

namespace {
// What a loop does with the flow of its body: true when the loop ends.
bool LeaveLoop(Machine& m, Flow& f) {
  if (f == Flow::Break) {
    // BreakStmt sets breakLevels. With Break 2, the inner loop lowers it to 1 and passes Break up;
    // the outer loop lowers it to 0 and ends normally.
    if (--m.breakLevels > 0) return true;
    f = Flow::Normal;
    return true;
  }
  if (f == Flow::Continue) {
    f = Flow::Normal;
    return false;
  }
  // Return, End, Jump and SubReturn leave the loop unchanged.
  return f != Flow::Normal;
}
}  // namespace

Flow ForStmt::Run(Machine& m) {
  // The checker lets only integers into a For: its variable and its Step.
  var->Store(m, *from);
  // The Step is evaluated once, while the end is evaluated again each round.
  const int64_t s = step ? step->I(m) : 1;
  for (;;) {
    m.Step();
    const int64_t x = var->I(m), end = to->I(m);
    // For i = 1 To 3 runs for 1, 2 and 3 and stops when i is 4. With a negative step, the loop
    // stops once the variable falls below the end.
    if (s >= 0 ? x > end : x < end) break;
    Flow f = RunBlock(m, body);
    if (LeaveLoop(m, f)) return f;
    // The variable is read again after the body, which may change it. The sum wraps as unsigned,
    // and a Continue also reaches this step.
    m.StoreI(var->Addr(m), var->type.bt, int64_t(uint64_t(var->I(m)) + uint64_t(s)));
  }
  return Flow::Normal;
}

Flow ForEachStmt::Run(Machine& m) {
  const int64_t id = m.LoadI(slot->Addr(m), Bt::I);
  if (slot->kind == Kind::Map) {
    MapObj& map = m.Map(id);
    // current is set for each element, so a map access without a key inside the body sees it.
    for (map.current = 0; size_t(map.current) < map.items.size(); ++map.current) {
      m.Step();
      Flow f = RunBlock(m, body);
      if (LeaveLoop(m, f)) return f;
    }
    // After a full run the map has no current element; a Break leaves the element it stopped at.
    map.current = -1;
    return Flow::Normal;
  }
  ListObj& l = m.List(id);
  l.current = 0;
  // The size is checked each round, because the body may add or remove elements.
  while (l.current >= 0 && size_t(l.current) < l.items.size()) {
    m.Step();
    Flow f = RunBlock(m, body);
    if (LeaveLoop(m, f)) return f;
    ++l.current;
  }
  // After a full run the last element is current, or none when the list is empty.
  l.current = l.items.empty() ? -1 : int64_t(l.items.size()) - 1;
  return Flow::Normal;
}

Flow WhileStmt::Run(Machine& m) {
  while (Truth(m, cond)) {
    m.Step();
    Flow f = RunBlock(m, body);
    if (LeaveLoop(m, f)) return f;
  }
  return Flow::Normal;
}

Flow RepeatStmt::Run(Machine& m) {
  for (;;) {
    m.Step();
    Flow f = RunBlock(m, body);
    if (LeaveLoop(m, f)) return f;
    // The condition is tested after the body, so the body runs at least once; without a condition
    // the loop runs until something leaves it.
    if (until && Truth(m, until)) break;
  }
  return Flow::Normal;
}

Flow BreakStmt::Run(Machine& m) {
  if (cont) return Flow::Continue;
  m.breakLevels = levels;
  return Flow::Break;
}

Flow ReturnStmt::Run(Machine& m) {
  if (v) {
    // The declared return type picks the kind the value is taken in.
    if (ret == Bt::S) m.retS = v->S(m);
    else if (ret == Bt::F || ret == Bt::D) m.retD = v->D(m);
    else m.retI = v->I(m);
    // A single return is rounded to float precision.
    if (ret == Bt::F) m.retD = double(float(m.retD));
  }
  return Flow::Return;
}

Flow DebugStmt::Run(Machine& m) {
  // The value first: a procedure it calls may print lines of its own.
  std::string text = v->et == Et::Str     ? v->S(m)
                     : v->et == Et::Float ? FloatText(*v, v->D(m))
                                          : std::to_string(v->I(m));
  text += '\n';
  m.Write(text);
  return Flow::Normal;
}

Flow NewContainerStmt::Run(Machine& m) {
  const uint64_t a = slot->Addr(m);
  const int64_t old = m.LoadI(a, Bt::I);
  if (slot->kind == Kind::List) {
    // Any old list or map is cleared before the slot takes the new number.
    if (old) m.ClearList(m.List(old));
    m.StoreI(a, Bt::I, m.NewList(slot->type));
  } else {
    if (old) m.ClearMap(m.Map(old));
    m.StoreI(a, Bt::I, m.NewMap(slot->type));
  }
  return Flow::Normal;
}

Flow DimStmt::Run(Machine& m) {
  std::vector<int64_t> sizes;
  // Each given size is the last index, so Dim a(3) holds the four elements 0 to 3.
  for (Expr* e : dims) sizes.push_back(e->I(m) + 1);
  const uint64_t a = slot->Addr(m);
  const int64_t old = m.LoadI(a, Bt::I);
  if (old) {
    ArrayObj& arr = m.Array(old);
    // ReDim must keep the number of dimensions and keeps the contents. A Dim on an existing array
    // resizes it without keeping them.
    if (redim && sizes.size() != arr.sizes.size()) m.Fail("ReDim can't change the dimensions.");
    m.ResizeArray(arr, std::move(sizes), redim);
  } else {
    m.StoreI(a, Bt::I, m.NewArray(slot->type, std::move(sizes)));
  }
  return Flow::Normal;
}

Flow InitStmt::Run(Machine& m) {
  m.InitValue(p->Addr(m), p->type);
  return Flow::Normal;
}

}  // namespace qblx::pbrun
