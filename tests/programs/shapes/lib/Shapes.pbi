; Shapes library: an abstract base and three figures
Class Shape
  Protect name$ = "shape"
  Public Abstract.d Area()
  Public Method.s Name()
    MethodReturn This\name$
  EndMethod
  Public Method Describe()
    Debug This\name$ + ": area " + StrD(This\Area(), 2)
  EndMethod
EndClass

Class Circle Extends Shape
  radius.d
  Public Method Init(r.d)
    This\name$ = "circle"
    This\radius = r
  EndMethod
  Public Method.d Area()
    MethodReturn 3.14159 * This\radius * This\radius
  EndMethod
EndClass

Class Rect Extends Shape
  Protect w.d : Protect h.d
  Public Method Init(w.d, h.d)
    This\name$ = "rect"
    This\w = w : This\h = h
  EndMethod
  Public Method.d Area()
    MethodReturn This\w * This\h
  EndMethod
EndClass

; A square is a rectangle with equal sides
Class Square Extends Rect
  Public Method Init(side.d)
    Parent\Init(side, side)
    This\name$ = "square"
  EndMethod
  Public Method Describe()
    Parent\Describe()
    Debug "  (all sides " + StrD(This\w, 1) + ")"
  EndMethod
EndClass
