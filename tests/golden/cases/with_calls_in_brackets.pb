Class Leaf
  Public Method.s Name()
    MethodReturn "leaf"
  EndMethod
EndClass
Class Knot
  Public v.s = "k"
  Public *child.Leaf
  Public Method.i A()
    MethodReturn 7
  EndMethod
  Public Method.i Add(a.i, b.i)
    MethodReturn a + b
  EndMethod
  Public Method Show()
    With This
      Debug \v + Str(\A())
    EndWith
  EndMethod
EndClass
Define *k.Knot = NewObject.Knot()
Define x.s
With *k
  Debug \v + Str(\A())
  x = Str(\A())
  x = UCase(\child\Name())
  x = Str(Len(Str(\Add(1, \A()))))
  Debug \A()
  If \A() > 3 And Str(\Add(2, 3)) = "5" : x = Str(\A()) : EndIf
EndWith
