; Geometry: points and rectangles
DeclareModule Geo
  #Precision = 1

  Class Vec2
    Public x.d
    Public y.d
    Public Declare Init(x.d, y.d)
    Public Declare.d Length()
    Public Declare Add(*other.Vec2)
    Public Declare.s ToString()
  EndClass

  Class Rect
    Public *corner.Vec2
    Public w.d = 1
    Public h.d = 1
    Public Declare Init(x.d, y.d, w.d, h.d)
    Public Declare.d Area()
    Public Declare Release()
  EndClass
EndDeclareModule

Module Geo
  Class Vec2
    Method Init(x.d, y.d)
      This\x = x
      This\y = y
    EndMethod

    Method.d Length()
      MethodReturn Sqr(This\x * This\x + This\y * This\y)
    EndMethod

    Method Add(*other.Vec2)
      This\x + *other\x
      This\y + *other\y
    EndMethod

    Method.s ToString()
      MethodReturn "(" + StrD(This\x, #Precision) + ", " + StrD(This\y, #Precision) + ")"
    EndMethod
  EndClass

  Class Rect
    Method Init(x.d, y.d, w.d, h.d)
      This\corner = NewObject.Vec2(x, y)
      This\w = w
      This\h = h
    EndMethod

    Method.d Area()
      MethodReturn This\w * This\h
    EndMethod

    Method Release()
      This\corner = FreeObject
    EndMethod
  EndClass
EndModule
