Class Point
  Public x.d
  Public y.d
  Public Method Init(x.d, y.d = 0)
  EndMethod
EndClass
*p.Point = NewObject.Point
