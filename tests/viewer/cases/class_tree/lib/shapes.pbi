Class Shape
  Protect name.s
  Public Method Init(name.s)
    This\name = name
  EndMethod
  Public Abstract.d Area()
EndClass
