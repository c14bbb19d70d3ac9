; Long statements continued with _
Class Rect
  Public w.i : Public h.i
  Public Method Init(w.i, h.i)
    This\w = w : This\h = h
  EndMethod
  Public Method.i Area()
    MethodReturn This\w * This\h
  EndMethod
  Public Method.s Describe(label$, unit$ = "px")
    MethodReturn label$ + ": " + _
                 Str(This\w) + unit$ + " x " + _
                 Str(This\h) + unit$
  EndMethod
EndClass

Define *r.Rect = NewObject.Rect(640, _
                                480)
Debug *r\w * _
      *r\h
Debug *r\Describe("screen", _
                  " px")
Debug *r\Describe( _
  "default")
Define *q.Rect = _
  NewObject.Rect(3, 4)
Debug Str(*q\Area() + _
          *r\Area())
With *q
  Debug "q is " + _
        \Describe("small") + " with area " + Str(\Area())
EndWith
*r = FreeObject
*q = FreeObject
