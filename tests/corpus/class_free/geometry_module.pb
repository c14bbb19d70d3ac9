; Geometry in a module, with interfaces as the object-oriented part.
DeclareModule Geometry
  Structure Point
    x.d
    y.d
  EndStructure

  Structure Rect
    topLeft.Point
    size.Point
    Array corners.Point(3)
  EndStructure

  Interface Shape
    Area.d()
    Move(dx.d, dy.d)
    Describe.s(prefix.s = "")
  EndInterface

  Declare.i NewSquare(side.d)
  Declare.d Distance(*a.Point, *b.Point)
  Macro Square(value)
    ((value) * (value))
  EndMacro
EndDeclareModule

Module Geometry
  Structure SquareObject
    *vtable
    side.d
    origin.Point
  EndStructure

  Procedure.d Square_Area(*this.SquareObject)
    ProcedureReturn *this\side * *this\side
  EndProcedure

  Procedure Square_Move(*this.SquareObject, dx.d, dy.d)
    *this\origin\x + dx
    *this\origin\y + dy
  EndProcedure

  Procedure.s Square_Describe(*this.SquareObject, prefix.s = "")
    ProcedureReturn prefix + "square of side " + StrD(*this\side)
  EndProcedure

  DataSection
    SquareMethods:
    Data.i @Square_Area(), @Square_Move(), @Square_Describe()
  EndDataSection

  Procedure.i NewSquare(side.d)
    Protected *square.SquareObject = AllocateMemory(SizeOf(SquareObject))
    *square\vtable = ?SquareMethods
    *square\side = side
    ProcedureReturn *square
  EndProcedure

  Procedure.d Distance(*a.Point, *b.Point)
    ProcedureReturn Sqr(Square(*a\x - *b\x) + Square(*a\y - *b\y))
  EndProcedure
EndModule

UseModule Geometry

Define *s.Shape = NewSquare(3)
Debug *s\Area()
*s\Move(1, 2)
Debug *s\Describe("A ")
Debug *s\Describe()

Define box.Rect
box\topLeft\x = 1 : box\topLeft\y = 2
box\size\x = 10 : box\size\y = 5
box\corners(0)\x = box\topLeft\x
With box\size
  \x * 2
  \y = \x / 4
EndWith
Define *corner.Point = @box\corners(0)
*corner\y = box\topLeft\y
Debug Distance(@box\topLeft, *corner)
Debug Geometry::Distance(@box\topLeft, @box\size)

Prototype.d AreaFunction(*this)
Define area.AreaFunction = @Square_Area()
Debug area(*s)
