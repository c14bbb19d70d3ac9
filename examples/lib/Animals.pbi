; Animals: an abstract base class and two kinds of animal.

Class Animal
  Protect Name.s
  Protect LegCount.i = 4

  Public Method Init(name.s, legs.i = 4)
    This\Name = name
    This\LegCount = legs
  EndMethod

  Public Abstract Speak()

  Public Method.s Describe()
    MethodReturn This\Name + " with " + Str(This\LegCount) + " legs"
  EndMethod

  Public Method.i Legs()
    MethodReturn This\LegCount
  EndMethod

  Public Method Release()
    Debug "Goodbye, " + This\Name
  EndMethod
EndClass

Class Dog Extends Animal
  Tricks.i

  Public Method Speak()
    Debug This\Name + ": Woof!"
    This\Tricks + 1
  EndMethod

  Public Method.s Describe()
    MethodReturn "Dog " + Parent\Describe()
  EndMethod
EndClass

Class Cat Extends Animal
  Public Method Init(name.s)
    Parent\Init(name, 4)
  EndMethod

  Public Method Speak()
    Debug This\Name + ": Meow."
  EndMethod
EndClass
