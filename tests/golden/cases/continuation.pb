Class Rect
  Public Method Init(w.i, _
                     h.i)
  EndMethod
EndClass
*r.Rect = NewObject.Rect(10, _ ; width
                         20)  ; height
Debug "a" + _
