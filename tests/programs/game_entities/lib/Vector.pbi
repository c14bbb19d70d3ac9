; A small integer vector
Class Vec
  Public x.i
  Public y.i
  Public Method Init(x.i = 0, y.i = 0)
    This\x = x : This\y = y
  EndMethod
  Public Method Add(*other.Vec)
    This\x + *other\x
    This\y + *other\y
  EndMethod
  Public Method.s Text()
    MethodReturn "(" + Str(This\x) + "," + Str(This\y) + ")"
  EndMethod
  Public Method.i ManhattanTo(*other.Vec)
    MethodReturn Abs(This\x - *other\x) + Abs(This\y - *other\y)
  EndMethod
EndClass
