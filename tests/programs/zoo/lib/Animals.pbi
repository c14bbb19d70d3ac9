; Animals of the zoo
Class Animal
  Protect name$
  Protect legs.i = 4
  Public Method Init(name$)
    This\name$ = name$
  EndMethod
  Public Method.s Sound()
    MethodReturn "..."
  EndMethod
  Public Method Speak()
    Debug This\name$ + " says " + This\Sound()
  EndMethod
  Public Method.i LegCount()
    MethodReturn This\legs
  EndMethod
  Public Method Release()
    Debug "bye " + This\name$
  EndMethod
EndClass

Class Dog Extends Animal
  Public Method.s Sound()
    MethodReturn "woof"
  EndMethod
EndClass

Class Puppy Extends Dog
  Public Method.s Sound()
    MethodReturn "yip"
  EndMethod
  Public Method Speak()
    Parent\Speak()
    Debug "  (" + This\name$ + " is still small)"
  EndMethod
EndClass

Class Bird Extends Animal
  Protect canFly.i = #True
  Public Method Init(name$, canFly.i = #True)
    Parent\Init(name$)
    This\legs = 2
    This\canFly = canFly
  EndMethod
  Public Method.s Sound()
    MethodReturn "tweet"
  EndMethod
  Public Method Speak()
    Parent\Speak()
    If This\canFly = #False
      Debug "  (" + This\name$ + " cannot fly)"
    EndIf
  EndMethod
  Public Method Release()
    Debug "the cage of " + This\name$ + " is open"
    Parent\Release()
  EndMethod
EndClass
