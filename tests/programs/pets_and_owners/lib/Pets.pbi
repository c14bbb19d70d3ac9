; Cats and dogs have nothing in common but a name
Class Cat
  Public name$
  Public Method Init(name$) : This\name$ = name$ : EndMethod
  Public Method.s Speak() : MethodReturn This\name$ + ": meow" : EndMethod
EndClass

Class Dog
  Public name$
  Public tricks.i
  Public Method Init(name$) : This\name$ = name$ : EndMethod
  Public Method.s Speak() : MethodReturn This\name$ + ": woof" : EndMethod
  Public Method Learn() : This\tricks + 1 : EndMethod
EndClass

; the family pet, known everywhere
Global *family.Dog = NewObject.Dog("Bello")
