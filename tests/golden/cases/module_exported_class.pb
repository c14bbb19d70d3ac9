; A class exported by a module, used with and without the module's name
DeclareModule Geo
  Class Vec2
    Public x.d
    Public y.d = 1
    Private scale.d = 1
    Public Declare Init(x.d, y.d)
    Public Declare.d Length()
    Public Declare Grow(f.d)
    Protect Declare.d Scaled(v.d)
  EndClass
EndDeclareModule

Module Geo
  Class Vec2
    Method Init(x.d, y.d)
      This\x = x : This\y = y
    EndMethod
    Method.d Length()
      MethodReturn Sqr(This\Scaled(This\x) * This\Scaled(This\x) + This\Scaled(This\y) * This\Scaled(This\y))
    EndMethod
    Method Grow(f.d)
      This\scale * f
    EndMethod
    Method.d Scaled(v.d)
      MethodReturn v * This\scale
    EndMethod
  EndClass
EndModule

Procedure.d Measure(x.d, y.d)
  Protected *v.Geo::Vec2 = NewObject.Geo::Vec2(x, y)
  Protected length.d = *v\Length()
  *v = FreeObject
  ProcedureReturn length
EndProcedure

Define *v.Geo::Vec2
*v = NewObject.Geo::Vec2(3, 4)
*v\Grow(2)
Debug StrD(*v\Length(), 1)
*v = FreeObject
Debug StrD(Measure(6, 8), 1)

UseModule Geo
*w.Vec2 = NewObject.Vec2(1, 0)
Debug StrD(*w\Length(), 1)
*w = FreeObject
