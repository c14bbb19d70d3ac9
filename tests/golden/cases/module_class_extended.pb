; A class of the main code and a class of another module derived from an exported class
DeclareModule Shapes
  Class Shape
    Protect name$ = "shape"
    Public Declare Init(name$)
    Public Declare.s Describe()
    Public Abstract.d Area()
  EndClass
EndDeclareModule

Module Shapes
  Class Shape
    Method Init(name$)
      This\name$ = name$
    EndMethod
    Method.s Describe()
      MethodReturn This\name$ + " " + StrD(This\Area(), 1)
    EndMethod
  EndClass
EndModule

Class Square Extends Shapes::Shape
  Private side.d = 2
  Public Method.d Area()
    MethodReturn This\side * This\side
  EndMethod
  Public Method.s Describe()
    MethodReturn "square: " + Parent\Describe()
  EndMethod
EndClass

DeclareModule Round
  Declare Show()
EndDeclareModule

Module Round
  UseModule Shapes
  Class Circle Extends Shape
    Public r.d = 1
    Public Method.d Area()
      MethodReturn 3 * This\r * This\r
    EndMethod
  EndClass
  Procedure Show()
    Protected *c.Circle = NewObject.Circle("circle")
    Debug *c\Describe()
    *c = FreeObject
  EndProcedure
EndModule

*s.Square = NewObject.Square("box")
Debug *s\Describe()
*s = FreeObject
Round::Show()
