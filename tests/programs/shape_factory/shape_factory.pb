; Shapes made and shown through macros
EnableExplicit

Class Shape
  BeginPublic
    name.s
    Method Init(name.s)
      This\name = name
    EndMethod
    Method.d Area()
      MethodReturn 0
    EndMethod
    Method.s Label()
      MethodReturn This\name + " (" + StrD(This\Area(), 1) + ")"
    EndMethod
  EndPublic
EndClass

Class Square Extends Shape
  BeginPublic
    side.d = 2
    Method.d Area()
      MethodReturn This\side * This\side
    EndMethod
  EndPublic
EndClass

Class Circle Extends Shape
  BeginPublic
    radius.d = 1
    Method.d Area()
      MethodReturn 3.14 * This\radius * This\radius
    EndMethod
  EndPublic
EndClass

; makes an object of any class, adds it to the list of shapes
Macro Make(cls, label)
  AddElement(shapes())
  shapes() = NewObject.cls(label)
EndMacro

; one line per shape
Macro Show(shape)
  Debug shape\Label()
EndMacro

Macro Grow(shape, by)
  shape\Init(shape\name + "+")
  Debug "grown " + shape\name + " by " + Str(by)
EndMacro

NewList shapes.i()
Make(Square, "tile")
Make(Circle, "coin")
Make(Shape, "blank")

Define *s.Shape
ForEach shapes()
  *s = shapes()
  Show(*s)
Next

FirstElement(shapes())
*s = shapes()
Grow(*s, 2)
Show(*s)

ForEach shapes()
  *s = shapes()
  *s = FreeObject
Next
Debug ListSize(shapes())
