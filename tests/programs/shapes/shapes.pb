; Shapes demo: figures kept in an array typed with their base class
XIncludeFile "lib/Shapes.pbi"

EnableExplicit

Dim *figures.Shape(2)
*figures(0) = NewObject.Circle(1.0)
*figures(1) = NewObject.Rect(2.0, 3.5)
*figures(2) = NewObject.Square(4)

Define i, total.d
For i = 0 To 2
  *figures(i)\Describe()
  total + *figures(i)\Area()
Next
Debug "total " + StrD(total, 2)

For i = 0 To 2
  With *figures(i)
    Debug Str(i) + " " + \Name() + " " + StrD(\Area(), 1)
  EndWith
Next

For i = 0 To 2
  *figures(i) = FreeObject
Next
Debug *figures(1)
