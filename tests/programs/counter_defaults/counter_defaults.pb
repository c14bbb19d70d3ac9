EnableExplicit

; Counters whose constructor and methods have default parameters
Class Counter
  Protect value.i
  Protect stepSize.i
  Protect name$

  Public Method Init(name$ = "counter", start.i = 0, stepSize.i = 1)
    This\name$ = name$ : This\value = start : This\stepSize = stepSize
  EndMethod

  Public Method Tick(times.i = 1)
    This\value + times * This\stepSize
  EndMethod

  Public Method.s Show(prefix$ = "", suffix$ = "")
    MethodReturn prefix$ + This\name$ + "=" + Str(This\value) + suffix$
  EndMethod

  Public Method Reset(value.i = 0)
    This\value = value
  EndMethod
EndClass

Class Greeting
  Protect text$
  Public Method Init(text$ = "Hello, World", times.i = 1)
    Protected i
    For i = 1 To times
      This\text$ + text$
    Next
  EndMethod
  Public Method.s Text()
    MethodReturn This\text$
  EndMethod
EndClass

Define *a.Counter = NewObject.Counter
Define *b.Counter = NewObject.Counter("b")
Define *c.Counter = NewObject.Counter("c", 10)
Define *d.Counter = NewObject.Counter("d", 100, -5)
*a\Tick() : *a\Tick(4)
*b\Tick(3)
*c\Tick()
*d\Tick(2)
Debug *a\Show()
Debug *b\Show("[", "]")
Debug *c\Show("> ")
Debug *d\Show()
*d\Reset() : *c\Reset(7)
Debug *c\Show() + " " + *d\Show()

Define *g1.Greeting = NewObject.Greeting()
Define *g2.Greeting = NewObject.Greeting("ab", 3)
Debug *g1\Text()
Debug *g2\Text()

*a = FreeObject : *b = FreeObject : *c = FreeObject : *d = FreeObject
*g1 = FreeObject : *g2 = FreeObject
